#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "foundation/MutableByteView.h"

/// The path by which the firmware names a controller, a device or a logical drive: one byte for
/// each level, from the top.
///
/// It keeps all 52 bytes as they came, and all 52 take part in a comparison. The count is therefore
/// whatever the firmware or a file said: walk elements(), and ask isValid() before acting on a
/// path.
class _LDTree {
public:
    static constexpr std::size_t kSize = 52;
    static constexpr std::size_t kMaxElements = 48;

    _LDTree() = default;
    _LDTree(std::initializer_list<std::uint8_t> elements) { append(elements); }

    /// The path stored at the start of `bytes`.
    static _LDTree read(ByteView bytes) {
        _LDTree path;
        bytes.copyTo(path.bytes_.data(), kSize);
        return path;
    }

    /// The stored form, for MutableByteView::setBytes().
    ByteView bytes() const { return bytes_; }

    bool operator==(const _LDTree&) const = default;

    std::uint16_t count() const { return bytes().le16(kCount); }
    bool empty() const { return count() == 0; }
    /// Whether the path holds as many elements as it claims.
    bool isValid() const { return count() <= kMaxElements; }

    /// Never more than kMaxElements.
    ByteView elements() const { return bytes().sub(kElements, count()); }
    /// 0 past the count.
    std::uint8_t element(std::size_t level) const { return elements().u8(level); }

    /// If `more` does not fit, the path is no longer valid: it never passes for a shorter one.
    void append(ByteView more) {
        const MutableByteView stored(bytes_);
        const std::size_t held = count();
        stored.setBytes(kElements + held, more);
        stored.setLe16(kCount, std::min<std::size_t>(held + more.size(), UINT16_MAX));
    }

private:
    static constexpr std::size_t kCount = 0, kElements = 4;

    std::array<std::uint8_t, kSize> bytes_{};
};

static_assert(sizeof(_LDTree) == _LDTree::kSize);
