#include <sys/mman.h>

#include <vector>

#include <gtest/gtest.h>

#include "transport/IoctlBuffer.h"

namespace {

/// Takes every place that MAP_32BIT can give, as a host's own mappings may, while it lives.
class LowestTwoGiBTaken {
public:
    LowestTwoGiBTaken() {
        constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT;
        // So that the list's own growth, which the sanitizers' heap may map, frees no place.
        held_.reserve(1 << 16);
        for (std::size_t size = 64 << 20; size >= 4096; size /= 2) {
            for (;;) {
                void* place = mmap(nullptr, size, PROT_NONE, kFlags, -1, 0);
                if (place == MAP_FAILED) break;
                held_.push_back({place, size});
            }
        }
    }
    ~LowestTwoGiBTaken() {
        for (const auto& [place, size] : held_) munmap(place, size);
    }
    LowestTwoGiBTaken(const LowestTwoGiBTaken&) = delete;
    LowestTwoGiBTaken& operator=(const LowestTwoGiBTaken&) = delete;

private:
    std::vector<std::pair<void*, std::size_t>> held_;
};

bool liesBelow4GiB(MutableByteView bytes) {
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data()) + bytes.size();
    return std::uint64_t{end} <= std::uint64_t{UINT32_MAX} + 1;
}

// A Java VM keeps its class space in the lowest 2 GiB, and a request that found no memory there
// would leave the controller unreachable.
TEST(IoctlBuffer, FindsRoomBelow4GiBWhenTheLowestTwoAreTaken) {
    if (sizeof(void*) == 4) GTEST_SKIP() << "every address lies below 4 GiB";
    // The sanitizers' heap may give a place back meanwhile, which only makes the test easier.
    const LowestTwoGiBTaken taken;

    // Larger than the blocks that are kept for reuse, so that this one is mapped anew.
    const IoctlBuffer buffer(3 * 4096);
    ASSERT_EQ(buffer.bytes().size(), 3u * 4096);
    EXPECT_TRUE(liesBelow4GiB(buffer.bytes()));
    EXPECT_EQ(buffer.bytes().data()[3 * 4096 - 1], 0);
}

}  // namespace
