/*
 * Checks the calls that turn a free drive into a global spare and back, by the requests that reach
 * a simulated controller and the record left on the drive. Creation blocks the drive, writes its
 * record and then announces it; deletion wipes the record first and gives the spare up last, so a
 * failure in between has to put the old record back. Setup comes before rebuild(), which gives the
 * library its view and starts the request log empty. The tests under SpareTest use the same
 * fixture and cover spares of both kinds.
 */
#include "tests/velk/spares/SpareTest.h"

namespace {

using GlobalSpare = SpareTest;

TEST_F(GlobalSpare, IsBlockedWrittenAndThenAnnounced) {
    rebuild();
    ASSERT_THAT(lib.createGlobalSpare(addrOf(spare)), IsSuccess());

    // Confirmed free, reached by its port, with its record and partition table read there, before
    // the first write.
    EXPECT_THAT(requests(),
                ElementsAre("Configuration { 0 0 }", "TrueId { 0 0 }", "ReadMetadata { 0 0 0 0 2 }",
                            "Read { 0 0 0 0 2 }", "Block { 0 0 3 }", "WriteMetadata { 0 0 0 0 2 }",
                            "CreateSpare { 0 0 3 }"));
    // Patched over zeros, so a byte that is not listed here must be zero.
    EXPECT_EQ(spare.metadata,
              patched(kZeros,
                      {{0x00, "51 55 4F 52 56 45 58 20 41 52 52 41 59 00 00 00  01 01 01"},
                       {0x14, "47 6C 6F 62 61 6C 53 70 61 72 65"},
                       {0x24, "FF FF FF FF  00 00 00 00  00 00 20 00"},
                       {0x40, "FF 00  3F 00"},
                       {0x5C, "00 00 00 00  00 00 20 00  00 00 00 00  00 00 20 00  00 00 02 00"}}));
    rebuild();
    EXPECT_THAT(elementOf(spare), Has("state=4 arrayUniqueID=4294967295"));
}

TEST_F(GlobalSpare, IsWipedThroughThePathOfItsBusAndThenGivenUp) {
    // Where the port is written, the controller is first asked whether it still reaches the spare.
    const struct {
        // On the first two buses the record is reached by port, which takes five numbers ending in
        // 2, and TrueId comes first. On the SAS ones it is reached by the drive's own number, 3,
        // and no confirmation is sent.
        sim::Interface interface;
        const char* wipe;
        std::vector<std::string> confirmation;
    } cases[] = {
        {sim::Interface::Scsi, "WriteMetadata { 0 0 0 0 2 }", {"TrueId { 0 0 }"}},
        {sim::Interface::Sata, "WriteMetadata { 0 0 0 0 2 }", {"TrueId { 0 0 }"}},
        {sim::Interface::Sas, "WriteMetadata { 0 0 3 }", {}},
        {sim::Interface::SataOnSas, "WriteMetadata { 0 0 3 }", {}},
    };
    for (const auto& [interface, wipe, confirmation] : cases) {
        SCOPED_TRACE(static_cast<int>(interface));
        controller.interface = interface;
        controller.makeSpare(spare);
        rebuild();

        ASSERT_THAT(lib.deleteSpare(addrOf(spare)), IsSuccess());
        // Its record is read first where it is wiped, to be given back should the controller keep
        // the spare.
        const std::string read =
            "ReadMetadata" + std::string(wipe).substr(sizeof "WriteMetadata" - 1);
        // The read differs from the wipe in its name alone: sizeof counts the closing null, so 13
        // characters are cut and "WriteMetadata { 0 0 3 }" becomes "ReadMetadata { 0 0 3 }".
        std::vector<std::string> expected{"Configuration { 0 0 }"};
        expected.insert(expected.end(), confirmation.begin(), confirmation.end());
        expected.insert(expected.end(), {read, wipe, "DeleteSpare { 0 0 3 }"});
        EXPECT_EQ(requests(), expected);
        EXPECT_EQ(spare.metadata, kZeros);
    }
}

TEST_F(GlobalSpare, OnlyGlobalSparesCountTowardsTheLimit) {
    // One dedicated and one global spare exist at the start. The next global one is accepted as
    // the second, and the third is refused with -8; had the dedicated one counted, the second
    // would have been refused already.
    controller.makeSpare(*disks[3], &mirror);
    controller.makeSpare(*disks[4]);
    sim::Disk& third = controller.addDisk();
    rebuild();
    EXPECT_THAT(lib.createGlobalHotSpare(addrOf(spare)), IsSuccess());

    rebuild();
    EXPECT_THAT(lib.createGlobalHotSpare(addrOf(third)), HasCode(-8));
    EXPECT_THAT(written(), IsEmpty());

    // A limit of 0 means that the controller has no global spares at all: both calls give -1, not
    // -8, and deleting an existing one is refused too.
    controller.capabilities.maxGlobalSpares = 0;
    rebuild();
    EXPECT_THAT(lib.createGlobalHotSpare(addrOf(third)), HasCode(-1));
    EXPECT_THAT(lib.deleteHotSpare(addrOf(spare)), HasCode(-1));
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(GlobalSpare, AChangeOfStateMustFitTheDrive) {
    controller.makeSpare(spare);
    disks[3]->partition();
    rebuild();

    // A member, a spare and a partitioned drive: none is in a state that can change to a global
    // spare.
    for (const sim::Disk* taken : {disks[0], &spare, disks[3]}) {
        EXPECT_THAT(lib.createGlobalSpare(addrOf(*taken)), IsRefusal(0));
    }
    for (const sim::Disk* noSpare : {disks[0], disks[3], disks[4]}) {
        EXPECT_THAT(lib.deleteSpare(addrOf(*noSpare)), IsRefusal(0));
    }
    // The same partitioned drive gives 8 here but 0 through createGlobalSpare() above, so the two
    // entry points report differently.
    EXPECT_THAT(lib.createGlobalHotSpare(addrOf(*disks[3])), IsRefusal(8));
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(SpareTest, NoOperationTouchesTheRecordOfAMember) {
    sim::Array& broken = addMirror();
    sim::Array& recovering = addMirror();
    controller.failDisk(*broken.members[1].disk);
    controller.startTask(recovering, sim::TaskKind::Rebuild, 1);
    controller.makeSingle(*disks[3]);
    rebuild();

    const std::pair<const sim::Disk*, const char*> members[] = {
        {disks[0], "state=1"},
        {disks[3], "state=1 configuredSingle=true"},
        {broken.members[1].disk, "state=2"},
        {recovering.members[1].disk, "state=5"},
    };
    for (const auto& [member, state] : members) {
        SCOPED_TRACE(state);
        // Asserted first, so that the refusals below are known to come from a drive that really is
        // in this state.
        ASSERT_THAT(elementOf(*member), Has(state));
        EXPECT_THAT(lib.createGlobalHotSpare(addrOf(*member)), IsRefusal(6));
        EXPECT_THAT(lib.deleteHotSpare(addrOf(*member)), IsRefusal(6));
        EXPECT_THAT(dedicate(*member, mirror), IsRefusal(6));
    }
    EXPECT_THAT(written(), IsEmpty());
}

// Once written, the drive gets back the record that it held before.
TEST_F(GlobalSpare, AFailedCreationNamesItsStepUnblocksAndRestoresTheRecord) {
    using enum Op;
    // Unblock is sent even when Block itself failed, since the answer alone does not tell whether
    // it took effect. The second WriteMetadata in the later cases puts the old record back; nth =
    // 1 lets it through.
    const struct {
        Op failing;
        std::uint32_t step;
        Ops sent;
    } cases[] = {
        {Block, 1, {Block, Unblock}},
        {WriteMetadata, 2, {Block, WriteMetadata, WriteMetadata, Unblock}},
        {CreateSpare, 0, {Block, WriteMetadata, CreateSpare, WriteMetadata, Unblock}},
    };
    spare.metadata[0x30] = 0x5A;  // no record of ours, but not blank either
    const sim::Bytes held = spare.metadata;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        startAfresh();
        controller.fail({.op = c.failing, .nth = 1});

        EXPECT_THAT(lib.createGlobalSpare(addrOf(spare)), FailedAt(c.step));
        EXPECT_EQ(written(), c.sent);
        EXPECT_FALSE(spare.blocked);
        EXPECT_EQ(spare.metadata, held);
    }
}

TEST_F(GlobalSpare, StaysASpareIfItCannotBeWiped) {
    controller.makeSpare(spare);
    rebuild();

    // Written back, in case the wipe's answer was lost after the drive took it.
    controller.fail({.op = Op::WriteMetadata, .nth = 1});
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), FailedAt(2));
    EXPECT_THAT(written(), ElementsAre(Op::WriteMetadata, Op::WriteMetadata));

    const sim::Bytes held = spare.metadata;
    // Here the wipe succeeds and the controller then keeps the spare, so the record must be
    // written back or a listed spare would be left with a blank one.
    controller.fail({Op::DeleteSpare});
    EXPECT_THAT(lib.deleteSpare(addrOf(spare)), FailedAt(0));
    EXPECT_EQ(spare.metadata, held) << "a spare that the controller keeps keeps its record";
}

TEST_F(SpareTest, TestingTheSparesRemovesNone) {
    controller.makeSpare(spare);
    controller.makeSpare(*disks[3], &mirror);
    rebuild();

    // One spare of each kind is present, and the call must succeed without sending a single
    // request, so neither can be lost.
    EXPECT_EQ(lib.testAllSpares(controllerAddr), Ret());
    EXPECT_THAT(requests(), IsEmpty());
}

}  // namespace
