/*
 * Builds the library's model from a simulated controller and checks the logical drives, chunks and
 * hard drives that come out of it, as document elements and as objects. A test arranges arrays and
 * single drives, may forge or fail replies, and calls rebuild() to have everything read again.
 * Changes to the simulator show only after that call, and forged replies stay in force over later
 * rebuilds until clearFaults().
 */
#include "RaidModel/Interface/logical/Chunk.h"
#include "simulator/firmware/Record.h"
#include "tests/velk/VelkTest.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using namespace sim;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The unit number of the first logical drive, as falsifyUnit() takes it; the second logical drive,
// with logicalDriveID 1, is kFirstUnit + 1.
constexpr std::size_t kFirstUnit = 2;
constexpr Field kPathLength = le16(4), kSubStatus = le16(0x42), kUnitBlocks = le32(0x54),
                kUnitBlocksHigh = le32(0x60);

class LogicalDriveBuild : public VelkTest {
protected:
    // With the clock frozen, a task stays where it is between rebuilds and moves on only when a
    // test calls advanceClock().
    LogicalDriveBuild() { sandbox::freezeClock(); }

    sim::Array& addMirror() { return controller.addArray(Level::Raid1, {disks[0], disks[1]}); }

    const std::vector<Disk*> disks = controller.addDisks(4);
};

TEST_F(LogicalDriveBuild, DescribesAnArrayAndItsMembers) {
    // The block count is that of one member. Two mirrored pairs hold 2 * 1024500 = 2049000 sectors
    // of data, and 2049000 / 2048 is rounded down to the 1000 MiB expected below. The disks are
    // given out of order to show that chunks follow the array's order, and the name's tab comes
    // out as a space.
    const sim::Array& array = controller.addArray(
        Level::Raid10, {disks[2], disks[0], disks[3], disks[1]},
        {.name = "Sixteen\tletters!", .id = 77, .blocks = 1'024'500, .stripeKiB = 32});
    rebuild();

    EXPECT_THAT(elementOf(array),
                Has("typeName=VelkBasicLogicalDrive logicalDriveID=0 name='Sixteen letters!' "
                    "raidLevel=9 state=2 subState=2147483647 dataSpace=1000 paritySpace=1000 "
                    "stripeSize=32 uniqueID=0 hasMissingMembers=false descriptor=/dev/sda"));
    EXPECT_THAT(elementOf(array).children,
                ElementsAre(Has("deviceID=2 group=0 startSector=0 numSectors=1024500"),
                            Has("deviceID=0 group=0"), Has("deviceID=3 group=1"),
                            Has("deviceID=1 group=1")));
    EXPECT_THAT(elementOf(*disks[3]), Has("state=1 arrayUniqueID=77 LDPath=00c02"));
    EXPECT_EQ(objectOf(array).getUniqueID(), 77u);
}

TEST_F(LogicalDriveBuild, DescribesStripesAndSingleDrives) {
    const sim::Array& stripe =
        controller.addArray(Level::Raid0, {disks[0], disks[1], disks[2]}, {.blocks = 2048});
    controller.makeSingle(*disks[3], "Boot");
    disks[3]->partition();
    rebuild();
    EXPECT_THAT(elementOf(stripe), Has("raidLevel=0 dataSpace=3 paritySpace=0"));
    EXPECT_THAT(elementOf(stripe).valuesOf("Chunk", "group"), ElementsAre("0", "0", "0"));
    EXPECT_THAT(elementOfSingle(*disks[3]),
                Has("logicalDriveID=1 name=Boot raidLevel=15 dataSpace=70006 paritySpace=0 "
                    "OSPartition=true hasPartition=1 blockedAccess=false descriptor=/dev/sdb"));
    EXPECT_THAT(elementOfSingle(*disks[3]).children,
                ElementsAre(Has("deviceID=3 startSector=0 numSectors=143374000")));
    EXPECT_EQ(adapter().getNumBasicArrays(), 2);

    // Without metadata an array is unknown, while a single drive only loses its name.
    controller.fail({Op::ArrayMetadata});
    controller.fail({Op::ReadMetadata});
    controller.fail({Op::DiskInfo});
    // The size of a single drive does not hang on the unit page: with zero blocks there, its
    // 143374000 sectors still give 70006 MiB.
    falsifyUnit(kFirstUnit + 1, kUnitBlocks, 0);
    disks[3]->blocked = true;
    EXPECT_THAT(rebuild().only("LogicalDrive"),
                Has("logicalDriveID=1 name='' descriptor='' dataSpace=70006 blockedAccess=true"));
    EXPECT_THAT(document.all("HardDrive"), SizeIs(1));
}

