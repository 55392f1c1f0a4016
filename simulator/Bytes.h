#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

/// Where a number lies in a page.
struct Field {
    std::size_t offset;
    std::size_t size;
    bool bigEndian = false;

    /// The same field of an entry that begins at `base`.
    constexpr Field at(std::size_t base) const { return {base + offset, size, bigEndian}; }
    constexpr std::size_t placeOf(std::size_t byte) const {
        return offset + (bigEndian ? size - 1 - byte : byte);
    }
};

constexpr Field u8(std::size_t offset) { return {offset, 1}; }
constexpr Field le16(std::size_t offset) { return {offset, 2}; }
constexpr Field le32(std::size_t offset) { return {offset, 4}; }
constexpr Field le64(std::size_t offset) { return {offset, 8}; }
constexpr Field be16(std::size_t offset) { return {offset, 2, true}; }
constexpr Field be24(std::size_t offset) { return {offset, 3, true}; }
constexpr Field be32(std::size_t offset) { return {offset, 4, true}; }
constexpr Field be64(std::size_t offset) { return {offset, 8, true}; }

// Reading past the end of a page gives zeros; writing there makes the page longer.

inline std::uint64_t get(const Bytes& page, Field field) {
    std::uint64_t value = 0;
    for (std::size_t byte = field.size; byte-- > 0;) {
        value = value << 8 | (field.placeOf(byte) < page.size() ? page[field.placeOf(byte)] : 0);
    }
    return value;
}

inline Bytes slice(const Bytes& page, std::size_t offset, std::size_t size) {
    Bytes part(size);
    if (offset < page.size()) {
        std::copy_n(&page[offset], std::min(size, page.size() - offset), part.begin());
    }
    return part;
}

inline void put(Bytes& page, Field field, std::uint64_t value) {
    page.resize(std::max(page.size(), field.offset + field.size));
    for (std::size_t byte = 0; byte < field.size; ++byte, value >>= 8) {
        page[field.placeOf(byte)] = static_cast<std::uint8_t>(value);
    }
}

inline void putBytes(Bytes& page, std::size_t offset, const Bytes& part) {
    page.resize(std::max(page.size(), offset + part.size()));
    std::ranges::copy(part, page.begin() + offset);
}

inline void append(Bytes& page, const Bytes& part) { putBytes(page, page.size(), part); }

/// A text as a field of `width` bytes: cut, or filled up.
inline Bytes padded(std::string_view text, std::size_t width, std::uint8_t fill = ' ') {
    Bytes field(text.begin(), text.end());
    field.resize(width, fill);
    return field;
}

}  // namespace sim
