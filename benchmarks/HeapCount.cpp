#include "benchmarks/HeapCount.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "benchmarks/SystemCalls.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace bench::heap {
namespace {

/// The counted blocks and their sizes, by address: open addressing with linear probing, in memory
/// of its own so that it never calls malloc() itself.
class Blocks {
public:
    static constexpr std::size_t kSlots = std::size_t{1} << 22;

    Blocks() {
        void* memory = mmap(nullptr, kSlots * sizeof(Slot), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::runtime_error("no memory for the table of blocks");
        slots_ = static_cast<Slot*>(memory);
    }
    ~Blocks() { munmap(slots_, kSlots * sizeof(Slot)); }

    void add(void* block, std::size_t size) {
        if (++count_ > kSlots / 2) throw std::length_error("too many live blocks to count");
        std::size_t slot = home(block);
        while (slots_[slot].block) slot = (slot + 1) % kSlots;
        slots_[slot] = {block, size};
    }

    /// Answers the size it was counted with, or 0.
    std::size_t remove(void* block) {
        std::size_t hole = home(block);
        while (slots_[hole].block != block) {
            if (!slots_[hole].block) return 0;
            hole = (hole + 1) % kSlots;
        }
        --count_;
        const std::size_t size = slots_[hole].size;
        slots_[hole] = {};
        // Moves back those further on that the hole would hide, so that no marker is needed.
        for (std::size_t next = (hole + 1) % kSlots; slots_[next].block;
             next = (next + 1) % kSlots) {
            const std::size_t wanted = home(slots_[next].block);
            const bool staysFound =
                hole <= next ? hole < wanted && wanted <= next : hole < wanted || wanted <= next;
            if (staysFound) continue;
            slots_[hole] = slots_[next];
            slots_[next] = {};
            hole = next;
        }
        return size;
    }

private:
    struct Slot {
        void* block = nullptr;
        std::size_t size = 0;  ///< at least 1, so that a block of 0 bytes is told from none
    };

    static std::size_t home(const void* block) {
        return (reinterpret_cast<std::uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15u >> 42;
    }

    Slot* slots_;
    std::size_t count_ = 0;
};

struct State {
    Blocks blocks;
    std::size_t live = 0;
    std::size_t peak = 0;
};

State* counting = nullptr;
std::atomic_flag busy = ATOMIC_FLAG_INIT;

class Held {
public:
    Held() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Held() { busy.clear(std::memory_order_release); }
};

/// Counts a block of `size` bytes if the library asked for it, or if it replaces one that was
/// counted.
void admit(void* block, std::size_t size, const void* caller, bool replacesCounted = false) {
    if (!block || !counting || !(replacesCounted || calls::isInLibrary(caller))) return;
    const Held held;
    counting->blocks.add(block, std::max<std::size_t>(size, 1));
    counting->live += size;
    counting->peak = std::max(counting->peak, counting->live);
}

/// Answers the size it was counted with, or 0.
std::size_t forget(void* block) {
    if (!block || !counting) return 0;
    const Held held;
    const std::size_t size = counting->blocks.remove(block);
    counting->live -= size;
    return size != 0;
}

}  // namespace

Count::Count() {
    if (counting) throw std::logic_error("a count runs already");
    calls::isInLibrary(nullptr);  // finds the library now, and not inside malloc()
    counting = new State;
}

Count::~Count() {
    State* state = counting;
    counting = nullptr;
    delete state;
}

std::size_t Count::live() const { return counting->live; }
std::size_t Count::peak() const { return counting->peak; }

}  // namespace bench::heap

// The program's definitions come before the C library's, for every library that it loads.

extern "C" void* malloc(std::size_t size) noexcept {
    void* block = __libc_malloc(size);
    bench::heap::admit(block, size, __builtin_return_address(0));
    return block;
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    void* block = __libc_calloc(count, size);
    bench::heap::admit(block, count * size, __builtin_return_address(0));
    return block;
}

extern "C" void* realloc(void* block, std::size_t size) noexcept {
    // Forgotten first, while its size is still the old one.
    const std::size_t counted = bench::heap::forget(block);
    void* moved = __libc_realloc(block, size);
    if (!moved && size != 0) {
        bench::heap::admit(block, counted, nullptr, counted != 0);
    } else {
        bench::heap::admit(moved, size, __builtin_return_address(0), counted != 0);
    }
    return moved;
}

extern "C" void free(void* block) noexcept {
    bench::heap::forget(block);
    __libc_free(block);
}
