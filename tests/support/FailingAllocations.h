#pragma once

#include <cstddef>

#include <gtest/gtest.h>

/// The sanitizers' heap cannot be made to fail, so a test that needs it to starts with this.
#define SKIP_WITHOUT_OWN_HEAP() \
    if (!VELK_OWN_HEAP) GTEST_SKIP() << "needs the library's own heap"

/// Makes malloc(), and with it operator new, fail in this thread while it lives. That hits the
/// test's own strings and matchers too: keep only the call under test in its scope.
///
///     const auto shortage = FailingAllocations::atLeast(4096);
class FailingAllocations {
public:
    /// Every request for `size` bytes or more fails. operator new asks for a header on top.
    [[nodiscard]] static FailingAllocations atLeast(std::size_t size) { return {size, 1, false}; }

    /// Only the n-th request fails, counting from 1 those for `size` bytes or more.
    [[nodiscard]] static FailingAllocations nth(std::size_t n, std::size_t size = 0) {
        return {size, n, true};
    }

    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    ~FailingAllocations();

    /// Whether a request has failed yet.
    bool struck() const { return seen_ >= first_; }

    /// Counts a request, and says whether it fails.
    bool refuses(std::size_t size) const;

private:
    FailingAllocations(std::size_t size, std::size_t first, bool once);

    std::size_t size_;
    std::size_t first_;
    bool once_;
    mutable std::size_t seen_ = 0;
};

/// Makes the C heap in this thread, while it lives, give a block freed in its time to the next
/// request of the same size, the block freed last first, as the C heap's cache does for small
/// blocks only. A text that a host freed and hands back to its call then meets the call's new
/// text in its block, whatever its size. Frees at the end what it still holds. One at a time.
class ReusingHeap {
public:
    ReusingHeap();
    ~ReusingHeap();
    ReusingHeap(const ReusingHeap&) = delete;
    ReusingHeap& operator=(const ReusingHeap&) = delete;

    /// For malloc() and free().
    void* take(std::size_t size);
    void note(void* block, std::size_t size);
    bool keep(void* block);
};
