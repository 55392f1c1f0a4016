/*
 * Checks that a drive can be made, and unmade, the spare of one particular array, and what the
 * drives' records hold after success, refusal or failure. The tests arrange drives and arrays on a
 * simulated controller, call rebuild() so that the library sees them and the request log starts
 * empty, then make the call and compare its result, the requests sent and the metadata bytes.
 * Faults and falsified records are set after the tree is built, so that it rests on truthful data.
 * The alias reuses the SpareTest fixture, whose spare, mirror and disks the tests share.
 */
#include "tests/velk/spares/SpareTest.h"

namespace {

using DedicatedSpare = SpareTest;

TEST_F(DedicatedSpare, IsEnteredInEveryMemberBeforeItIsAnnounced) {
    // The record that member 0 must end up with; the other two drives differ from it only in their
    // index and, for the spare, its flag. Numbers are little-endian: 78 56 34 12 is 0x12345678 and
    // 00 00 20 00 is 0x200000. Entry 2 follows the entries 0 and 1 of the two members, and its
    // last group holds the spare's id, 2.
    const sim::Bytes entered =
        patched(disks[0]->metadata,
                {{kTimestamp, "78 56 34 12"},
                 {kSpareCount, "01"},
                 {kEntry2, "00 00 00 00  00 00 20 00  00 00 00 00  00 00 20 00  00 00 02 00"}});
    rebuild();
    ASSERT_THAT(dedicate(spare, mirror), IsSuccess());

    // The array, then the spare and the members, are confirmed before the first write: each
    // drive's port is asked for before its record is read there.
    EXPECT_THAT(
        requests(),
        ElementsAre("Configuration { 0 0 }", "ArrayMetadata { 0 0 192 }", "TrueId { 0 0 }",
                    "ReadMetadata { 0 0 0 0 2 }", "Read { 0 0 0 0 2 }", "TrueId { 0 0 }",
                    "ReadMetadata { 0 0 0 0 0 }", "TrueId { 0 0 }", "ReadMetadata { 0 0 0 0 1 }",
                    "Block { 0 0 3 }", "WriteMetadata { 0 0 0 0 0 }", "WriteMetadata { 0 0 0 0 1 }",
                    "WriteMetadata { 0 0 0 0 2 }", "CreateSpare { 0 0 3 }"));
    EXPECT_EQ(disks[0]->metadata, entered);
    EXPECT_EQ(disks[1]->metadata, patched(entered, {{kMemberIndex, "01"}}));
    EXPECT_EQ(spare.metadata, patched(entered, {{kMemberIndex, "02"}, {kSpareFlag, "01"}}));
    rebuild();
    // 287454020 is 0x11223344, the mirror's id, so the tree ties the spare to its array; a global
    // spare shows 4294967295 instead.
    EXPECT_THAT(elementOf(spare), Has("state=4 arrayUniqueID=287454020"));
}

TEST_F(DedicatedSpare, IsGivenUpBeforeTheMembersForgetIt) {
    const sim::Bytes without = patched(disks[0]->metadata, {{kTimestamp, "78 56 34 12"}});
    // Both entry points must behave alike. A pass ends with the drive free, so makeSpare() first
    // gives it back to the mirror, and both passes must end in the same bytes.
    for (const bool asState : {true, false}) {
        SCOPED_TRACE(asState ? "deleteSpare" : "deleteHotSpare");
        controller.makeSpare(spare, &mirror);
        rebuild();
        ASSERT_EQ(asState ? lib.deleteSpare(addrOf(spare)) : lib.deleteHotSpare(addrOf(spare)),
                  Ret());

        // DeleteSpare goes out after all three records are read and before any is written. If the
        // controller refuses there, the records still name a spare that still exists.
        EXPECT_THAT(requests(),
                    ElementsAre("Configuration { 0 0 }", "TrueId { 0 0 }",
                                "ArrayMetadata { 0 0 192 }", "ReadMetadata { 0 0 0 0 2 }",
                                "TrueId { 0 0 }", "ReadMetadata { 0 0 0 0 0 }", "TrueId { 0 0 }",
                                "ReadMetadata { 0 0 0 0 1 }", "DeleteSpare { 0 0 3 }",
                                "WriteMetadata { 0 0 0 0 2 }", "WriteMetadata { 0 0 0 0 0 }",
                                "WriteMetadata { 0 0 0 0 1 }"));
        EXPECT_EQ(spare.metadata, kZeros);
        EXPECT_EQ(disks[0]->metadata, without);
        EXPECT_EQ(disks[1]->metadata, patched(without, {{kMemberIndex, "01"}}));
    }
}

TEST_F(DedicatedSpare, NeverPutsAMemberBackInService) {
    // The byte at kEntry1 in member 0's record is the state of member 1. It must keep the given
    // value, and member 1 itself must not be written, because a 0 there would put a member back in
    // service that is not fit for it.
    const auto expectKept = [&](int state) {
        EXPECT_EQ(disks[0]->metadata[kEntry1], state);
        EXPECT_THAT(requests(), Not(Contains("WriteMetadata { 0 0 0 0 1 }")));
    };
    controller.startTask(mirror, sim::TaskKind::Rebuild, 1);
    rebuild();
    ASSERT_THAT(dedicate(spare, mirror), IsSuccess());
    expectKept(1);

    rebuild();
    ASSERT_THAT(lib.deleteSpare(addrOf(spare)), IsSuccess());
    expectKept(1);

    rebuild();
    // Pulled without another rebuild(), so the tree still dates from before the loss. The entry
    // must change from 1 to 2 all the same.
    controller.pull(*disks[1]);
    ASSERT_THAT(dedicate(spare, mirror), IsSuccess());
    expectKept(2);
}

TEST_F(DedicatedSpare, RecordsAMemberThatTheTreeShowsAsFailed) {
    controller.failDisk(*disks[0]);
    rebuild();
    // The controller's record now claims that member 0 is in service, while the tree already knows
    // that it failed. The tree must win: the record written to member 1 has 1 in entry 0, and
    // member 0 is not written.
    falsify(Op::ArrayMetadata, {{kEntry0, "00"}});

    ASSERT_THAT(dedicate(spare, mirror), IsSuccess());
    EXPECT_EQ(disks[1]->metadata[kEntry0], 1);
    EXPECT_THAT(requests(), Not(Contains("WriteMetadata { 0 0 0 0 0 }")));
}

TEST_F(DedicatedSpare, CreationRefusesWithoutWriting) {
    // One block less than 0x200000, the size that the usual spare's entry carries, so this drive
    // is refused with 7 for its size.
    sim::Disk& small = controller.addDisk({.blocks = 0x1FFFFF});
    disks[3]->partition();
    sim::Array& incomplete = addMirror();
    controller.pull(*incomplete.members[1].disk);
    sim::Controller& other = sim::addController();
    other.addArray(sim::Level::Raid1, other.addDisks(2, {.blocks = 0x200000}));
    rebuild();

    EXPECT_THAT(dedicate(small, mirror), IsRefusal(7));
    EXPECT_THAT(dedicate(*disks[3], mirror), IsRefusal(8));
    EXPECT_THAT(dedicate(spare, incomplete), IsRefusal(5));
    EXPECT_THAT(lib.createDedicatedSpare(addrOf(spare), {Addr::ofLogicalDrive(1, 0)}),
                IsRefusal(5));

    // A member's entry keeps the place that the member had when the record was written, which is
    // no longer where it is once it has moved: the member of entry i is the one at the array's
    // path and i, and only an entry without one is refused.
    const std::pair<Patch, int> damages[] = {
        {{kSpareFlag, "01"}, 15},
        {{kMemberCount, "06"}, 5},
    };
    // Clearing the faults after a pass keeps one damage out of the next case. A record flagged as
    // a spare's gives 15, a member count of 6 gives 5, and a record that cannot be read gives 14.
    for (const auto& [damage, apiCode] : damages) {
        SCOPED_TRACE(damage.offset);
        falsify(Op::ArrayMetadata, {damage});
        EXPECT_THAT(dedicate(spare, mirror), IsRefusal(apiCode));
        controller.clearFaults();
    }
    controller.fail({Op::ArrayMetadata});
    EXPECT_THAT(dedicate(spare, mirror), IsRefusal(14));

    // No rebuild() has come since the first refusal, so the log covers all of them, on both
    // controllers.
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_THAT(other.writes(), IsEmpty());
}

TEST_F(DedicatedSpare, NeedsAControllerThatHasThem) {
    // Made a spare on the controller directly, before the capability is taken away, so that the
    // deletion has a real spare to refuse.
    controller.makeSpare(spare, &mirror);
    controller.capabilities.maxSparesPerArray = 0;
    rebuild();

    EXPECT_THAT(dedicate(*disks[3], mirror), HasCode(-1));
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), HasCode(-1));
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(DedicatedSpare, NeedsASlotThatHoldsNothingElse) {
    controller.capabilities.memberSlots = 16;
    const auto stripe = [&](int members, std::uint64_t blocks) -> sim::Array& {
        return controller.addArray(sim::Level::Raid0,
                                   controller.addDisks(members, {.blocks = blocks}));
    };
    controller.interface = sim::Interface::Sas;
    // The first array fills all 16 slots. The other two have seven members each, and only their
    // size tells them apart: 7 * 0x40000000 is 0x1C0000000 blocks, which needs more than 32 bits,
    // while 7 * 0x200000 is 0xE00000. The slot after the members is refused in the first and
    // granted in the second. The new drive is as large as the biggest members, so its own size is
    // never the reason.
    const sim::Array& full = stripe(16, 0x200000);
    const sim::Array& huge = stripe(7, 0x40000000);
    const sim::Array& modest = stripe(7, 0x200000);
    sim::Disk& large = controller.addDisk({.id = 0x35, .blocks = 0x40000000});
    rebuild();

    EXPECT_THAT(dedicate(large, full), IsRefusal(5));
    EXPECT_THAT(dedicate(large, huge), IsRefusal(5));
    EXPECT_THAT(written(), IsEmpty());

    ASSERT_THAT(dedicate(large, modest), IsSuccess());
    // Entries count from 0, so seven members take 0 to 6 and the spare gets 7. Its id, 0x35, is
    // the third of these four bytes.
    EXPECT_EQ(sim::slice(large.metadata, kEntry7 + kChannel, 4), hex("00 00 35 00"));
    rebuild();
    EXPECT_THAT(lib.deleteSpare(addrOf(large)), IsSuccess());
}

