/*
 * Checks how a hard drive derives its free space from its chunks and how it is tied to logical
 * drives as a spare. The fixture supplies an adapter and a channel, and its helpers hang drives,
 * logical drives and chunks below them. Assigning a spare changes both sides: the drive records
 * the logical drive's ID, and a chunk appears under each of the two. Later tests follow those IDs
 * through copying, assignment and rebuilding from XML.
 */
#include <gmock/gmock.h>

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "tests/RaidModel/OneController.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using Extent = std::pair<std::uint64_t, std::uint64_t>;
using Extents = std::vector<Extent>;
using HardDrives = OneController;

Extent extentOf(const Chunk& chunk) { return {chunk.getStartSector(), chunk.getNumSector()}; }

// Exposes the result of InitFreeSpace, which is kept in the inherited freeSpace member.
struct AccountedDrive : HardDrive {
    using HardDrive::HardDrive;

    // The count is a by-value parameter because FindAdequate replaces it with the size of the
    // extent found; 0 asks for the biggest.
    Extent bestFit(std::uint64_t count) const {
        std::uint64_t start = 0;
        freeSpace.FindAdequate(start, count);
        return {start, count};
    }
};

TEST_F(HardDrives, HolesAreWhatNoLogicalDriveUses) {
    const struct {
        const char* why;
        Extents used, holes;
    } cases[] = {
        {"unused", {}, {{0, 1000}}},
        {"adjacent", {{0, 100}, {100, 100}}, {{200, 800}}},
        {"out of order", {{101, 99}, {0, 100}}, {{100, 1}, {200, 800}}},
        {"one inside another", {{10, 500}, {20, 5}}, {{0, 10}, {510, 490}}},
        {"beyond the drive", {{2000, 5}}, {{0, 1000}}},
        {"an end that would wrap", {{100, kMaxSectors - 50}}, {{0, 100}}},
        {"full", {{0, 1000}}, {}},
    };
    LogicalDrive& logical = addLogicalDrive(0);
    std::uint32_t id = 0;
    for (const auto& c : cases) {
        // A new drive for each case keeps the chunks of earlier cases out of its holes, although
        // all chunks share one logical drive.
        HardDrive& drive = addDrive(id++);
        for (const auto& [start, count] : c.used) addChunk(logical, drive, start, count);

        Extents holes;
        // The caller owns the returned holes, so each is wrapped in Owned and its extent copied
        // out before the wrapper frees it at the end of the statement.
        for (Chunk* hole : drive.enumerateHoles()) holes.push_back(extentOf(*Owned<Chunk>(hole)));
        EXPECT_EQ(holes, c.holes) << c.why;
    }
}

TEST_F(HardDrives, LargestHoleIsTheFirstOfItsSize) {
    // Of 1900 sectors the chunks take 1 to 199 and 1000 to 1099. That leaves holes of 1 at 0, 800
    // at 200 and 800 at 1100, and the tie goes to the lower start.
    HardDrive& drive = addDrive(3, 1900);
    addChunk(addLogicalDrive(0), drive, 1, 199);
    addChunk(addLogicalDrive(1), drive, 1000, 100);

    const Owned<Chunk> hole(drive.getLargestHole());
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(extentOf(*hole), Extent(200, 800));
    // The hole's address ends in the drive's channel and device IDs and its own start sector.
    EXPECT_EQ(hole->getAddr(), Addr(MAX_LONG, MAX_LONG, MAX_LONG, 1, 3, 200));
    EXPECT_EQ(hole->getGroup(), 2u);
    EXPECT_EQ(HardDrive().getLargestHole(), nullptr);
}

TEST_F(HardDrives, FreeSpaceLeavesOutReservedAreasAndChunksAndStartsAfresh) {
    AccountedDrive& drive = addDrive<AccountedDrive>(0);
    // A chunk without a consumer still counts as used space.
    add(drive, newChunk(drive, nullptr, 100, 50));

    drive.InitFreeSpace(0);
    // The biggest extent ends at 150 + 830 = 980 and the other starts at 10, so 10 sectors at the
    // head and 20 at the tail of the 1000 stay reserved.
    EXPECT_EQ(drive.bestFit(0), Extent(150, 830));
    EXPECT_EQ(drive.bestFit(1), Extent(10, 90));

    // A limit of 200 moves the end to 200 - 20 = 180, leaving 30 sectors after the chunk; 0 above
    // meant the whole drive. Nothing of the first call's result remains.
    drive.InitFreeSpace(200);
    EXPECT_EQ(drive.bestFit(0), Extent(10, 90));
    EXPECT_EQ(drive.bestFit(1), Extent(150, 30));
}

