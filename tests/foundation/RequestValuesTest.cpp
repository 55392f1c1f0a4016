/*
 * Checks the value types that describe a request: chunks, logical drives and lists of sector
 * ranges. MAX_LONG marks an ID as unset, and a chunk names its drive either by logical ID or by
 * channel and device.
 */
#include <gmock/gmock.h>

#include "foundation/LogicalDriveSpec.h"
#include "foundation/SectorCollection.h"

namespace {

TEST(ChunkSpec, NamingTheDriveOneWayUnsetsTheOther) {
    ChunkSpec chunk(chunkspec{3, 1, 2, 0x80000000, 100, 0, EnumChunkType::Data});
    EXPECT_EQ(chunk.getStartBlock(), 0x80000000u);

    // Half a name is no name: with the device unset, the logical ID must stay. Only the complete
    // pair in the next call replaces it.
    chunk.setHardDriveID(1, MAX_LONG);
    EXPECT_EQ(chunk.getLogicalID(), 3u);
    chunk.setHardDriveID(1, 2);
    EXPECT_FALSE(isSet(chunk.getLogicalID()));

    chunk.setLogicalID(MAX_LONG);
    EXPECT_EQ(chunk.getDeviceID(), 2u);
    chunk.setLogicalID(3);
    EXPECT_FALSE(isSet(chunk.getChannelID()) || isSet(chunk.getDeviceID()));
}

TEST(LogicalDriveSpec, AResetLeavesNothingOfTheLastRequestButWhatItIsGiven) {
    LogicalDriveSpec spec(EnumRaidLevel::Raid1, EnumStripeSize::KiB64,
                          std::string(40, 'n').c_str());
    spec.addChunk(0, 1, 0, 100, 0, EnumChunkType::Data);
    spec.setWriteCacheMode(EnumLogicalDriveCacheMode::Off);
    spec.setInitMethod(EnumInitMethod::Normal);
    spec.setPriority(EnumPriorityLevel::High);

    // The name passed in is the spec's own, so it must survive the clearing. Its 40 letters were
    // cut to 31.
    spec.reset(EnumRaidLevel::Raid0, EnumStripeSize::KiB16, spec.getName());
    EXPECT_EQ(spec.getName(), std::string(31, 'n'));
    EXPECT_TRUE(spec.getChunks().empty());
    EXPECT_EQ(codeOf(spec.getWriteCacheMode()), 2);
    EXPECT_EQ(codeOf(spec.getInitMethod()), 0);
    EXPECT_EQ(codeOf(spec.getPriority()), 2);
}

TEST(SectorCollection, AnIndexPastTheEndGivesTheEmptyRange) {
    SectorCollection ranges;
    ranges.addSectorRange({1, 2, 3, 4});
    EXPECT_EQ(ranges.getSectorRange(0), SectorRange(1, 2, 3, 4));
    EXPECT_EQ(ranges.getSectorRange(1), SectorRange(0, 0, 0, 0));
}

}  // namespace
