#pragma once

#include <cstdint>

/// A stretch of sectors of one logical drive. The first sector is held in two 32-bit halves.
class SectorRange {
public:
    SectorRange() = default;
    SectorRange(std::uint32_t logicalDrive, std::uint32_t startLow, std::uint32_t startHigh,
                std::uint32_t count)
        : logicalDrive_(logicalDrive), startLow_(startLow), startHigh_(startHigh), count_(count) {}

    bool operator==(const SectorRange&) const = default;

    std::uint32_t getLogicalDrive() const { return logicalDrive_; }
    std::uint32_t getStartLow() const { return startLow_; }
    std::uint32_t getStartHigh() const { return startHigh_; }
    std::uint32_t getCount() const { return count_; }

private:
    std::uint32_t logicalDrive_ = 0;
    std::uint32_t startLow_ = 0;
    std::uint32_t startHigh_ = 0;
    std::uint32_t count_ = 0;
};
