/*
 * Keeps track of a drive's free extents by cutting used ranges out of them. The biggest extent is
 * worked out again after each cut, so asking for it needs no search.
 */
#include "RaidModel/Interface/device/FreeSpaceVector.h"

#include <algorithm>

void FreeSpaceVector::SetNumSectors(std::uint64_t numSectors) {
    // The list is never empty: it starts with one extent, and used-up ones stay in it with a count
    // of 0.
    extents_.front().numSectors = numSectors;
    bigFree_.numSectors = numSectors;
}

void FreeSpaceVector::SubtractUsedSpace(std::uint64_t start, std::uint64_t count) {
    if (count == 0) return;

    const std::uint64_t usedEnd = endOfSectors(start, count);
    for (FreeSpace& extent : extents_) {
        const std::uint64_t end = endOfSectors(extent.startSector, extent.numSectors);
        if (start >= end || usedEnd <= extent.startSector) continue;

        // Taking 20 sectors at 40 from an extent of 0 to 100 leaves 40 sectors at 0 and a rest of
        // 40 at 60.
        const FreeSpace rest = usedEnd < end ? FreeSpace(usedEnd, end - usedEnd) : FreeSpace(0, 0);
        if (start <= extent.startSector) {
            extent = rest;
            continue;
        }
        extent.numSectors = start - extent.startSector;
        if (rest.numSectors != 0) {
            // This may move the list's storage, so the loop must not go on after it.
            extents_.push_back(rest);
            break;  // The range lay inside this extent, so it touches no other.
        }
    }

    const FreeSpace& biggest = *std::ranges::max_element(extents_, {}, &FreeSpace::numSectors);
    bigFree_ = biggest.numSectors != 0 ? biggest : FreeSpace(0, 0);
}

void FreeSpaceVector::FindAdequate(std::uint64_t& start, std::uint64_t& size) const {
    FreeSpace best = bigFree_;
    if (size != 0) {
        best = FreeSpace(0, kMaxSectors);
        for (const FreeSpace& extent : extents_) {
            if (extent.numSectors >= size && extent.numSectors < best.numSectors) best = extent;
        }
        // An extent that was never given a size is no answer either.
        if (best.numSectors == kMaxSectors) best.numSectors = 0;
    }
    start = best.startSector;
    size = best.numSectors;
}
