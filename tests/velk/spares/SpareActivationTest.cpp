#include <algorithm>
#include <functional>
#include <utility>

#include "RaidModel/Interface/logical/Chunk.h"
#include "tests/velk/spares/SpareTest.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

constexpr std::size_t kCheckpoint = 0x30, kExtent = 8;

class SpareActivation : public SpareTest {
protected:
    Ret activate(const sim::Disk& disk, const sim::Array& array) {
        return objectOf(disk).activateHotSpare(&objectOf(array));
    }

    struct Degraded {
        sim::Array& array;
        sim::Disk& spare;
    };
    /// A new mirror that has lost its first member, and a new global spare; the tree is built.
    Degraded degradedMirrorWithASpare() {
        sim::Array& array = addMirror();
        sim::Disk& spare = controller.addDisk();
        controller.makeSpare(spare);
        controller.pull(*array.members[0].disk);
        startAfresh();
        return {array, spare};
    }
};

TEST_F(SpareActivation, ChangesTheDriveRewritesEveryMemberAndStartsTheRebuild) {
    controller.makeSpare(spare, &mirror);
    controller.pull(*disks[1]);
    const sim::Bytes after =
        patched(disks[0]->metadata,
                {{kTimestamp, "78 56 34 12"},
                 {kCheckpoint, "00 00 00 00  00 00 00 00  78 56 34 12"},
                 {kSpareCount, "00"},
                 {kEntry1, "01 00 00 00  00 00 20 00  00 00 00 00  FF FF 1E 00  00 00 02 00"}});
    rebuild();
    falsify(Op::ArrayMetadata, {{kSpareFlag, "01"}, {kCheckpoint, "01 02 03 04  05 06 07 08"}});
    ASSERT_THAT(adapter().activateSpares(), IsSuccess());

    // The list of units tells which array is degraded now. The spare, the array and the member
    // that stays are confirmed before anything is written, and the spare by its own record too.
    ASSERT_THAT(requests(), ElementsAre("Configuration { 0 0 }", "ArrayMetadata { 0 0 192 }",
                                        "Configuration { 0 0 }", "TrueId { 0 0 }", "TrueId { 0 0 }",
                                        "ReadMetadata { 0 0 0 0 0 }", "ReadMetadata { 0 0 0 0 2 }",
                                        "ChangeDrive { 0 0 192 1 }", "WriteMetadata { 0 0 0 0 0 }",
                                        "WriteMetadata { 0 0 0 0 2 }", "Rebuild { 0 0 192 1 }"));
    EXPECT_EQ(controller.log[7].data,
              patched(sim::Bytes(60), {{0, "03 00 00 00  00 00 03"}, {56, "FF FF 1E 00"}}));
    EXPECT_EQ(disks[0]->metadata, after);
    EXPECT_EQ(spare.metadata, patched(after, {{kMemberIndex, "01"}}));

    controller.clearFaults();
    sim::sandbox::advanceClock(controller.taskDuration);
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("state=2 hasMissingMembers=false"));
    EXPECT_THAT(elementOf(spare), Has("state=1 arrayUniqueID=287454020"));
}

TEST_F(SpareActivation, TakesItsOwnSpareThenAGlobalOneButNeverAnothers) {
    controller.makeSpare(spare, &addMirror());
    controller.makeSpare(*disks[3]);
    controller.makeSpare(*disks[4], &mirror);
    rebuild();
    EXPECT_THAT(adapter().activateSpares(), IsSuccess());
    EXPECT_THAT(requests(), ElementsAre("Configuration { 0 0 }")) << "nothing is degraded";

    for (const sim::Disk* successor : {disks[4], disks[3], disks[3]}) {
        controller.failDisk(*mirror.members[0].disk);
        rebuild();
        EXPECT_THAT(adapter().activateSpares(), IsSuccess());
        EXPECT_EQ(mirror.members[0].disk, successor);
    }
    EXPECT_THAT(requests(), ElementsAre("Configuration { 0 0 }"));
}

