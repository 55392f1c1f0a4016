/*
 * Checks how logical drives, chunks and arrays find each other in the object tree and what
 * survives copying, assignment and rebuilding from XML. A chunk joins a consumer, the logical
 * drive built from it, to a provider, which is a hard drive or another logical drive. A chunk
 * without a provider pointer can still be resolved by its channel and device IDs, provided that it
 * hangs in the tree. Most results are compared through the XML that documentOf writes.
 */
#include <gmock/gmock.h>

#include "RaidModel/Interface/device/TapeDrive.h"
#include "RaidModel/Interface/logical/BasicArray.h"
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/logical/SpannedArray.h"
#include "tests/RaidModel/OneController.h"
#include "tests/support/RetMatchers.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using LogicalDrives = OneController;
using Chunks = OneController;
using Arrays = OneController;

// Serves both as input and as expected output, so the attributes must stand in the order in which
// they are written. The values of dataSpace and uniqueID do not fit a signed 32-bit integer.
constexpr char kEveryAttribute[] =
    R"( logicalDriveID="2" state="3" subState="5" raidLevel="9" dataSpace="5000000000")"
    R"( paritySpace="7" blockedAccess="true" writeCacheMode="2" lastDriveInArray="true")"
    R"( OSPartition="true" hasPartition="1" stripeSize="64" osDiskNumber="-1" uniqueID="4000000000")"
    R"( taskPriority="1" bTaskInProgress="true" snapshotType="2" snapshotBUMode="true")"
    R"( snapshotBUComplete="true" snapshotPartnerID="8" snapshotCapacityUsed="10" raid5EEState="11")"
    R"( numMissingMembers="12" morphType="13" morphPartnerID="14" name="data")";

// Names its device by IDs alone, with no provider pointer, so finding the drive takes a search of
// the tree.
Chunk* newChunkAt(std::uint32_t channelID, std::uint32_t deviceID) {
    return new Chunk(channelID, deviceID, 2048, 1000, 0, 4, EnumChunkType::Data,
                     EnumChunkState::Okay, MAX_LONG, MAX_LONG);
}

TEST_F(LogicalDrives, FileTheirOwnAndTheirMembersChunksByProvider) {
    HardDrive& drive = addDrive(0);
    LogicalDrive& top = addLogicalDrive(0);
    LogicalDrive& member = add(top, new LogicalDrive(&adapter, 1));
    EXPECT_EQ(top.getSmallestChunk(), nullptr);

    Chunk& large = addChunk(member, drive, 0, 100);
    Chunk& small = addChunk(member, drive, 100, 50);
    Chunk& alsoSmall = addChunk(top, drive, 150, 50);
    Chunk& onMember = addChunk(top, member, 0, 1);
    Chunk& withoutProvider = add(top, newChunkAt(1, 0));
    // A chunk with neither provider nor address shows up in none of the lists below.
    add(top, new Chunk);

    EXPECT_THAT(member.enumerateChunks(), ElementsAre(&large, &small));
    // Chunks of members come before the drive's own, and the one provided by a logical drive is
    // left out.
    EXPECT_THAT(top.enumerateChunks(), ElementsAre(&large, &small, &alsoSmall, &withoutProvider));
    // The null entry must be gone afterwards, as the list is replaced and not extended. The drive
    // then appears once for each of the three chunks that point to it.
    std::vector<HardDrive*> drives{nullptr};
    top.getHardDrives(drives);
    EXPECT_THAT(drives, ElementsAre(&drive, &drive, &drive));
    EXPECT_EQ(top.getLogicalDriveChunk(0), &onMember);
    EXPECT_EQ(top.getLogicalDriveChunk(1), nullptr);
    EXPECT_EQ(top.getLogicalDrive(0), &member);
    // Two chunks have 50 sectors; the first in enumeration order wins.
    EXPECT_EQ(top.getSmallestChunk(), &small);
}

