#include "transport/IoctlBuffer.h"

#include <sys/mman.h>

#include <array>
#include <atomic>

namespace {

// One page, which holds a header and the usual data area.
constexpr std::size_t kBlockSize = 4096;

void* mapLow(std::size_t size) {
    constexpr int kBelow4GiB = sizeof(void*) > sizeof(std::uint32_t) ? MAP_32BIT : 0;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | kBelow4GiB, -1, 0);
    if (memory == MAP_FAILED) return nullptr;

    // A kernel may ignore the flag, and a cut address would have the driver write somewhere else.
    const std::uint64_t last = std::uint64_t{reinterpret_cast<std::uintptr_t>(memory)} + size - 1;
    if (last <= UINT32_MAX) return memory;
    munmap(memory, size);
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
