#include "transport/IoctlBuffer.h"

#include <sys/mman.h>

#include <array>
#include <atomic>

namespace {

// One page, which holds a header and the usual data area.
constexpr std::size_t kBlockSize = 4096;

constexpr std::uint64_t k4GiB = std::uint64_t{UINT32_MAX} + 1;

/// Null unless the mapping lies wholly below 4 GiB: a cut address would have the driver write
/// somewhere else.
void* mapBelow4GiB(void* hint, std::size_t size, int flags) {
    void* memory =
        mmap(hint, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    if (std::uint64_t{reinterpret_cast<std::uintptr_t>(memory)} + size <= k4GiB) return memory;
    munmap(memory, size);
    return nullptr;
}

void* mapLow(std::size_t size) {
    if (sizeof(void*) == sizeof(std::uint32_t)) return mapBelow4GiB(nullptr, size, 0);
    if (void* memory = mapBelow4GiB(nullptr, size, MAP_32BIT)) return memory;

    // MAP_32BIT looks in the lowest 2 GiB only, which a host may hold: a Java VM puts its class
    // space and shared archive there. The next 2 GiB are as good, so ask for places one by one. A
    // kernel that does not know MAP_FIXED_NOREPLACE takes the address as a hint.
    constexpr std::uint64_t kStep = 16 << 20;
    for (std::uint64_t place = kStep; place + size <= k4GiB; place += kStep) {
        auto* hint = reinterpret_cast<void*>(static_cast<std::uintptr_t>(place));
        if (void* memory = mapBelow4GiB(hint, size, MAP_FIXED_NOREPLACE)) return memory;
    }
    return nullptr;
}

/// Blocks between two requests. Only a few requests are alive at a time, so a few slots will do.
class SpareBlocks {
public:
    ~SpareBlocks() {
        while (void* block = take()) munmap(block, kBlockSize);
    }

    void* take() {
        for (std::atomic<void*>& slot : slots_) {
            if (void* block = slot.exchange(nullptr)) return block;
        }
        return nullptr;
    }

    bool keep(void* block) {
        for (std::atomic<void*>& slot : slots_) {
            void* vacant = nullptr;
            if (slot.compare_exchange_strong(vacant, block)) return true;
        }
        return false;
    }

private:
    std::array<std::atomic<void*>, 16> slots_{};
};

constinit SpareBlocks spareBlocks;

}  // namespace

IoctlBuffer::IoctlBuffer(std::size_t size) {
    if (size == 0) return;
    if (void* block = size <= kBlockSize ? spareBlocks.take() : nullptr) {
        bytes_ = {block, size};
        bytes_.fill(0);
    } else {
        bytes_ = {mapLow(std::max(size, kBlockSize)), size};
    }
}

IoctlBuffer::~IoctlBuffer() {
    if (bytes_.empty()) return;
    if (bytes_.size() <= kBlockSize && spareBlocks.keep(bytes_.data())) return;
    munmap(bytes_.data(), std::max(bytes_.size(), kBlockSize));
}
