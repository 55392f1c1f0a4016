/*
 * Subtracts used extents from a thousand free sectors and checks what FreeSpaceVector still holds.
 * The space built this way goes either to a helper that empties a copy to list what is free, or to
 * one that asks for a single fit. An extent is a start and a count, so {150, 850} ends just before
 * sector 1000.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RaidModel/Interface/device/FreeSpaceVector.h"

namespace {

using Extent = std::pair<std::uint64_t, std::uint64_t>;
using Extents = std::vector<Extent>;

FreeSpaceVector thousandSectorsLess(const Extents& used) {
    FreeSpaceVector space;
    space.SetNumSectors(1000);
    for (const auto& [start, count] : used) space.SubtractUsedSpace(start, count);
    return space;
}

Extent find(const FreeSpaceVector& space, std::uint64_t size) {
    // FindAdequate overwrites both arguments, with zeros if nothing fits; starting at 77 shows
    // that start was really written.
    std::uint64_t start = 77;
    space.FindAdequate(start, size);
    return {start, size};
}

/// Takes the extents out one by one, biggest first.
Extents drain(FreeSpaceVector space) {
    Extents extents;
    // The limit of ten ends the loop even if a subtraction left the biggest extent in place.
    while (space.BigFreeNumSectors() != 0 && extents.size() < 10) {
        extents.emplace_back(space.BigFreeStartSector(), space.BigFreeNumSectors());
        space.SubtractUsedSpace(extents.back().first, extents.back().second);
    }
    return extents;
}

TEST(FreeSpaceVector, LeavesExactlyTheUnusedSectors) {
    const struct {
        const char* why;
        Extents used, left;
    } cases[] = {
        {"nothing used", {{500, 0}}, {{0, 1000}}},
        {"inside", {{100, 50}}, {{150, 850}, {0, 100}}},
        {"head and tail", {{0, 1}, {999, 1}}, {{1, 998}}},
        {"a whole extent", {{100, 50}, {0, 100}}, {{150, 850}}},
        {"from a gap into an extent", {{100, 50}, {140, 20}}, {{160, 840}, {0, 100}}},
        {"over three extents", {{100, 50}, {200, 50}, {90, 170}}, {{260, 740}, {0, 90}}},
        {"past the end", {{1000, 5}}, {{0, 1000}}},
        {"equal halves keep their order", {{400, 200}}, {{0, 400}, {600, 400}}},
        {"an end that would wrap", {{100, kMaxSectors - 50}}, {{0, 100}}},
        {"everything", {{0, kMaxSectors}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(drain(thousandSectorsLess(c.used)), c.left) << c.why;
}

TEST(FreeSpaceVector, FindsTheFirstOfTheSmallestExtentsThatFit) {
    // Leaves gaps of 100 at 0, 40 at 150 and 40 at 300, so a request for 40 ties and the lower
    // start wins.
    const FreeSpaceVector space = thousandSectorsLess({{100, 50}, {190, 110}, {340, 660}});

    EXPECT_EQ(find(space, 40), Extent(150, 40));
    EXPECT_EQ(find(space, 41), Extent(0, 100));
    EXPECT_EQ(find(space, 101), Extent(0, 0));
    // Size 0 asks for the biggest extent.
    EXPECT_EQ(find(space, 0), Extent(0, 100));
    EXPECT_EQ(find(FreeSpaceVector(), 1), Extent(0, 0));
}

}  // namespace