// Every drive gets back the record it held, also those that were written before the failure.
TEST_F(DedicatedSpare, AFailedCreationNamesItsStepUnblocksAndRestoresTheRecords) {
    // Step 20 plus the index stands for a member's record and 30 for the spare's. The count adds
    // the attempts up to the failure to three writes that restore: if member 1 fails, two were
    // tried and three follow, 5 in all. The restoring covers all three drives, even those not yet
    // reached. When Block fails, nothing was written and nothing is restored.
    const struct {
        sim::Match failing;
        std::uint32_t step;
        std::size_t recordsSent;
    } cases[] = {
        {{Op::Block}, 1, 0},
        {{Op::WriteMetadata, disks[0]}, 20, 1 + 3},
        {{Op::WriteMetadata, disks[1]}, 21, 2 + 3},
        {{Op::WriteMetadata, &spare}, 30, 3 + 3},
        {{Op::CreateSpare}, 0, 3 + 3},
    };
    const std::vector<sim::Bytes> held{disks[0]->metadata, disks[1]->metadata, spare.metadata};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        startAfresh();
        sim::Match once = c.failing;
        once.nth = 1;  // so that the records can be written back
        controller.fail(once);

        EXPECT_THAT(dedicate(spare, mirror), FailedAt(c.step));
        EXPECT_EQ(controller.requests(Op::WriteMetadata).size(), c.recordsSent);
        EXPECT_EQ(spare.role, sim::Role::Free);
        EXPECT_FALSE(spare.blocked);
        EXPECT_EQ((std::vector{disks[0]->metadata, disks[1]->metadata, spare.metadata}), held);
    }
}