// The extent is placed after the blocks reserved at the start, none here, and the controller keeps
// a spare's record in its last 128 blocks, which the rebuild must not overwrite.
TEST_F(SpareActivation, PassesOverASpareWithoutRoomForTheExtentAndItsRecord) {
    sim::Disk& lacksABlock = controller.addDisk({.blocks = 0x1EFFFF});
    sim::Disk& justTheExtent = controller.addDisk({.blocks = 0x1F0000});
    sim::Disk& oneBlockShort = controller.addDisk({.blocks = 0x1F007F});
    sim::Disk& justRight = controller.addDisk({.blocks = 0x1F0080});
    for (sim::Disk* disk : {&lacksABlock, &justTheExtent, &oneBlockShort, &justRight}) {
        controller.makeSpare(*disk);
    }
    controller.pull(*disks[1]);
    rebuild();

    for (const sim::Disk* tooSmall : {&lacksABlock, &justTheExtent, &oneBlockShort}) {
        EXPECT_THAT(activate(*tooSmall, mirror), IsRefusal(7));
    }
    EXPECT_THAT(written(), IsEmpty());
    // The extent counts from the healthy member's first block.
    falsify(Op::ArrayMetadata, {{kEntry0 + kExtent, "00 01 00 00  FF 00 1F 00"}});
    EXPECT_THAT(adapter().activateSpares(), IsSuccess());
    EXPECT_EQ(mirror.members[1].disk, &justRight);
    EXPECT_EQ(controller.requests(Op::ChangeDrive).size(), 1u);
}

// A controller that keeps a drive's record in its first sectors has creation place every extent
// after them; a spare's extent must start there too, or no spare could ever be put to work.
TEST_F(SpareActivation, PlacesTheExtentAfterTheSectorsReservedAtTheStart) {
    controller.reservedAtStart = 0x40;
    const Disks drives = controller.addDisks(3, {.blocks = 0x200000});
    controller.makeSpare(*drives[2]);
    rebuild();
    ASSERT_THAT(create(specOf(EnumRaidLevel::Raid1, {drives[0], drives[1]}, 0x100000, 0x40)),
                IsSuccess());
    controller.pull(*drives[1]);
    rebuild();

    char* text = nullptr;
    ASSERT_THAT(lib.getEvents(controllerAddr, 0, &text), IsSuccess());
    lib.freeBuffer(text);

    const auto changes = controller.requests(Op::ChangeDrive);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(sim::slice(changes[0].data, 52, 8), hex("40 00 00 00  3F 00 10 00"));
    const sim::Array& array = *controller.findArray(drives[0]->arrayId);
    EXPECT_EQ(array.members[1].disk, drives[2]);
    EXPECT_EQ(array.members[1].first, 0x40u) << "clear of the record in the first sectors";
    EXPECT_EQ(sim::slice(drives[0]->metadata, kEntry1, 20),
              hex("01 00 00 00  00 00 20 00  40 00 00 00  3F 00 10 00  00 00 07 00"));

    sim::sandbox::advanceClock(controller.taskDuration);
    rebuild();
    EXPECT_THAT(elementOf(*drives[2]), Has("state=1"));
    EXPECT_EQ(array.status(), sim::ArrayStatus::Optimal);
}

