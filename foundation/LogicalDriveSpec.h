#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ChunkSpec.h"
#include "foundation/FixedText.h"

/// The request to create a logical drive: its settings, and its chunks in member order.
class LogicalDriveSpec {
public:
    LogicalDriveSpec() = default;
    LogicalDriveSpec(EnumRaidLevel level, EnumStripeSize stripe, const char* name)
        : name_(name), raidLevel_(level), stripeSize_(stripe) {}

    void reset() { *this = LogicalDriveSpec(); }
    void reset(EnumRaidLevel level, EnumStripeSize stripe, const char* name) {
        *this = LogicalDriveSpec(level, stripe, name);
    }

    void addChunk(std::uint32_t channelID, std::uint32_t deviceID, std::uint64_t startBlock,
                  std::uint64_t numBlocks, std::uint32_t group, EnumChunkType type) {
        chunks_.emplace_back(channelID, deviceID, startBlock, numBlocks, group, type);
    }

    const char* getName() const { return name_.c_str(); }
    const std::vector<ChunkSpec>& getChunks() const { return chunks_; }
    EnumRaidLevel getRaidLevel() const { return raidLevel_; }
    EnumStripeSize getStripeSize() const { return stripeSize_; }
    EnumLogicalDriveCacheMode getReadCacheMode() const { return readCacheMode_; }
    EnumLogicalDriveCacheMode getWriteCacheMode() const { return writeCacheMode_; }
    EnumInitMethod getInitMethod() const { return initMethod_; }
    EnumPriorityLevel getPriority() const { return priority_; }

    /// Keeps the first 31 characters.
    void setName(const char* name) { name_ = name; }
    void setStripeSize(EnumStripeSize size) { stripeSize_ = size; }
    void setReadCacheMode(EnumLogicalDriveCacheMode mode) { readCacheMode_ = mode; }
    void setWriteCacheMode(EnumLogicalDriveCacheMode mode) { writeCacheMode_ = mode; }
    void setInitMethod(EnumInitMethod method) { initMethod_ = method; }
    void setPriority(EnumPriorityLevel priority) { priority_ = priority; }

private:
    ShortText name_;
    std::vector<ChunkSpec> chunks_;
    EnumRaidLevel raidLevel_ = EnumRaidLevel::Unset;
    EnumStripeSize stripeSize_ = EnumStripeSize::None;
    EnumLogicalDriveCacheMode readCacheMode_ = EnumLogicalDriveCacheMode::On;
    EnumLogicalDriveCacheMode writeCacheMode_ = EnumLogicalDriveCacheMode::On;
    EnumInitMethod initMethod_ = EnumInitMethod::None;
    EnumPriorityLevel priority_ = EnumPriorityLevel::Low;
};