TEST_F(LogicalDriveBuild, LinksEveryChunkToItsDrive) {
    const sim::Array& mirror = addMirror();
    controller.makeSingle(*disks[2]);
    rebuild();

    std::vector<HardDrive*> members;
    objectOf(mirror).getHardDrives(members);
    EXPECT_THAT(members, ElementsAre(&objectOf(*disks[0]), &objectOf(*disks[1])));
    // The vector still holds the mirror's two drives here, so the single entry expected next also
    // shows that getHardDrives() replaces the content and does not append.
    adapter().getLogicalDrive(1)->getHardDrives(members);
    EXPECT_THAT(members, ElementsAre(&objectOf(*disks[2])));
    EXPECT_EQ(objectOf(mirror).getHardDriveChunk(0)->getConsumer(), nullptr);
}

TEST_F(LogicalDriveBuild, TranslatesTheSubStatus) {
    // Codes 1 and 2 read alike for both kinds of logical drive. Code 5 blocks access to a single
    // drive only, and code 6 yields a subState for an array only; where a code yields none,
    // subState stays at the 2147483647 that an undisturbed array shows.
    const struct {
        int subStatus;
        const char *array, *single;
    } cases[] = {
        {1, "state=2 subState=5", "state=2 subState=5"},
        {2, "state=1 subState=6", "state=1 subState=6"},
        {5, "subState=2147483647 blockedAccess=false", "subState=2147483647 blockedAccess=true"},
        {6, "state=2 subState=9", "state=2 subState=2147483647"},
    };
    sim::Array& mirror = addMirror();
    controller.makeSingle(*disks[2]);
    for (const auto& c : cases) {
        mirror.subStatus = c.subStatus;
        // A single drive has no sim::Array whose subStatus could be set, so its code is forged in
        // the unit page. Each round forges the same field again, and the latest value counts.
        falsifyUnit(kFirstUnit + 1, kSubStatus, c.subStatus);
        EXPECT_THAT(rebuild().all("LogicalDrive"), ElementsAre(Has(c.array), Has(c.single)));
    }
}

// Arrays and drives number their states differently: a healthy mirror is 2 and its healthy members
// are 1, while a failed member is 2 and a mirror without a working member is 1.
TEST_F(LogicalDriveBuild, FollowsAMirrorThroughLossAndRebuild) {
    sim::Array& mirror = addMirror();
    controller.pull(*disks[1]);
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("state=3 hasMissingMembers=true numMissingMembers=1"));
    EXPECT_THAT(elementOf(mirror).children, SizeIs(1));
    EXPECT_THAT(document.all("HardDrive", "deviceID=1"), IsEmpty());

    controller.insert(*disks[1]);
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("state=3 hasMissingMembers=false"));
    EXPECT_THAT(elementOf(*disks[1]), Has("state=2 rebuildCandidate=true"));

    controller.startTask(mirror, TaskKind::Rebuild, 1);
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("state=3"));
    EXPECT_THAT(elementOf(*disks[0]), Has("state=1 rebuildCandidate=false"));
    EXPECT_THAT(elementOf(*disks[1]), Has("state=5 rebuildCandidate=false"));

    sandbox::advanceClock(controller.taskDuration);
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("state=2"));
    EXPECT_THAT(elementOf(*disks[1]), Has("state=1"));

    // With both members failed there is no source to rebuild from, so a failed drive is no longer
    // a candidate.
    controller.failDisk(*disks[0]);
    controller.failDisk(*disks[1]);
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("state=1"));
    EXPECT_THAT(elementOf(*disks[1]), Has("state=2 rebuildCandidate=false"));
}

