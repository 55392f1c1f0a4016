#include <malloc.h>

#include <cstdint>
#include <new>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/HandedTexts.h"
#include "foundation/Heap.h"
#include "foundation/Property.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"

#if VELK_OWN_HEAP
namespace {

using ReleaseRoutine = void (*)(void*);

[[gnu::noinline]] ReleaseRoutine& routineOf(void* data) {
    return static_cast<ReleaseRoutine*>(data)[-1];
}

/// The word in front of the routine, where the heap marks a text that is handed out.
[[gnu::noinline]] std::uintptr_t& markOf(void* data) {
    return static_cast<std::uintptr_t*>(data)[-2];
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
    void* data = Property("key", "value").clone();
    ASSERT_EQ(routineOf(data), &dllSafeDeleteMebraVelk);
    void* const start = static_cast<std::byte*>(data) - alignof(std::max_align_t);
    const std::size_t size = malloc_usable_size(start);

    delete[] static_cast<char*>(data);
    operator delete[](nullptr);

    // The C heap hands out the block that it got back last.
    void* const again = std::malloc(size);
    EXPECT_EQ(again, start);
    std::free(again);
}

// Containers cannot survive a null from new: only the nothrow forms answer one.
TEST(Heap, WhenMemoryRunsOutNewThrowsAndTheNothrowFormsAnswerNull) {
    const struct {
        const char* why;
        std::size_t size;
        bool shortage;
    } cases[] = {
        {"the C heap is exhausted", 1, true},
        {"the size wraps with its header", 0xFFFFFFFC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        void* volatile single = nullptr;
        void* volatile array = nullptr;
        bool threw = false, arrayThrew = false;
        {
            const auto shortage = FailingAllocations::atLeast(c.shortage ? 0 : SIZE_MAX);
            single = operator new(c.size, std::nothrow);
            array = operator new[](c.size, std::nothrow);
            try {
                operator delete(operator new(c.size));
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            try {
                operator delete[](operator new[](c.size));
            } catch (const std::bad_alloc&) {
                arrayThrew = true;
            }
        }
        EXPECT_TRUE(single == nullptr);
        EXPECT_TRUE(array == nullptr);
        EXPECT_TRUE(threw);
        EXPECT_TRUE(arrayThrew);
    }
}

// A host that frees what the library never made must not make the library jump to the word in
// front of it, nor free it.
TEST(Heap, ADeleteOfAForeignBlockIsLoggedAndLeavesItAlone) {
    static int calls = 0;
    const ReleaseRoutine counting = [](void*) { ++calls; };
    struct alignas(std::max_align_t) Block {
        std::byte padding[alignof(std::max_align_t) - sizeof(ReleaseRoutine)];
        ReleaseRoutine routine;
        char data[16];
    };
    auto* foreign = new (std::malloc(sizeof(Block))) Block{{}, counting, "host"};
    char* volatile data = foreign->data;  // as a host would hand it over

    delete[] data;
    operator delete(data);

    EXPECT_EQ(calls, 0);
    EXPECT_STREQ(foreign->data, "host") << "the block is still the host's";
    EXPECT_THAT(readFile("/var/log/krerror.txt"),
                testing::HasSubstr("*** Bad Parameter: delete of a block that the library did "
                                   "not make"));
    std::free(foreign);
}

// Only the table says that a block is a handed-out text: a mark that a host forged in front of its
// block costs a lookup and forgets no text, and a text's freed block comes back without its mark.
TEST(Heap, AMarkInAHeaderIsOnlyAHint) {
    char* text = new char[40];
    ASSERT_TRUE(HandedTexts::admit(text));
    const std::size_t held = HandedTexts::count();
    const std::uintptr_t mix = markOf(text) ^ reinterpret_cast<std::uintptr_t>(text);
    ASSERT_NE(markOf(text), 0u);

    char* forged = new char[40];
    markOf(forged) = reinterpret_cast<std::uintptr_t>(forged) ^ mix;
    delete[] forged;
    EXPECT_EQ(HandedTexts::count(), held);

    delete[] text;
    EXPECT_EQ(HandedTexts::count(), held - 1);
    char* const again = new char[40];
    EXPECT_EQ(again, text) << "the C heap hands out the block that it got back last";
    EXPECT_EQ(markOf(again), 0u);
    delete[] again;
}

}  // namespace
#endif
