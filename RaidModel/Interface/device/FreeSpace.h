#pragma once

#include <cstdint>
#include <limits>

inline constexpr std::uint64_t kMaxSectors = std::numeric_limits<std::uint64_t>::max();

/// The first sector after a run. It saturates: an end that wrapped would show used sectors as free.
constexpr std::uint64_t endOfSectors(std::uint64_t start, std::uint64_t count) {
    return count > kMaxSectors - start ? kMaxSectors : start + count;
}

/// One run of free sectors. A count of 0 marks an entry that has been used up.
struct FreeSpace {
    FreeSpace() = default;
    FreeSpace(std::uint64_t start, std::uint64_t count) : startSector(start), numSectors(count) {}

    std::uint64_t startSector = 0;
    std::uint64_t numSectors = kMaxSectors;
};
