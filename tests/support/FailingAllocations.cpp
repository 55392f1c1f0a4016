#include "tests/support/FailingAllocations.h"

#include <cerrno>
#include <cstdlib>

namespace {

thread_local const FailingAllocations* shortage = nullptr;

}  // namespace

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

#if VELK_OWN_HEAP
extern "C" void* __libc_malloc(std::size_t size);

// The program's definition comes before the C library's, for every library that it loads.
extern "C" void* malloc(std::size_t size) noexcept {
    if (!shortage || !shortage->refuses(size)) return __libc_malloc(size);
    errno = ENOMEM;
    return nullptr;
}
#endif