TEST_F(HardDrives, SpareIsAssignedOnceFromEitherSide) {
    HardDrive& spare = addDrive(2);
    LogicalDrive& first = addLogicalDrive(3);
    LogicalDrive& second = addLogicalDrive(5);
    EXPECT_THAT(documentOf(spare), Not(HasSubstr("assignedTo")));

    // Each link is requested twice, one from the spare and one from the logical drive, so the
    // counts below also show that repeats add no chunks.
    for (int round = 0; round < 2; ++round) {
        spare.addAssignedLogical(&first);
        second.addAssignedSpare(&spare);
    }

    EXPECT_EQ(spare.getState(), EnumPhysicalDeviceState::HotSpare);
    EXPECT_EQ(spare.getChildCount(), 2);
    EXPECT_EQ(spare.getAssignedLogicalDrive(1), &second);
    for (const LogicalDrive* logical : {&first, &second}) {
        EXPECT_EQ(logical->getAssignedSpare(0), &spare);
        EXPECT_EQ(logical->getAssignedSpare(1), nullptr);
        ASSERT_EQ(logical->getChildCount(), 1);
        // The spare's chunk starts at sector 128 and runs to the end of the drive: 1000 - 128 =
        // 872.
        EXPECT_EQ(extentOf(*logical->getHardDriveChunk(0)), Extent(128, 872));
    }
    const auto assignment =
        HasSubstr(R"( spareType="2" jbod="false" assignedTo="3,5" enclosureID=)");
    EXPECT_THAT(documentOf(spare), assignment);
    // The copy constructor carries the assigned IDs over, unlike the assignment operator tested
    // further down.
    EXPECT_THAT(documentOf(HardDrive(spare)), assignment);
}

TEST_F(HardDrives, SpareAssignmentIsTracedOnce) {
    HardDrive& spare = addDrive(2);
    LogicalDrive& logical = addLogicalDrive(3);
    writeFile("/var/log/krtrace.txt");

    spare.addAssignedLogical(&logical);

    // The pattern has to match the whole file, so a second IN and OUT pair, for instance from the
    // logical drive calling back, would fail the test.
    EXPECT_THAT(readFile("/var/log/krtrace.txt"),
                testing::MatchesRegex("[^\n]*\n"  // the date
                                      "[^\n]*addAssignedLogical[^\n]* IN\n"
                                      "[^\n]*addAssignedLogical[^\n]* OUT\n"));
}

TEST_F(HardDrives, CopyWithoutMemoryForTheSpareIDsHasNoneAndLogsIt) {
    SKIP_WITHOUT_OWN_HEAP();
    // With 300 assignments the ID array takes 1200 bytes, the size that the simulated shortage is
    // set to.
    constexpr std::uint32_t kAssignments = 300;
    HardDrive& spare = addDrive(2);
    for (std::uint32_t id = 0; id < kAssignments; ++id) {
        spare.addAssignedLogical(&addLogicalDrive(id));
    }

    // The shortage ends with the lambda, after the copy is built, so the checks below can allocate
    // again.
    const HardDrive copy = [&] {
        const auto shortage = FailingAllocations::nth(1, kAssignments * sizeof(std::int32_t));
        return HardDrive(spare);
    }();

    EXPECT_THAT(documentOf(copy), Not(HasSubstr("assignedTo")));
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                HasSubstr("*** Resource Error: pSpareList = new int[spareListSize]; ***"));
}

TEST_F(HardDrives, SpareMayBeFailedTinyAndWithoutAChannel) {
    // With 100 sectors the drive ends before sector 128, where a spare's chunk starts; the count
    // must come out as 0 and not wrap around. Having no channel, the drive is held by Owned.
    const Owned<HardDrive> spare(newDrive(nullptr, 2, 100));
    spare->setStateProperty(EnumPhysicalDeviceState::Failed);

    spare->addAssignedLogical(&addLogicalDrive(0));

    EXPECT_EQ(spare->getState(), EnumPhysicalDeviceState::Failed);
    EXPECT_EQ(spare->getSpareType(), EnumSpareType::Dedicated);
    ASSERT_NE(spare->getChunk(0), nullptr);
    EXPECT_FALSE(isSet(spare->getChunk(0)->getChannelID()));
    EXPECT_EQ(spare->getChunk(0)->getNumSector(), 0u);
}