TEST_F(SpareActivation, OnePassServesOneArrayAndOneSpareServesOnce) {
    sim::Array& second = addMirror();
    sim::Array& third = addMirror();
    for (const sim::Array* array : {&mirror, &second, &third}) {
        controller.pull(*array->members[1].disk);
    }
    controller.makeSpare(spare);
    controller.makeSpare(*disks[3]);
    rebuild();

    for (const sim::Disk* used : {&spare, disks[3]}) {
        EXPECT_EQ(used->role, sim::Role::Spare);
        EXPECT_THAT(adapter().activateSpares(), IsSuccess());
        sim::sandbox::advanceClock(controller.taskDuration);
    }
    EXPECT_EQ(mirror.members[1].disk, &spare);
    EXPECT_EQ(second.members[1].disk, disks[3]);

    controller.clearLog();
    EXPECT_THAT(adapter().activateSpares(), IsSuccess());
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(SpareActivation, RefusesWithoutWriting) {
    controller.makeSpare(spare);
    disks[3]->partition();
    controller.pull(*disks[1]);
    rebuild();

    EXPECT_THAT(activate(*disks[3], mirror), IsRefusal(8));
    const struct {
        const char* why;
        Patches damage;
        int apiCode;
    } cases[] = {
        {"two lost", {{kEntry0, "01"}}, 17},
        {"none lost", {{kMemberCount, "01"}}, 17},
        {"none in service", {{kEntry0, "03"}}, 5},
        {"a single member", {{kMemberCount, "01"}, {kEntry0, "01"}}, 5},
        {"more members than slots", {{kMemberCount, "06"}}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        falsify(Op::ArrayMetadata, c.damage);
        EXPECT_THAT(activate(spare, mirror), IsRefusal(c.apiCode));
        controller.clearFaults();
    }
    controller.fail({Op::ArrayMetadata});
    EXPECT_THAT(activate(spare, mirror), IsRefusal(14));
    EXPECT_THAT(adapter().activateSpares(), IsSuccess());
    EXPECT_THAT(written(), IsEmpty());
}

// What the spare's port reaches must hold this spare's record, or the activation would write the
// array's record over another drive's.
TEST_F(SpareActivation, RefusesASpareWhoseOwnRecordIsNotThisSparesWithoutWriting) {
    controller.makeSpare(spare);
    controller.pull(*disks[1]);
    rebuild();
    const auto isSpares = [&](const sim::Request& request) { return request.device == &spare; };
    const struct {
        const char* why;
        std::function<void(const sim::Request&, sim::Reply&)> edit;
    } cases[] = {
        {"no data", [](const sim::Request&, sim::Reply& reply) { reply.data.clear(); }},
        {"a dedicated spare's",
         [](const sim::Request&, sim::Reply& reply) {
             reply.data = patched(reply.data, {{kArrayID, "44 33 22 11"}});
         }},
        {"no spare's",
         [](const sim::Request&, sim::Reply& reply) {
             reply.data = patched(reply.data, {{kSpareFlag, "00"}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        controller.alter({.op = Op::ReadMetadata, .where = isSpares}, c.edit);
        EXPECT_THAT(activate(spare, mirror), IsRefusal(6));
        EXPECT_THAT(written(), IsEmpty());
        controller.clearFaults();
    }
}

TEST_F(SpareActivation, RefusesAnArrayWhosePathLeavesNoRoomForAMember) {
    controller.makeSpare(spare);
    controller.pull(*disks[1]);
    rebuild();
    controller.answer({Op::ArrayMetadata}, sim::success(mirror.currentRecord()));
    const auto activateAtDepth = [&](std::size_t elements) {
        VelkBasicLogicalDrive::Description description;
        description.path.append(sim::Bytes(elements, 1));
        const auto array = makeOwned<VelkBasicLogicalDrive>(&adapter(), description);
        array->addChild(new Chunk(&objectOf(*disks[0]), array.get(), 0, 0x1F0000, {}, 0, {}, 0, 0));
        return objectOf(spare).activateHotSpare(array.get());
    };

    EXPECT_THAT(activateAtDepth(48), IsRefusal(5));
    EXPECT_THAT(written(), IsEmpty());
    // A path that leaves room is still none of the controller's arrays, and no member is at it.
    rebuild();
    EXPECT_THAT(activateAtDepth(47), IsRefusal(5));
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(SpareActivation, NeedsAControllerWithSparesOfEitherKind) {
    controller.makeSpare(spare, &mirror);
    controller.pull(*disks[1]);
    controller.capabilities.maxGlobalSpares = controller.capabilities.maxSparesPerArray = 0;
    rebuild();
    EXPECT_THAT(adapter().activateSpares(), IsRefusal(20));
    EXPECT_THAT(activate(spare, mirror), HasCode(-1));
    EXPECT_THAT(requests(), IsEmpty());

    controller.capabilities.maxSparesPerArray = 1;
    rebuild();
    EXPECT_THAT(adapter().activateSpares(), IsSuccess());
    EXPECT_EQ(mirror.members[1].disk, &spare);
}

TEST_F(SpareActivation, AFailureEndsItAndUsesTheSpareUpOnceItIsTaken) {
    using enum EnumPhysicalDeviceState;
    // Once the drive is taken, every member is written all the same, and no rebuild is started.
    const struct {
        sim::Match failing;
        std::uint32_t step;
        EnumPhysicalDeviceState state;
        std::size_t recordsWritten;
    } cases[] = {
        {{Op::ChangeDrive}, 0, HotSpare, 0},
        {{.op = Op::WriteMetadata, .nth = 1}, 10, Rebuilding, 1},
        {{.op = Op::WriteMetadata, .nth = 2}, 10, Rebuilding, 1},
        {{Op::Rebuild}, 0, Rebuilding, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing.op);
        auto [array, disk] = degradedMirrorWithASpare();
        controller.fail(c.failing);

        EXPECT_THAT(activate(disk, array), FailedAt(c.step));
        EXPECT_THAT(controller.requests(Op::Rebuild), testing::SizeIs(c.failing.op == Op::Rebuild));
        const auto writes = controller.requests(Op::WriteMetadata);
        EXPECT_EQ(std::ranges::count_if(writes, [](const auto& r) { return r.succeeded; }),
                  static_cast<std::ptrdiff_t>(c.recordsWritten));
        EXPECT_EQ(objectOf(disk).getState(), c.state);
    }
}

// The controller may have put the spare in although the answer never came: the members must learn
// of it and the rebuild be started, or the array would stay degraded with its spare used up.
TEST_F(SpareActivation, GoesOnWhereTheControllerPutTheSpareInThoughItsAnswerWasLost) {
    auto [array, disk] = degradedMirrorWithASpare();
    controller.lose({.op = Op::ChangeDrive});

    EXPECT_THAT(activate(disk, array), IsSuccess());
    EXPECT_EQ(array.members[0].disk, &disk);
    EXPECT_TRUE(array.task) << "rebuilding";
    EXPECT_EQ(disk.metadata, patched(array.members[1].disk->metadata, {{kMemberIndex, "00"}}));
}

// A spare that was pulled as the request went out is no member, whatever became of the answer:
// neither it nor the members are written, and no rebuild is sent.
TEST_F(SpareActivation, WritesNothingWhereTheSpareWasPulledAndItsAnswerLost) {
    auto [array, disk] = degradedMirrorWithASpare();
    bool pulled = false;
    const auto pullTheSpare = [&](const sim::Request&) {
        if (!std::exchange(pulled, true)) controller.pull(disk);
        return true;
    };
    controller.fail({.op = Op::ChangeDrive, .where = pullTheSpare}, sim::ioctlError(EIO));

    EXPECT_NE(activate(disk, array).getReturn(), 0);
    EXPECT_THAT(controller.requests(Op::WriteMetadata), testing::IsEmpty());
    EXPECT_THAT(controller.requests(Op::Rebuild), testing::IsEmpty());
}

// Where its own spare could not be put in, a global one stands in: the array's own still stands by,
// and the members' records must go on counting it.
TEST_F(SpareActivation, AGlobalSpareThatStandsInLeavesTheArraysOwnSpareCounted) {
    controller.makeSpare(spare, &mirror);
    controller.makeSpare(*disks[3]);
    controller.pull(*disks[1]);
    rebuild();

    EXPECT_THAT(activate(*disks[3], mirror), IsSuccess());
    EXPECT_EQ(mirror.members[1].disk, disks[3]);
    EXPECT_EQ(spare.role, sim::Role::Spare);
    for (const sim::Disk* member : {disks[0], disks[3]}) {
        EXPECT_EQ(member->metadata[kSpareCount], 1) << member->serial;
    }
}

}  // namespace