// The controller lists the drive as the mirror's spare, whatever the records say: it is given up,
// the members forget it where their slot names it, and its own record is wiped where it is a
// spare's.
TEST_F(DedicatedSpare, IsGivenUpWhateverTheRecordsSay) {
    // An undamaged deletion sends DeleteSpare and three record writes. With a spare count of 0, or
    // a slot that names another channel, the two members are left alone and only the spare's
    // record is wiped. Without the spare flag in the drive's own record, that record is left and
    // only the two members are written.
    const struct {
        Op read;
        Patch damage;
        Ops writes;
    } cases[] = {
        {Op::ArrayMetadata, {kSpareCount, "00"}, {Op::DeleteSpare, Op::WriteMetadata}},
        {Op::ReadMetadata,
         {kSpareFlag, "00"},
         {Op::DeleteSpare, Op::WriteMetadata, Op::WriteMetadata}},
        {Op::ArrayMetadata, {kEntry2 + kChannel, "01"}, {Op::DeleteSpare, Op::WriteMetadata}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.offset);
        if (spare.role == sim::Role::Free) controller.makeSpare(spare, &mirror);
        startAfresh();
        falsify(c.read, {c.damage});

        EXPECT_THAT(lib.deleteSpare(addrOf(spare)), IsSuccess());
        EXPECT_EQ(spare.role, sim::Role::Free);
        EXPECT_EQ(written(), c.writes);
    }
}

