#pragma once

#include <cstdint>

#include "foundation/Enums.h"

/// A ChunkSpec as a plain record, with 32-bit block numbers.
struct chunkspec {
    std::uint32_t logicalDriveID;
    std::uint32_t channelID;
    std::uint32_t deviceID;
    std::uint32_t startBlock;
    std::uint32_t numBlocks;
    std::uint32_t group;
    EnumChunkType type;
};

/// The blocks that a request asks for on one hard drive or one logical drive.
class ChunkSpec {
public:
    ChunkSpec() = default;
    ChunkSpec(std::uint32_t channelID, std::uint32_t deviceID, std::uint64_t startBlock,
              std::uint64_t numBlocks, std::uint32_t group, EnumChunkType type)
        : channelID_(channelID),
          deviceID_(deviceID),
          startBlock_(startBlock),
          numBlocks_(numBlocks),
          group_(group),
          type_(type) {}
    explicit ChunkSpec(const chunkspec& c)
        : ChunkSpec(c.channelID, c.deviceID, c.startBlock, c.numBlocks, c.group, c.type) {
        logicalDriveID_ = c.logicalDriveID;
    }

    void reset() { *this = ChunkSpec(); }

    // Naming the drive in one way unsets the other.
    void setLogicalID(std::uint32_t id) {
        logicalDriveID_ = id;
        if (isSet(id)) channelID_ = deviceID_ = MAX_LONG;
    }
    void setHardDriveID(std::uint32_t channelID, std::uint32_t deviceID) {
        channelID_ = channelID;
        deviceID_ = deviceID;
        if (isSet(channelID) && isSet(deviceID)) logicalDriveID_ = MAX_LONG;
    }

    std::uint32_t getLogicalID() const { return logicalDriveID_; }
    std::uint32_t getChannelID() const { return channelID_; }
    std::uint32_t getDeviceID() const { return deviceID_; }
    std::uint64_t getStartBlock() const { return startBlock_; }
    std::uint64_t getNumBlocks() const { return numBlocks_; }
    std::uint32_t getGroup() const { return group_; }
    EnumChunkType getType() const { return type_; }

private:
    std::uint32_t logicalDriveID_ = MAX_LONG;
    std::uint32_t channelID_ = MAX_LONG;
    std::uint32_t deviceID_ = MAX_LONG;
    std::uint64_t startBlock_ = 0;
    std::uint64_t numBlocks_ = 0;
    std::uint32_t group_ = 0;
    EnumChunkType type_ = EnumChunkType::Data;
};