TEST_F(LogicalDrives, MergeReportedStates) {
    // The column is the state so far.
    const std::pair<int, std::array<int, 11>> cases[] = {
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},   {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3, {3, 1, 3, 3, 6, 7, 6, 7, 3, 3, 3}},   {4, {0, 1, 4, 6, 4, 5, 6, 7, 9, 9, 10}},
        {5, {0, 1, 5, 7, 4, 5, 6, 7, 10, 9, 10}}, {8, {8, 1, 8, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& [reported, merged] : cases) {
        for (int state = 0; state < std::ssize(merged); ++state) {
            // Merging changes the drive, so each pair of states needs a new one.
            LogicalDrive drive(nullptr, nullptr, 0, EnumLogicalDeviceState{state}, {}, 0, 0, false,
                               {}, false, false);
            drive.mergeStateProperty(EnumLogicalDeviceState{reported});
            EXPECT_EQ(codeOf(drive.getState()), merged[state]) << reported << " into " << state;
        }
    }
}

TEST_F(LogicalDrives, ReadBackTheirAttributes) {
    const BasicLogicalDrive full(&adapter,
                                 parse(std::string("<LogicalDrive") + kEveryAttribute + "/>"));
    EXPECT_THAT(documentOf(full), HasSubstr(kEveryAttribute));

    const BasicLogicalDrive plain(
        &adapter,
        parse(
            R"(<LogicalDrive logicalName="wins" name="loses" snapshotPartnerID="8" readCacheMode="2"/>)"));
    // Absent numbers are written as 2147483647, and logicalName takes precedence over name.
    EXPECT_THAT(
        documentOf(plain),
        HasSubstr(
            R"( snapshotType="0" raid5EEState="2147483647" numMissingMembers="2147483647" name="wins")"));
    // The partner ID in the XML is dropped because no snapshot type came with it. With a type but
    // no partner, as in the last case, the ID becomes 0 instead of staying unset.
    EXPECT_FALSE(isSet(plain.getSnapshotPartnerID()));
    EXPECT_EQ(plain.getReadCacheMode(), EnumLogicalDriveCacheMode::On);

    const BasicLogicalDrive snapshot(&adapter, parse(R"(<LogicalDrive snapshotType="1"/>)"));
    EXPECT_EQ(snapshot.getSnapshotPartnerID(), 0u);
}

TEST_F(LogicalDrives, CopyAndAssignmentEachTakeTheirShare) {
    const BasicLogicalDrive source(&adapter,
                                   parse(std::string("<LogicalDrive") + kEveryAttribute + "/>"));

    BasicLogicalDrive copy(source);
    // The name is the one attribute that the copy constructor leaves out: once it is set, both
    // documents are equal.
    EXPECT_STREQ(copy.getName(), "");
    EXPECT_THAT(copy.setName("data"), IsSuccess());
    // A null name is refused and the old one kept, as the comparison below still finds "data".
    EXPECT_THAT(copy.setName(nullptr), HasCode(Ret::kBadParameter));
    EXPECT_EQ(documentOf(copy), documentOf(source));

    LogicalDrive assigned;
    assigned = source;
    // Assignment skips the name and numMissingMembers, yet the drives compare equal, so equality
    // ignores both. It does look at the partition property, which is changed next.
    EXPECT_TRUE(assigned == source);
    EXPECT_THAT(documentOf(assigned),
                HasSubstr(R"( raid5EEState="11" numMissingMembers="2147483647" name="" )"));
    assigned.setHasPartitionProperty(EnumLogicalDriveHasPartition::Unknown);
    EXPECT_FALSE(assigned.hasOSPartition());
    EXPECT_FALSE(assigned == source);
}

TEST_F(LogicalDrives, RebuildLinksMembersAndDrivesThroughTheirChunks) {
    HardDrive& drive = addDrive(5);
    // Has the same address as the first chunk in the XML, whose chunkID is this start sector, 64.
    const Chunk& twin = add(drive, newChunk(drive, nullptr, 64, 100));
    const Chunk& unrelated = add(drive, newChunk(drive, nullptr, 500, 100));

    LogicalDrive& top = add(adapter, new BasicLogicalDrive(&adapter, parse(R"(
        <LogicalDrive logicalDriveID="0" raidLevel="9">
            <LogicalDrive logicalDriveID="1" raidLevel="1">
                <Chunk controllerID="0" channelID="1" deviceID="5" chunkID="64"/>
            </LogicalDrive>
            <LogicalDrive logicalDriveID="2">
                <Chunk controllerID="1" channelID="1" deviceID="5" chunkID="500"/>
            </LogicalDrive>
        </LogicalDrive>)")));

    ASSERT_EQ(top.getChildCount(), 2);
    EXPECT_EQ(top.getRaidLevel(), EnumRaidLevel::Raid10);
    EXPECT_EQ(top.getChild(1)->getLogicalDriveID(), 2u);
    // The upper drive gets a chunk of its own for the one in its member. Its provider is that
    // member, and the hard drive is reached through it.
    const Chunk& chunk = *top.getHardDriveChunk(0);
    EXPECT_EQ(chunk.getConsumer(), &top);
    EXPECT_EQ(chunk.getProvider(), top.getChild(0));
    EXPECT_EQ(chunk.getProviderHardDrive(), &drive);
    EXPECT_EQ(top.getHardDrive(0), &drive);
    // The second member found no hard drive, so it contributes none.
    EXPECT_EQ(top.getHardDrive(1), nullptr);
    EXPECT_EQ(twin.getConsumer(), top.getChild(0));
    EXPECT_EQ(unrelated.getConsumer(), nullptr);
}

TEST_F(LogicalDrives, FailedRebuildLeavesNoTrace) {
    HardDrive& drive = addDrive(5);
    const Chunk& twin = add(drive, newChunk(drive, nullptr, 64, 100));
    // The valid chunk precedes the bad text, so a link made to the twin before the error must be
    // undone again.
    const std::string start =
        R"(<LogicalDrive><Chunk controllerID="0" channelID="1" deviceID="5" chunkID="64"/>)";
    std::string bottomless;
    // Elements nested 100,000 deep and never closed must end in an exception, not in exhausted
    // stack space.
    for (int level = 0; level < 100'000; ++level) bottomless += "<LogicalDrive>";
    const std::uint32_t nodes = globalRaidObjectCounter;

    for (const std::string& rest : {std::string("<LogicalDrive state=unquoted>"), bottomless}) {
        EXPECT_THROW(BasicLogicalDrive(&adapter, parse(start + rest)), SimpleXmlException);
        EXPECT_EQ(twin.getConsumer(), nullptr);
        EXPECT_EQ(globalRaidObjectCounter, nodes);
    }
}

TEST_F(Chunks, PutOnlyAReadyDriveWithAConsumerOnline) {
    using enum EnumPhysicalDeviceState;
    LogicalDrive* const logical = &addLogicalDrive(0);
    const struct {
        LogicalDrive* consumer;
        EnumPhysicalDeviceState before, after;
    } cases[] = {
        {logical, Ready, Online},
        {nullptr, Ready, Ready},
        {logical, Failed, Failed},
    };
    HardDrive& drive = addDrive(0);
    for (const auto& c : cases) {
        drive.setStateProperty(c.before);
        // Building the chunk is what changes the state, and deleting it does not change it back.
        // That is why the loop sets the state anew for each case.
        delete newChunk(drive, c.consumer, 0, 1);
        EXPECT_EQ(drive.getState(), c.after);
    }
}

TEST_F(Chunks, FindTheirDeviceByAddressButNeverTheControllerOrAChannel) {
    HardDrive& drive = addDrive(3);
    LogicalDrive& logical = addLogicalDrive(0);

    EXPECT_EQ(add(logical, newChunkAt(1, 3)).getPhysicalDevice(), &drive);
    EXPECT_EQ(add(logical, newChunkAt(1, 4)).getPhysicalDevice(), nullptr);
    // Without a device ID the address reaches only as far as the channel, which is not returned in
    // place of a device.
    EXPECT_EQ(add(logical, newChunkAt(1, MAX_LONG)).getPhysicalDevice(), nullptr);
    EXPECT_EQ(addChunk(logical, addLogicalDrive(1), 0, 1).getPhysicalDevice(), nullptr);
    // The address is right, but a chunk outside the tree has nowhere to search.
    EXPECT_EQ(Owned<Chunk>(newChunkAt(1, 3))->getPhysicalDevice(), nullptr);
}

TEST_F(Chunks, CopiesKeepTheExtentButNotTheAddress) {
    const Chunk source(
        nullptr, nullptr,
        parse(
            R"(<Chunk chunkID="5" startSector="5" numSectors="6" reserved="7" group="8" groupSize="2"/>)"));
    const Chunk copy(source);

    // Equality disregards the address: the copy has lost the chunkID and still matches.
    EXPECT_TRUE(copy == source);
    EXPECT_FALSE(copy == Chunk());
    EXPECT_EQ(documentOf(copy),
              R"(<Chunk typeName="Chunk" attachmentType="none" startSector="5" numSectors="6")"
              R"( reserved="7" group="8" groupSize="2" chunkType="1" chunkState="0" startBlock="5")"
              R"( numBlocks="6" groupNum="8"/>)"
              "\n");
}

TEST_F(Arrays, ListOnlyHardDrivesAsTheirMembers) {
    HardDrive& drive = addDrive(3);
    add(channel, new TapeDrive(&adapter, &channel, 4, "", "", "", "", ""));
    Array& array = add(adapter, new BasicArray(&adapter, 7, 100, 0));
    LogicalDrive& logical = add(array, new LogicalDrive(&adapter, 0));
    // Device 4 is a tape drive and 5 does not exist, so both are passed over, while the second
    // chunk on 3 lists its drive again.
    for (const std::uint32_t deviceID : {3, 4, 5, 3}) add(logical, newChunkAt(1, deviceID));
    const Chunk& onLogicalDrive = addChunk(logical, addLogicalDrive(1), 0, 1);

    std::vector<HardDrive*> drives{nullptr};
    array.getHardDrives(drives);

    // Unlike the logical drive's method of the same name, this one appends, so the null entry
    // stays in front.
    EXPECT_THAT(drives, ElementsAre(nullptr, &drive, &drive));
    // The array ID comes from the array above the chunk's consumer, not from its provider.
    EXPECT_EQ(onLogicalDrive.getArrayID(), 7u);
}

TEST_F(Arrays, CopyAndAssignmentEachTakeTheirShare) {
    // The size of -1 is stored unsigned in 64 bits and is written as 18446744073709551615.
    SpannedArray source(&adapter, 7, -1, 20);
    source.setStripeSize(5);

    EXPECT_EQ(
        documentOf(SpannedArray(source)),
        R"(<Array size="18446744073709551615" freeSpace="20" nestedLevel="2" stripeSize="0"/>)"
        "\n");
    // Copying as a plain Array keeps the stripe size of 5, which the SpannedArray copy above
    // resets to 0.
    EXPECT_EQ(Array(source).getStripeSize(), 5);
    EXPECT_EQ(Array(source).getAdapter(), &adapter);

    Array assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    // Assignment leaves the target's adapter alone, and equality does not compare it.
    EXPECT_EQ(assigned.getAdapter(), nullptr);
}

}  // namespace
