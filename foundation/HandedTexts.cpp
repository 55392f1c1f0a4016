#include "foundation/HandedTexts.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#include "foundation/Heap.h"
#include "foundation/log/Log.h"

namespace {

/// A set of addresses, open addressing with linear probing. The table is at most half full, so a
/// lookup ends after a probe or two. It grows from the library's heap, and never shrinks: a host
/// holds few texts at a time.
class AddressSet {
public:
    /// False when the table is full and there is no memory for a larger one. Frees the old table
    /// only through `retired`, so that the caller can do so after it has let go of its lock: the
    /// heap's delete comes back here.
    bool insert(const void* address, const void**& retired) noexcept {
        if (2 * (count_ + kept_ + 1) > capacity_ && !grow(retired)) return false;
        std::size_t slot = find(address);
        if (slots_[slot] == nullptr) {
            slots_[slot] = address;
            ++count_;
        }
        return true;
    }

    bool erase(const void* address) noexcept {
        if (count_ == 0) return false;
        std::size_t hole = find(address);
        if (slots_[hole] == nullptr) return false;
        // Move back every entry after the hole whose home slot does not lie between them, so that
        // no lookup meets an empty slot before its entry.
        for (std::size_t next = advance(hole); slots_[next] != nullptr; next = advance(next)) {
            const std::size_t home = homeOf(slots_[next]);
            if (((next - home) & mask()) >= ((next - hole) & mask())) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = nullptr;
        --count_;
        return true;
    }

    std::size_t size() const noexcept { return count_; }

    /// Keeps room for one entry, or gives it up: an insert into kept room needs no memory.
    void keep() noexcept { ++kept_; }
    void unkeep() noexcept { kept_ -= kept_ > 0 ? 1 : 0; }

    /// Empties the set; the table is the caller's to free.
    const void** release() noexcept {
        capacity_ = count_ = kept_ = 0;
        return std::exchange(slots_, nullptr);
    }

private:
    static constexpr std::size_t kFirstCapacity = 64;
    // Blocks lie at least 16 bytes apart: their low bits say nothing.
    static constexpr int kAlignmentBits = 4;
    // 2^64 divided by the golden ratio: multiplying by it spreads neighbouring blocks over the
    // table, whose slot is then taken from the product's upper half.
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15u;
    static constexpr int kUpperHalf = 32;

    std::size_t mask() const { return capacity_ - 1; }
    std::size_t advance(std::size_t slot) const { return (slot + 1) & mask(); }

    std::size_t homeOf(const void* address) const {
        const std::uint64_t key = reinterpret_cast<std::uintptr_t>(address) >> kAlignmentBits;
        return static_cast<std::size_t>((key * kSpread) >> kUpperHalf) & mask();
    }

    std::size_t find(const void* address) const {
        std::size_t slot = homeOf(address);
        while (slots_[slot] != nullptr && slots_[slot] != address) slot = advance(slot);
        return slot;
    }

    bool grow(const void**& retired) noexcept {
        const std::size_t capacity = capacity_ == 0 ? kFirstCapacity : 2 * capacity_;
        const void** const slots = new (std::nothrow) const void*[capacity]();
        if (!slots) return false;
        retired = std::exchange(slots_, slots);
        const std::size_t oldCapacity = std::exchange(capacity_, capacity);
        count_ = 0;
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            if (retired[i] == nullptr) continue;
            slots_[find(retired[i])] = retired[i];
            ++count_;
        }
        return true;
    }

    const void** slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    std::size_t kept_ = 0;  ///< entries taken out by a claim, which may come back
};

// None is ever destroyed: blocks are freed until the process ends. The table goes at unloading.
constinit std::mutex lock;
constinit AddressSet texts;
constinit std::atomic<std::size_t> noted{0};

// Without the library's heap there is no header to mark, and no delete that asks.
void mark([[maybe_unused]] const void* text, [[maybe_unused]] bool handedOut) noexcept {
#if VELK_OWN_HEAP
    markHandedOut(const_cast<void*>(text), handedOut);
#endif
}

/// Under the lock.
bool erase(const void* text) noexcept {
    if (!texts.erase(text)) return false;
    mark(text, false);
    noted.store(texts.size(), std::memory_order_relaxed);
    return true;
}

/// Under the lock. The table, at most half full, is grown first; the old one is the caller's to
/// free after it has let go of the lock, since the heap's delete comes back here.
bool insert(const void* text, const void**& retired) noexcept {
    if (!texts.insert(text, retired)) return false;
    mark(text, true);
    noted.store(texts.size(), std::memory_order_relaxed);
    return true;
}

void noteLeftAlone(const char* text, const char* caller) noexcept {
    MebraErrorPrintf(EnumMebraLibType::None, __FILE__, __LINE__,
                     "*** Bad Parameter: %s, text=%p is no text that the library handed out "
                     "and has not freed; left alone ***",
                     caller, static_cast<const void*>(text));
}

}  // namespace

bool HandedTexts::admit(const char* text) noexcept {
    const void** retired = nullptr;
    bool admitted;
    {
        const std::lock_guard locked(lock);
        admitted = insert(text, retired);
    }
    delete[] retired;
    return admitted;
}

void HandedTexts::release(char* text, const char* caller) noexcept {
    if (!text) return;
    bool erased;
    {
        const std::lock_guard locked(lock);
        erased = erase(text);
    }
    if (!erased) return noteLeftAlone(text, caller);
    delete[] text;
}

void HandedTexts::forget(const void* block) noexcept {
    const std::lock_guard locked(lock);
    erase(block);
}

std::size_t HandedTexts::count() noexcept { return noted.load(std::memory_order_relaxed); }

void HandedTexts::forgetAll() noexcept {
    const void** table;
    {
        const std::lock_guard locked(lock);
        table = texts.release();
        noted.store(0, std::memory_order_relaxed);
    }
    delete[] table;
}

bool HandedTexts::claim(const char* text, const char* caller) noexcept {
    if (!text) return false;
    bool erased;
    {
        const std::lock_guard locked(lock);
        erased = erase(text);
        if (erased) texts.keep();
    }
    if (!erased) noteLeftAlone(text, caller);
    return erased;
}

void HandedTexts::restore(const char* text) noexcept {
    const void** retired = nullptr;
    {
        const std::lock_guard locked(lock);
        texts.unkeep();
        insert(text, retired);  // into the room kept, which needs no memory
    }
    delete[] retired;
}

void HandedTexts::discard(char* text) noexcept {
    {
        const std::lock_guard locked(lock);
        texts.unkeep();
    }
    delete[] text;
}