TEST_F(LogicalDriveBuild, TellsTheRebuildingMemberFromAFailedOneOnAnyController) {
    Controller& second = addController();
    const auto members = second.addDisks(4);
    sim::Array& array = second.addArray(Level::Raid10, members);
    second.failDisk(*members[0]);
    // The task names member 3 while member 0 is failed, so the build has to use the member index
    // to tell the two apart.
    second.startTask(array, TaskKind::Rebuild, 3);
    EXPECT_THAT(rebuild().all("HardDrive", "controllerID=1"),
                ElementsAre(Has("state=2 rebuildCandidate=true"), Has("state=1"), Has("state=1"),
                            Has("state=5 rebuildCandidate=false")));
}

TEST_F(LogicalDriveBuild, BelievesTheRecordAndNotAFailedTaskPage) {
    sim::Array& mirror = addMirror();
    controller.startTask(mirror, TaskKind::Rebuild, 1);
    // The failed reply names the wrong member.
    controller.alter({Op::TaskPage}, [](const Request&, Reply& reply) {
        put(reply.data, le32(0x14), 3);
        reply.status = kRefused;
    });
    rebuild();
    // State 5 comes from the array's record. The candidate flag stays true because the refused
    // page cannot confirm the running task; in the test above, a good page clears it.
    EXPECT_THAT(elementOf(*disks[1]), Has("state=5 rebuildCandidate=true"));
}

// A drive at a member's path that does not prove to be that member is left out, and the array
// counts the member as missing; an entry of a state that no member has names nothing.
TEST_F(LogicalDriveBuild, RejectsAMemberThatIsNotWhatTheRecordSaysAndFreesIt) {
    const sim::Array& mirror = addMirror();
    const auto entry = [](Field field) { return field.at(record::entry(1)); };
    const struct {
        const char* why;
        std::function<void()> cause;
        const char* missing;
    } faults[] = {
        {"of another array",
         [&] {
             falsify({Op::ReadMetadata, disks[1]}, record::kArrayId, 5);
         },
         "hasMissingMembers=true"},
        {"in another place of the array",
         [&] {
             falsify({Op::ReadMetadata, disks[1]}, record::kMemberIndex, 0);
         },
         "hasMissingMembers=true"},
        {"unreadable",
         [&] {
             controller.fail({Op::ReadMetadata, disks[1]});
         },
         "hasMissingMembers=true"},
        {"unknown state", [&] { falsify({Op::ArrayMetadata}, entry(record::kState), 3); },
         "hasMissingMembers=false"},
    };
    rebuild();
    // The object count of a faultless build. Each faulty build must end exactly three below it, so
    // a rejected drive that was not freed, or a leak from an earlier round, would show.
    const std::uint32_t nodes = globalRaidObjectCounter;
    for (const auto& [why, cause, missing] : faults) {
        SCOPED_TRACE(why);
        controller.clearFaults();
        cause();
        EXPECT_THAT(rebuild().valuesOf("HardDrive", "deviceID"), ElementsAre("0", "2", "3"));
        EXPECT_THAT(elementOf(mirror), Has(missing));
        EXPECT_EQ(globalRaidObjectCounter, nodes - 3) << "its drive, phy and chunk";
    }
}

TEST_F(LogicalDriveBuild, StaysInsideARecordThatCountsTooManyMembers) {
    sim::Array& mirror = addMirror();
    controller.failDisk(*disks[1]);
    // The record has five slots, of which the mirror uses 0 and 1. Slots 2 to 4 then count as
    // missing, which makes three; a fourth would mean that the build had read slot 5, past the
    // last entry.
    falsify({Op::ArrayMetadata}, record::kMemberCount, 0xFFFF);
    // The three unused slots, and what would be a sixth in the record's trailer.
    for (const std::size_t slot : {2, 3, 4, 5}) {
        falsify({Op::ArrayMetadata}, record::kState.at(record::entry(slot)), 2);
    }
    rebuild();
    EXPECT_THAT(elementOf(mirror), Has("numMissingMembers=3"));
    EXPECT_THAT(elementOf(mirror).children, SizeIs(2));
}

