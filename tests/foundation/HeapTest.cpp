#include <malloc.h>

#include <cstdint>
#include <new>

#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "foundation/Property.h"
#include "tests/support/FailingAllocations.h"

#if VELK_OWN_HEAP
namespace {

using ReleaseRoutine = void (*)(void*);

[[gnu::noinline]] ReleaseRoutine& routineOf(void* data) {
    return static_cast<ReleaseRoutine*>(data)[-1];
}

TEST(Heap, EveryFormOfNewGivesAnAlignedBlockThatNamesItsReleaseRoutine) {
    void* const blocks[] =
        {operator new(0), operator new(0), operator new[](100), operator new(1, std::nothrow),
                                                                operator new[](1, std::nothrow)};
    EXPECT_NE(blocks[0], blocks[1]);
    for (void* data : blocks) {
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignof(std::max_align_t), 0u);
        EXPECT_EQ(routineOf(data), &dllSafeDeleteMebraVelk);
        operator delete(data);
    }
}

TEST(Heap, AHostArrayDeletesABlockThatTheLibraryMade) {
    static int releases = 0;
    void* data = Property("key", "value").clone();
    ASSERT_EQ(routineOf(data), &dllSafeDeleteMebraVelk);
    routineOf(data) = [](void* block) {
        ++releases;
        EXPECT_GT(malloc_usable_size(block), sizeof(Property));
        dllSafeDeleteMebraVelk(block);
    };

    delete[] static_cast<char*>(data);
    operator delete[](nullptr);

    EXPECT_EQ(releases, 1);
}

TEST(Heap, NewAnswersNullInsteadOfThrowing) {
    volatile std::size_t wrapsWithItsHeader = 0xFFFFFFFC;
    void* volatile huge = operator new[](wrapsWithItsHeader);
    void* volatile small = nullptr;
    {
        const auto shortage = FailingAllocations::atLeast(0);
        small = operator new(1);
    }
    EXPECT_TRUE(huge == nullptr);
    EXPECT_TRUE(small == nullptr);
}

}  // namespace
#endif
