#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "foundation/MutableByteView.h"

/// An owned array of bytes, copied deeply. New bytes are 0. A size of 0, or one above INT32_MAX,
/// leaves the buffer empty. When memory runs out it throws std::bad_alloc, as a container does, and
/// keeps what it held: half a request or half a document must not go on as if whole.
class Buffer {
public:
    Buffer() = default;
    explicit Buffer(std::uint32_t size) { Alloc(size, false); }
    /// Empty when `bytes` is null.
    Buffer(std::uint32_t size, const std::uint8_t* bytes) { assign({bytes, size}); }
    explicit Buffer(ByteView bytes) { assign(bytes); }
    Buffer(const Buffer& other) { assign(other.view()); }
    Buffer(Buffer&& other) noexcept;
    ~Buffer();

    /// Keeps its storage when the sizes are the same.
    Buffer& operator=(const Buffer& other);
    Buffer& operator=(Buffer&& other) noexcept;

    bool operator==(const Buffer& other) const;

    /// Moves to new storage of `size` bytes and returns it, null for a size it refuses. With
    /// `keep`, as many of the old bytes as fit come along.
    std::uint8_t* Alloc(std::uint32_t size, bool keep);
    /// Sets every byte to 0.
    void Clear() { mutableView().fill(0); }

    ByteView view() const { return {CPtr(), size_}; }
    MutableByteView mutableView() { return {Ptr(), size_}; }

    /// 0 past the end.
    std::uint8_t getByte(std::uint32_t index) const { return view().u8(index); }
    /// `index` must be below the size.
    std::uint8_t& operator[](std::uint32_t index) { return data_[index]; }

    std::uint8_t* Ptr() { return data_.get(); }
    std::uint8_t* getAddr() { return Ptr(); }
    const std::uint8_t* CPtr() const { return data_.get(); }
    std::uint32_t Size() const { return size_; }
    std::uint32_t getSize() const { return size_; }
    bool empty() const { return size_ == 0; }

    /// Touches the first and the last of `size` bytes, so that a bad area faults here and not in
    /// the middle of a request.
    static bool isValidBuffer(std::uint32_t size, const std::uint8_t* bytes);

    /// Dumps the bytes as little-endian 32-bit words. A null stream means standard output.
    void Print(FILE* stream) const;

private:
    void assign(ByteView bytes);

    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
};
