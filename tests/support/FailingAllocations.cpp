#include "tests/support/FailingAllocations.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

thread_local const FailingAllocations* shortage = nullptr;
thread_local ReusingHeap* reusing = nullptr;

/// The size asked for each block that malloc() gave while a ReusingHeap lived, by its address;
/// linear probing, never erased.
struct Request {
    void* block;
    std::size_t size;
};
constexpr std::size_t kRequests = std::size_t{1} << 17;
Request requests[kRequests];
std::size_t requestCount = 0;

Request* findRequest(void* block) {
    auto slot = (reinterpret_cast<std::uintptr_t>(block) >> 4) % kRequests;
    while (requests[slot].block && requests[slot].block != block) slot = (slot + 1) % kRequests;
    return &requests[slot];
}

constexpr std::size_t kHeld = 4096;
Request held[kHeld];
std::size_t heldCount = 0;

}  // namespace

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* block);

FailingAllocations::FailingAllocations(std::size_t size, std::size_t first, bool once)
    : size_(size), first_(first), once_(once) {
    shortage = this;
}

FailingAllocations::~FailingAllocations() { shortage = nullptr; }

bool FailingAllocations::refuses(std::size_t size) const {
    if (size < size_) return false;
    ++seen_;
    return once_ ? seen_ == first_ : seen_ >= first_;
}

ReusingHeap::ReusingHeap() { reusing = this; }

ReusingHeap::~ReusingHeap() {
    reusing = nullptr;
    for (std::size_t i = 0; i < heldCount; ++i) __libc_free(held[i].block);
    heldCount = requestCount = 0;
    std::fill(std::begin(requests), std::end(requests), Request{});
}

void* ReusingHeap::take(std::size_t size) {
    for (std::size_t i = heldCount; i > 0; --i) {
        if (held[i - 1].size != size) continue;
        void* const block = held[i - 1].block;
        std::copy(held + i, held + heldCount, held + i - 1);
        --heldCount;
        return block;
    }
    return nullptr;
}

void ReusingHeap::note(void* block, std::size_t size) {
    if (!block || 2 * requestCount >= kRequests) return;
    Request* const request = findRequest(block);
    if (!request->block) ++requestCount;
    *request = {block, size};
}

bool ReusingHeap::keep(void* block) {
    Request* const request = findRequest(block);
    if (!request->block || heldCount == kHeld) return false;
    held[heldCount++] = *request;
    return true;
}

#if VELK_OWN_HEAP
// The program's definitions come before the C library's, for every library that it loads.
extern "C" void* malloc(std::size_t size) noexcept {
    if (shortage && shortage->refuses(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!reusing) return __libc_malloc(size);
    void* block = reusing->take(size);
    if (!block) block = __libc_malloc(size);
    reusing->note(block, size);
    return block;
}

extern "C" void free(void* block) noexcept {
    if (block && reusing && reusing->keep(block)) return;
    __libc_free(block);
}
#endif