TEST_F(LogicalDriveBuild, SkipsWhatItsPathCannotReach) {
    const sim::Array& mirror = addMirror();
    // Answers with the record whatever path is asked for, so that the path length alone decides
    // what is found.
    controller.answer({Op::ArrayMetadata}, success(mirror.currentRecord()));

    // A member's path is the array's path and one more index. At length 46 the array is still
    // described but its members are out of reach; at 47 the array itself is dropped.
    falsifyUnit(kFirstUnit, kPathLength, 46);
    EXPECT_THAT(rebuild().only("LogicalDrive").children, IsEmpty());
    falsifyUnit(kFirstUnit, kPathLength, 47);
    EXPECT_THAT(rebuild().all("LogicalDrive"), IsEmpty());
}

TEST_F(LogicalDriveBuild, KnowsSizesBeyond31And32Bits) {
    for (Disk* disk : disks) disk->blocks = 1ull << 33;
    const sim::Array& stripe =
        controller.addArray(Level::Raid0, {disks[0], disks[1], disks[2]}, {.blocks = 3u << 30});
    controller.makeSingle(*disks[3]);
    // Moves the start of the first chunk but not its end, so its length shrinks to 3221225472 -
    // 2147483648 = 1073741824 sectors.
    falsify({Op::ArrayMetadata}, record::kFirst.at(record::entry(0)), 1u << 31);

    // A record of five slots ends before the high word, which then comes from the unit page.
    EXPECT_THAT(rebuild().valuesOf("LogicalDrive", "dataSpace"), ElementsAre("4718592", "4194304"));
    EXPECT_THAT(elementOf(stripe).children[0], Has("startSector=2147483648 numSectors=1073741824"));
    EXPECT_THAT(elementOf(stripe).children[1], Has("numSectors=3221225472"));
    EXPECT_THAT(elementOfSingle(*disks[3]).children, ElementsAre(Has("numSectors=8589934592")));

    controller.capabilities.memberSlots = 6;
    // The stripe has 3 * 3221225472 = 9663676416 sectors, whose low 32 bits are 1073741824, or
    // 524288 MiB. A sixth slot makes room for the record's high word, and 4096 there adds 4096 *
    // 2^32 / 2048 = 8589934592 MiB.
    falsify({Op::ArrayMetadata}, record::kBlocksHigh, 4096);
    EXPECT_THAT(rebuild().all("LogicalDrive")[0], Has("dataSpace=8590458880"));

    controller.capabilities.lba64 = false;
    // Without 64-bit addresses no high word counts, neither this 7 nor the 4096 above, which
    // leaves the 524288 MiB of the low word.
    falsifyUnit(kFirstUnit, kUnitBlocksHigh, 7);
    EXPECT_THAT(rebuild().all("LogicalDrive")[0], Has("dataSpace=524288"));
}

TEST_F(LogicalDriveBuild, TakesPartitionsFromAWorkingMemberThatHoldsTheFirstSectors) {
    const sim::Array& mirror = addMirror();
    const sim::Array& stripe = controller.addArray(Level::Raid0, {disks[2], disks[3]});
    const auto none = Has("OSPartition=false hasPartition=0");
    const auto some = Has("OSPartition=true hasPartition=1");

    disks[1]->partition();
    disks[3]->partition();
    // Neither partition counts yet: disks[1] is a mirror's second copy while disks[0] still works,
    // and disks[3] does not hold the first sectors of the stripe.
    EXPECT_THAT(rebuild().all("LogicalDrive"), ElementsAre(none, none));

    controller.failDisk(*disks[0]);
    disks[2]->partition();
    rebuild();
    EXPECT_THAT(elementOf(mirror), some);
    EXPECT_THAT(elementOf(stripe), some);

    controller.failDisk(*disks[3]);
    rebuild();
    EXPECT_THAT(elementOf(stripe), none) << "it is offline";
}

}  // namespace
