#pragma once

#include <cstdint>
#include <vector>

#include "RaidModel/Interface/device/FreeSpace.h"

/// The free extents of a drive, in the order in which they were made. It starts as one extent of
/// the largest size, is given the drive's size, and shrinks as used ranges are subtracted.
class FreeSpaceVector {
public:
    /// Sizes the first extent. Meant for a fresh list: the other extents stay as they are.
    void SetNumSectors(std::uint64_t numSectors);

    void SubtractUsedSpace(std::uint64_t start, std::uint64_t count);

    /// Answers the smallest extent that holds `size` sectors, or 0 and 0 when none does. A `size`
    /// of 0 asks for the biggest extent. Of equal extents the older one wins.
    void FindAdequate(std::uint64_t& start, std::uint64_t& size) const;

    std::uint64_t BigFreeStartSector() const { return bigFree_.startSector; }
    std::uint64_t BigFreeNumSectors() const { return bigFree_.numSectors; }

private:
    std::vector<FreeSpace> extents_{FreeSpace()};
    FreeSpace bigFree_{0, 0};
};
