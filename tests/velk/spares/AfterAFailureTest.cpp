// What a change answers and leaves when a request's answer never came, when a host died in a
// change, and when another host changed the controller since the build.

#include "tests/support/Files.h"
#include "tests/velk/spares/SpareTest.h"

namespace {

using sim::Role;
using testing::HasSubstr;

class AfterAFailure : public SpareTest {
protected:
    static std::string errors() {
        const std::string entries = readFile("/var/log/krerror.txt");
        writeFile("/var/log/krerror.txt");
        return entries;
    }

    /// The spare count in a member's record, which a new spare of the array needs at 0.
    int sparesCounted() const { return disks[0]->metadata[kSpareCount]; }

    /// Every unit on the controller can be deleted through the library.
    void expectAllDeletable() {
        wipe();
        EXPECT_THAT(controller.arrays(), IsEmpty());
        for (const sim::Disk* disk : disks) EXPECT_EQ(disk->role, Role::Free) << disk->serial;
    }
};

// The controller carried the request out; only its answer was lost on the way back.
TEST_F(AfterAFailure, AChangeWhoseAnswerIsLostIsDoneWhereTheControllerDidIt) {
    const struct {
        const char* what;
        Op lost;
        std::function<Ret()> change;
        std::function<bool()> isDone;
    } cases[] = {
        {"a mirror's definition", Op::DefineArray,
         [&] {
             return create(specOf(EnumRaidLevel::Raid1, {disks[3], disks[4]}));
         },
         [&] { return controller.arrays().size() == 2; }},
        {"a single drive's", Op::ConfigureSingle,
         [&] { return create(specOf(EnumRaidLevel::SimpleVolume, {disks[3]})); },
         [&] { return disks[3]->role == Role::Single; }},
        {"a global spare's", Op::CreateSpare, [&] { return lib.createGlobalSpare(addrOf(spare)); },
         [&] { return spare.role == Role::Spare && spare.metadata[kSpareFlag] == 1; }},
        {"a dedicated spare's", Op::CreateSpare, [&] { return dedicate(spare, mirror); },
         [&] { return spare.role == Role::Spare && sparesCounted() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        controller.lose({c.lost});

        EXPECT_THAT(c.change(), IsSuccess());
        EXPECT_TRUE(c.isDone());
        EXPECT_FALSE(spare.blocked || disks[3]->blocked || disks[4]->blocked);
        controller.clearFaults();
        expectAllDeletable();
        controller.addArray(sim::Level::Raid1, {disks[0], disks[1]},
                            {.id = 0x11223344, .blocks = 0x1F0000});
    }
}

TEST_F(AfterAFailure, ADeletionWhoseAnswerIsLostIsDoneWhereTheControllerDidIt) {
    sim::Disk& global = *disks[4];
    controller.makeSpare(global);
    controller.makeSpare(spare, &mirror);
    rebuild();
    controller.lose({Op::DeleteSpare});
    EXPECT_THAT(lib.deleteSpare(addrOf(global)), IsSuccess());
    EXPECT_EQ(global.role, Role::Free);
    EXPECT_EQ(global.metadata, kZeros);
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), IsSuccess());
    EXPECT_EQ(spare.role, Role::Free);
    EXPECT_EQ(sparesCounted(), 0) << "the members forget the spare that the controller gave up";

    for (const Op lost : {Op::DeleteArray, Op::DeleteSpare}) {
        SCOPED_TRACE(lost);
        controller.clearFaults();
        sim::Array& array =
            mirror.exists ? mirror : controller.addArray(sim::Level::Raid1, {disks[0], disks[1]});
        controller.makeSpare(spare, &array);
        rebuild();
        controller.lose({lost});
        EXPECT_THAT(lib.deleteLogicalDrive(addrOf(array)), IsSuccess());
        EXPECT_FALSE(array.exists);
        EXPECT_EQ(spare.role, Role::Free) << "the spare of the array that the controller deleted";
        EXPECT_EQ(spare.metadata, kZeros);
    }
}

// The block was taken although its answer never came; the change fails, and unblocks.
TEST_F(AfterAFailure, ABlockWhoseAnswerIsLostIsReleased) {
    const struct {
        const char* what;
        std::function<Ret()> change;
        std::function<bool()> isBlocked;
    } cases[] = {
        {"rename", [&] { return lib.setLogicalDriveName(addrOf(mirror), "New"); },
         [&] { return mirror.blocked; }},
        {"deletion", [&] { return lib.deleteLogicalDrive(addrOf(mirror)); },
         [&] { return mirror.blocked; }},
        {"global spare", [&] { return lib.createGlobalSpare(addrOf(spare)); },
         [&] { return spare.blocked; }},
        {"dedicated spare", [&] { return dedicate(spare, mirror); }, [&] { return spare.blocked; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        controller.lose({Op::Block});

        EXPECT_THAT(c.change(), HasCode(-4));
        EXPECT_FALSE(c.isBlocked());
        EXPECT_THAT(written(), Contains(Op::Unblock));
        controller.clearFaults();
    }
}

// What a host that died in a change left, or an undo whose write failed, counts against nothing:
// the next change writes over it.
TEST_F(AfterAFailure, WhatADeadHostLeftIsWrittenOver) {
    controller.makeSpare(*disks[4]);
    const sim::Bytes globalSparesRecord = disks[4]->metadata;

    // A global spare's record on a free drive, while the controller has a global spare.
    disks[3]->metadata = globalSparesRecord;
    rebuild();
    EXPECT_THAT(create(specOf(EnumRaidLevel::SimpleVolume, {disks[3]})), IsSuccess());

    // The mirror's records count a spare, and name one in its slot, which the controller does not
    // have: a host died after the first member's record was written.
    disks[0]->metadata =
        patched(disks[0]->metadata, {{kSpareCount, "01"},
                                     {kEntry2,
                                      "00 00 00 00  00 00 20 00  00 00 00 00  00 00 20 00  "
                                      "00 00 02 00"}});
    rebuild();
    EXPECT_THAT(dedicate(spare, mirror), IsSuccess());
    EXPECT_EQ(sparesCounted(), 1);
    EXPECT_EQ(disks[1]->metadata[kSpareCount], 1);
}

TEST_F(AfterAFailure, AUnitWhateverItsRecordsSayCanBeDeleted) {
    sim::Disk& single = *disks[3];
    sim::Disk& dedicated = *disks[4];
    controller.makeSingle(single);
    controller.makeSpare(spare);
    controller.makeSpare(dedicated, &mirror);
    single.metadata = kZeros;     // a deletion that died after wiping it
    spare.metadata = kZeros;      // a spare whose record a failed undo wiped
    dedicated.metadata = kZeros;  // and one whose array's records do not count it
    disks[0]->metadata[kSpareCount] = 0;
    disks[1]->metadata[kSpareCount] = 0;
    rebuild();

    EXPECT_THAT(lib.deleteLogicalDrive(addrOfSingle(single)), IsSuccess());
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), IsSuccess());
    EXPECT_THAT(lib.deleteSpare(addrOf(dedicated)), IsSuccess());
    for (const sim::Disk* disk : {&single, &spare, &dedicated}) {
        EXPECT_EQ(disk->role, Role::Free) << disk->serial;
    }
}

// Another host dedicated a spare to the mirror after this host's build.
TEST_F(AfterAFailure, ADeletionFreesTheSparesThatTheControllerListsForTheArray) {
    rebuild();
    controller.makeSpare(spare, &mirror);

    EXPECT_THAT(lib.deleteLogicalDrive(addrOf(mirror)), IsSuccess());
    EXPECT_FALSE(mirror.exists);
    EXPECT_EQ(spare.role, Role::Free);
    EXPECT_EQ(spare.metadata, kZeros);
}

// A member that keeps its record brings the array back, degraded, at the next rescan.
TEST_F(AfterAFailure, ADeletionSaysWhichMemberKeptItsRecord) {
    const struct {
        const char* what;
        sim::Match failing;
        std::uint32_t step;
    } cases[] = {
        {"the second member's wipe", {Op::WriteMetadata, disks[1]}, 31},
        {"the first member's read", {Op::ReadMetadata, disks[0]}, 40},
        {"the second member's ID on the bus", {.op = Op::TrueId, .nth = 2}, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!mirror.exists) controller.addArray(sim::Level::Raid1, {disks[0], disks[1]});
        rebuild();
        errors();
        controller.fail(c.failing);

        const Ret ret = lib.deleteLogicalDrive(addrOf(*controller.arrays().front()));
        EXPECT_THAT(ret, Not(IsSuccess()));
        EXPECT_EQ(ret.getUnsignedReturn(), c.step);
        EXPECT_THAT(controller.arrays(), IsEmpty()) << "deleted all the same";
        EXPECT_THAT(errors(), HasSubstr("*** Change Error: the controller carried out the "
                                        "deletion of a logical drive, but clearing a member's "
                                        "record failed"));
        controller.clearFaults();
    }
}

// The controller gave the spare up, but a member still names it.
TEST_F(AfterAFailure, ASpareGivenUpThatAMemberStillNamesIsAnsweredWithAnEntry) {
    controller.makeSpare(spare, &mirror);
    rebuild();
    errors();
    controller.fail({Op::WriteMetadata, disks[1]});

    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), FailedAt(11));
    EXPECT_EQ(spare.role, Role::Free);
    EXPECT_THAT(errors(), HasSubstr("*** Change Error: the controller carried out the release of a "
                                    "dedicated spare, but rewriting a member's record failed: "
                                    "return code -5, API code 4, step 11 ***"));
}

// Another host made spares and single drives after this host's build.
TEST_F(AfterAFailure, LimitsAreCountedAsTheControllerHasThemNow) {
    rebuild();
    controller.makeSpare(*disks[3]);
    controller.makeSpare(*disks[4]);
    EXPECT_THAT(lib.createGlobalSpare(addrOf(spare)), HasCode(-8));
    EXPECT_THAT(written(), IsEmpty());

    const Disks more = controller.addDisks(8);
    rebuild();
    for (int i = 0; i < 7; ++i) controller.makeSingle(*more[i]);
    EXPECT_THAT(create(specOf(EnumRaidLevel::SimpleVolume, {more[7]})), IsRefusal(4));
    EXPECT_THAT(written(), IsEmpty());
}

}  // namespace
