#pragma once

#include "foundation/ByteView.h"

/// An array, a vector or a span of writable bytes. Views are left to the copy constructor.
template <typename Bytes>
concept WritableBytes =
    std::convertible_to<Bytes&, std::span<std::uint8_t>> && !std::derived_from<Bytes, ByteView>;

/// A ByteView that also writes, for filling requests, records and control pages. Whatever would
/// land past the end is dropped: where that matters, ask holds() first.
class MutableByteView : public ByteView {
public:
    constexpr MutableByteView() = default;
    MutableByteView(void* data, std::size_t size) : ByteView(data, size) {}

    template <WritableBytes Bytes>
    MutableByteView(Bytes& bytes) : MutableByteView(std::data(bytes), std::size(bytes)) {}

    // The constructors take writable bytes only.
    std::uint8_t* data() const { return const_cast<std::uint8_t*>(ByteView::data()); }

    MutableByteView sub(std::size_t offset, std::size_t count = kRest) const {
        const ByteView part = ByteView::sub(offset, count);
        return {const_cast<std::uint8_t*>(part.data()), part.size()};
    }

    void setU8(std::size_t offset, std::uint8_t value) const {
        if (offset < size()) data()[offset] = value;
    }
    void setLe16(std::size_t offset, std::uint16_t value) const { setLittle(offset, 2, value); }
    void setLe32(std::size_t offset, std::uint32_t value) const { setLittle(offset, 4, value); }
    void setLe64(std::size_t offset, std::uint64_t value) const { setLittle(offset, 8, value); }
    void setBe16(std::size_t offset, std::uint16_t value) const { setBig(offset, 2, value); }
    void setBe24(std::size_t offset, std::uint32_t value) const { setBig(offset, 3, value); }
    void setBe32(std::size_t offset, std::uint32_t value) const { setBig(offset, 4, value); }
    void setBe64(std::size_t offset, std::uint64_t value) const { setBig(offset, 8, value); }

    /// Sets or clears the bits of `mask` in the byte at `offset`.
    void setFlag(std::size_t offset, std::uint8_t mask, bool on) const {
        setU8(offset, on ? u8(offset) | mask : u8(offset) & ~mask);
    }

    void setBytes(std::size_t offset, ByteView bytes) const {
        const MutableByteView field = sub(offset, bytes.size());
        if (!field.empty()) std::memmove(field.data(), bytes.data(), field.size());
    }

    /// Fills a field of `width` bytes with as much of `text` as fits, then with NULs.
    void setText(std::size_t offset, std::size_t width, std::string_view text) const {
        const MutableByteView field = sub(offset, width);
        ByteView(text.data(), text.size()).copyTo(field.data(), field.size());
    }

    void fill(std::uint8_t value) const { std::fill_n(data(), size(), value); }

private:
    void setLittle(std::size_t offset, std::size_t width, std::uint64_t value) const {
        const MutableByteView field = sub(offset);
        for (std::size_t i = 0; i < width; ++i, value >>= 8) field.setU8(i, value & 0xFF);
    }

    void setBig(std::size_t offset, std::size_t width, std::uint64_t value) const {
        const MutableByteView field = sub(offset);
        for (std::size_t i = width; i-- > 0; value >>= 8) field.setU8(i, value & 0xFF);
    }
};
