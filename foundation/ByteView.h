#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

/// The bounded view through which all bytes from a device, the firmware or a file are read.
/// Whatever lies past the end reads as 0, so no count or offset in the data can lead outside it.
/// Does not own its bytes.
class ByteView {
public:
    static constexpr std::size_t kRest = SIZE_MAX;

    constexpr ByteView() = default;
    ByteView(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}

    /// Views an array, a vector or a span of bytes.
    template <std::convertible_to<std::span<const std::uint8_t>> Bytes>
    ByteView(const Bytes& bytes) : ByteView(std::data(bytes), std::size(bytes)) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

    /// Whether all `count` bytes from `offset` on are there.
    bool holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    /// Those of the `count` bytes from `offset` on that are there.
    ByteView sub(std::size_t offset, std::size_t count = kRest) const {
        if (offset >= size_) return {};
        return {data_ + offset, std::min(count, size_ - offset)};
    }

    std::uint8_t u8(std::size_t offset) const { return offset < size_ ? data_[offset] : 0; }
    std::uint16_t le16(std::size_t offset) const { return little<std::uint16_t>(offset); }
    std::uint32_t le32(std::size_t offset) const { return little<std::uint32_t>(offset); }
    std::uint64_t le64(std::size_t offset) const { return little<std::uint64_t>(offset); }
    std::uint16_t be16(std::size_t offset) const { return big<std::uint16_t>(offset); }
    std::uint32_t be24(std::size_t offset) const { return big<std::uint32_t, 3>(offset); }
    std::uint32_t be32(std::size_t offset) const { return big<std::uint32_t>(offset); }
    std::uint64_t be64(std::size_t offset) const { return big<std::uint64_t>(offset); }

    /// Whether any bit of `mask` is set in the byte at `offset`.
    bool flag(std::size_t offset, std::uint8_t mask) const { return (u8(offset) & mask) != 0; }

    /// The text in a field of `width` bytes, up to its first NUL. Not terminated.
    std::string_view text(std::size_t offset, std::size_t width) const {
        const ByteView field = sub(offset, width);
        const std::string_view all(reinterpret_cast<const char*>(field.data_), field.size_);
        return all.substr(0, all.find('\0'));
    }

    /// Fills all `count` bytes of `target` from the start of the view.
    void copyTo(void* target, std::size_t count) const {
        auto* bytes = static_cast<std::uint8_t*>(target);
        const std::size_t present = std::min(count, size_);
        std::fill_n(std::copy_n(data_, present, bytes), count - present, 0);
    }

private:
    template <typename Number>
    Number little(std::size_t offset) const {
        const ByteView field = sub(offset);
        Number value = 0;
        for (std::size_t i = sizeof(Number); i-- > 0;) value = value << 8 | field.u8(i);
        return value;
    }

    template <typename Number, std::size_t kWidth = sizeof(Number)>
    Number big(std::size_t offset) const {
        const ByteView field = sub(offset);
        Number value = 0;
        for (std::size_t i = 0; i < kWidth; ++i) value = value << 8 | field.u8(i);
        return value;
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};
