#include "foundation/Heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "foundation/HandedTexts.h"
#include "foundation/log/Log.h"

namespace {

using ReleaseRoutine = void (*)(void*);
using Mark = std::uintptr_t;

// The header is padded in front, so that the data stay aligned as malloc() aligns them. The mark
// lies in the padding, just in front of the routine.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);
constexpr std::size_t kPadding = kHeaderSize - sizeof(ReleaseRoutine);
constexpr std::size_t kMarkOffset = kPadding - sizeof(Mark);
constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max() - kHeaderSize;
static_assert(kPadding >= sizeof(Mark));

// A handed-out text's mark is its own address, mixed: a word that a host copied from another
// block, or that a freed block left behind, does not pass for it.
constexpr Mark kHandedOutMix = static_cast<Mark>(0x9E3779B97F4A7C15u);
constexpr Mark kUnmarked = 0;

Mark& markOf(void* data) {
    return *std::launder(
        reinterpret_cast<Mark*>(static_cast<std::byte*>(data) - kHeaderSize + kMarkOffset));
}

Mark handedOutMark(const void* data) { return reinterpret_cast<Mark>(data) ^ kHandedOutMix; }

void* allocate(std::size_t size) noexcept {
    if (size > kMaxSize) return nullptr;
    auto* start = static_cast<std::byte*>(std::malloc(kHeaderSize + size));
    if (!start) return nullptr;
    ::new (start + kMarkOffset) Mark(kUnmarked);
    ::new (start + kPadding) ReleaseRoutine(dllSafeDeleteMebraVelk);
    return start + kHeaderSize;
}

void* allocateOrThrow(std::size_t size) {
    if (void* data = allocate(size)) return data;
    throw std::bad_alloc();
}

// Any other word in the header is a host's mistake, or a block of another heap: calling it would
// jump to wherever it points, and freeing the block would corrupt that heap. Losing the block is
// the lesser harm.
void release(void* data) noexcept {
    if (!data) return;
    const ReleaseRoutine routine = static_cast<ReleaseRoutine*>(data)[-1];
    if (routine != dllSafeDeleteMebraVelk) {
        MebraErrorPrintf(EnumMebraLibType::None, __FILE__, __LINE__,
                         "*** Bad Parameter: delete of a block that the library did not make, "
                         "data=%p, header=%p ***",
                         data, reinterpret_cast<void*>(routine));
        return;
    }
    if (markOf(data) == handedOutMark(data)) HandedTexts::forget(data);
    routine(static_cast<std::byte*>(data) - kHeaderSize);
}

}  // namespace

void dllSafeDeleteMebraVelk(void* block) noexcept { std::free(block); }

void markHandedOut(void* data, bool handedOut) noexcept {
    markOf(data) = handedOut ? handedOutMark(data) : kUnmarked;
}

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* data) noexcept { release(data); }
void operator delete[](void* data) noexcept { release(data); }
void operator delete(void* data, std::size_t) noexcept { release(data); }
void operator delete[](void* data, std::size_t) noexcept { release(data); }
void operator delete(void* data, const std::nothrow_t&) noexcept { release(data); }
void operator delete[](void* data, const std::nothrow_t&) noexcept { release(data); }