TEST_F(HardDrives, SpareWhoseChunksWereRebuiltGetsNoSecondPair) {
    HardDrive& spare = addDrive(2);
    HardDrive& newcomer = addDrive(3);
    LogicalDrive& logical = add(adapter, new BasicLogicalDrive(&adapter, parse(R"(
        <LogicalDrive logicalDriveID="4">
            <Chunk channelID="1" deviceID="2" chunkType="3"/>
            <Chunk channelID="1" deviceID="3" chunkType="0"/>
        </LogicalDrive>)")));

    // The logical drive already has a chunk of type 3 for device 2, so only the ID is recorded.
    spare.addAssignedLogical(&logical);
    EXPECT_EQ(logical.getChildCount(), 2);
    EXPECT_THAT(documentOf(spare), HasSubstr(R"( assignedTo="4" )"));

    // Device 3 has a chunk too, but of type 0, which does not stand for a spare assignment; a
    // third chunk is added.
    newcomer.addAssignedLogical(&logical);
    EXPECT_EQ(logical.getChildCount(), 3);
}

TEST_F(HardDrives, RebuildMakesAPlaceholderForEachAssignedID) {
    // Numbers are read up to the first item that has none: blanks, a plus sign and trailing
    // letters are tolerated, while "7,,9" stops after 7 and "x,7" yields nothing.
    const std::pair<const char*, std::vector<std::uint32_t>> cases[] = {
        {"7,9", {7, 9}}, {" +7x,0,", {7, 0}}, {"7,,9", {7}}, {"x,7", {}}, {"-", {}}, {"", {}},
    };
    const std::uint32_t nodes = globalRaidObjectCounter;
    for (const auto& [list, ids] : cases) {
        HardDrive drive(&adapter, &channel,
                        parse(std::string("<HardDrive assignedTo='") + list + "'/>"));
        EXPECT_EQ(drive.getAssignedLogicalDrive(0) != nullptr, !ids.empty()) << list;
        // Taking the IDs also removes the placeholders, which is why the next lookup finds none.
        EXPECT_EQ(drive.takePlaceholderIDs(), ids) << list;
        EXPECT_EQ(drive.getAssignedLogicalDrive(0), nullptr);
    }
    // Here nobody takes the placeholders, so the drive's destructor must free them for the object
    // count to return to its old value.
    HardDrive(&adapter, &channel, parse("<HardDrive assignedTo='1,2'/>"));
    EXPECT_EQ(globalRaidObjectCounter, nodes);
}

TEST_F(HardDrives, RebuildReadsTheSettingsButNotTheLocation) {
    const HardDrive& drive = add(channel, new HardDrive(&adapter, &channel, parse(R"(
        <HardDrive deviceID="6" size="5000000000" pfaEnabled="true" jbod="true" slotID="2">
            <Chunk startSector="8"/>
        </HardDrive>)")));

    EXPECT_THAT(
        documentOf(drive),
        HasSubstr(
            R"( size="5000000000" pfaError="false" pfaSupported="false" pfaEnabled="true")"
            R"( writeCacheEnable="4" writeCacheEnableSupported="false" selfTestSupported="false")"
            R"( OSPartition="false" spareType="0" jbod="false" enclosureID="2147483647")"
            R"( slotID="2147483647">)"));
    ASSERT_NE(drive.getChunk(0), nullptr);
    // The chunk element names no device; the ID comes from the enclosing drive.
    EXPECT_EQ(drive.getChunk(0)->getDeviceID(), 6u);
    EXPECT_EQ(drive.getChunk(0)->getProviderHardDrive(), &drive);
}

TEST_F(HardDrives, AssignmentTakesTheSettingsButNotTheSpareIDs) {
    HardDrive& source = addDrive(2);
    source.setSlotID(9);
    source.addAssignedLogical(&addLogicalDrive(0));

    HardDrive target;
    target = source;

    // Equality holds although the spare IDs differ, so it does not compare them; the sector count,
    // 1 against 2 below, does matter.
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.getSlotID(), 9u);
    EXPECT_THAT(documentOf(target), Not(HasSubstr("assignedTo")));
    EXPECT_FALSE(*Owned<HardDrive>(newDrive(&channel, 2, 1)) ==
                 *Owned<HardDrive>(newDrive(&channel, 2, 2)));
}

}  // namespace