TEST_F(DedicatedSpare, DeletionRefusesWithoutWriting) {
    controller.makeSpare(spare, &mirror);
    rebuild();

    // Its members' records could not be rewritten.
    falsify(Op::ArrayMetadata, {{kMemberCount, "FF FF"}});
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), AllOf(IsRefusal(5), AtStep(1)));
    controller.clearFaults();
    // Both the array's record and the drives' own are needed before the first write, so either one
    // failing to read ends in 14.
    for (const Op read : {Op::ArrayMetadata, Op::ReadMetadata}) {
        controller.fail({read});
        EXPECT_THAT(lib.deleteSpare(addrOf(spare)), IsRefusal(14));
        controller.clearFaults();
    }
    // DeleteSpare counts as a write too, so an empty list also shows that the spare was not given
    // up.
    EXPECT_THAT(written(), IsEmpty());
}

// Once the controller has given the spare up, every member forgets it, whatever fails after.
TEST_F(DedicatedSpare, AFailedDeletionEndsAtItsStep) {
    // The steps follow the order of the requests: 3 gives the spare up, 4 wipes its record, and 10
    // plus the index rewrites a member.
    const struct {
        sim::Match failing;
        std::uint32_t step;
        bool givenUp;
    } cases[] = {
        {{Op::DeleteSpare}, 3, false},
        {{Op::WriteMetadata, &spare}, 4, true},
        {{Op::WriteMetadata, disks[0]}, 10, true},
        {{Op::WriteMetadata, disks[1]}, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        if (spare.role == sim::Role::Free) controller.makeSpare(spare, &mirror);
        // This has to drop the fault of the previous case as well: the one on DeleteSpare has no
        // nth, and would end the later cases at step 3.
        startAfresh();
        controller.fail(c.failing);

        EXPECT_THAT(lib.deleteSpare(addrOf(spare)), FailedAt(c.step));
        EXPECT_EQ(spare.role == sim::Role::Free, c.givenUp);
        for (const sim::Disk* member : {disks[0], disks[1]}) {
            // The member whose own write fails keeps its old record. The other must still be
            // rewritten: with member 0 failing at step 10, member 1 gets a count of 0.
            if (c.givenUp && member != c.failing.device) {
                EXPECT_EQ(member->metadata[kSpareCount], 0) << "member " << member->id;
            }
        }
    }
}

// Its record has one spare slot: a second spare would leave the first one named by no array.
TEST_F(DedicatedSpare, AnArrayHasRoomForOne) {
    controller.makeSpare(spare, &mirror);
    rebuild();
    EXPECT_THAT(dedicate(*disks[3], mirror), HasCode(-8));
    EXPECT_THAT(written(), IsEmpty());
    EXPECT_EQ(disks[0]->metadata[kSpareCount], 1);

    // Deleting the first spare frees the slot, so the drive refused above with -8 is now accepted.
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), IsSuccess());
    rebuild();
    EXPECT_THAT(dedicate(*disks[3], mirror), IsSuccess());
}

TEST_F(DedicatedSpare, CanBeDeletedAfterItsArray) {
    addMirror();
    // The simulated controller takes two spares for one mirror, which dedicate() would refuse with
    // -8.
    for (sim::Disk* disk : {&spare, disks[3]}) controller.makeSpare(*disk, &mirror);
    rebuild();
    // So that the deletion leaves its spares behind, as one by another host may.
    controller.fail({Op::DeleteSpare});
    ASSERT_THAT(lib.deleteLogicalDrive(addrOf(mirror)), FailedAt(10));
    controller.clearFaults();
    rebuild();

    EXPECT_EQ(lib.deleteSpare(addrOf(spare)), Ret());
    // With the array gone there is no array record to read and no member to rewrite, so just the
    // drive's port is confirmed before the spare is given up and wiped.
    EXPECT_THAT(requests(), ElementsAre("Configuration { 0 0 }", "TrueId { 0 0 }",
                                        "DeleteSpare { 0 0 3 }", "WriteMetadata { 0 0 0 0 2 }"));
    EXPECT_EQ(spare.metadata, kZeros);

    // The first fault is used up by the first call, which ends at step 1. The second call then
    // gets past DeleteSpare and fails on the wipe, at step 2.
    controller.fail({.op = Op::DeleteSpare, .nth = 1});
    controller.fail({Op::WriteMetadata});
    EXPECT_THAT(lib.deleteSpare(addrOf(*disks[3])), FailedAt(1));
    EXPECT_THAT(lib.deleteSpare(addrOf(*disks[3])), FailedAt(2));
}

}  // namespace
