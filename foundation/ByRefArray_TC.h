#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "foundation/DynamicBufferException.h"

/// Records held by value in one block that grows by a fixed step. Capacity and step are counted in
/// bytes. A failed allocation throws DynamicBufferException and leaves the records as they were.
template <typename T>
class ByRefArray_TC {
public:
    ByRefArray_TC(std::uint64_t capacity, std::uint64_t growBy) {
        SetGrowBy(growBy);
        AllocTo(capacity);
    }

    ByRefArray_TC(const ByRefArray_TC& other) : ByRefArray_TC(other.BytesUsed(), other.growBy_) {
        std::copy(other.begin(), other.end(), storage_.get());
        count_ = other.count_;
    }

    ByRefArray_TC& operator=(ByRefArray_TC other) {
        std::swap(capacity_, other.capacity_);
        std::swap(growBy_, other.growBy_);
        std::swap(count_, other.count_);
        std::swap(storage_, other.storage_);
        return *this;
    }

    /// The bytes that `records` records take.
    static constexpr std::uint64_t bytesOf(std::uint32_t records) { return records * kRecordSize; }

    /// Rounds the step up to whole records, at least one, and returns it.
    std::uint32_t SetGrowBy(std::uint64_t bytes) {
        growBy_ = roundUp(std::clamp(bytes, kRecordSize, kMaxCapacity), kRecordSize);
        return growBy_;
    }

    /// Resizes the block to whole steps, never cutting off a record, and returns the capacity.
    std::uint32_t AllocTo(std::uint64_t bytes) {
        if (!fits(bytes)) throw DynamicBufferException(DynamicBufferException::kAllocationFailed);
        const std::uint32_t target = roundUp(std::max<std::uint64_t>(bytes, BytesUsed()), growBy_);
        if (target == capacity_) return capacity_;

        if (count_ == 0) {
            storage_.reset();
            capacity_ = 0;
        }
        if (target != 0) moveTo(target);
        return capacity_;
    }

    std::uint32_t GrowBy(std::uint32_t bytes) { return AllocTo(std::uint64_t{capacity_} + bytes); }

    /// An index that names no record means the end. False when the block can grow no further.
    /// `record` is a copy, so that one of the array's own records survives the growth.
    bool Insert(std::int32_t index, T record) {
        if (BytesAvailable() < kRecordSize) {
            if (!fits(capacity_ + kRecordSize)) return false;
            GrowBy(kRecordSize);
        }
        T* const last = storage_.get() + count_;
        T* const slot = IsValid(index) ? storage_.get() + index : last;
        std::move_backward(slot, last, last + 1);
        *slot = std::move(record);
        ++count_;
        return true;
    }

    bool InsertBack(const T& record) { return Insert(count_, record); }

    /// `index` must be valid.
    T& operator[](std::int32_t index) { return storage_[index]; }
    const T& operator[](std::int32_t index) const { return storage_[index]; }

    const T* begin() const { return storage_.get(); }
    const T* end() const { return begin() + count_; }

    std::uint32_t NumEntries() const { return count_; }
    std::uint32_t BytesUsed() const { return bytesOf(count_); }
    std::uint32_t BytesAvailable() const { return capacity_ - BytesUsed(); }
    std::uint32_t BufferSize() const { return capacity_; }
    bool IsValid(std::int32_t index) const { return index >= 0 && std::cmp_less(index, count_); }

private:
    static constexpr std::uint64_t kRecordSize = sizeof(T);
    /// No object of a 32-bit process can be larger.
    static constexpr std::uint64_t kMaxCapacity = INT32_MAX / kRecordSize * kRecordSize;

    static std::uint64_t roundUp(std::uint64_t bytes, std::uint64_t unit) {
        return (bytes + unit - 1) / unit * unit;
    }

    bool fits(std::uint64_t bytes) const {
        return std::max<std::uint64_t>(bytes, BytesUsed()) <= kMaxCapacity / growBy_ * growBy_;
    }

    void moveTo(std::uint32_t capacity) {
        std::unique_ptr<T[]> block(new (std::nothrow) T[capacity / sizeof(T)]);
        if (!block) throw DynamicBufferException(DynamicBufferException::kAllocationFailed);
        std::move(storage_.get(), storage_.get() + count_, block.get());
        storage_ = std::move(block);
        capacity_ = capacity;
    }

    std::uint32_t capacity_ = 0;
    std::uint32_t growBy_ = 0;
    std::uint32_t count_ = 0;
    std::unique_ptr<T[]> storage_;
};
