#pragma once

#include <cstddef>
#include <string_view>

/// A text held in `kSize` bytes, its NUL included. A longer one is cut, a null one is empty, and
/// storing one never allocates.
template <std::size_t kSize>
class FixedText {
public:
    constexpr FixedText() = default;
    FixedText(const char* text) : FixedText(std::string_view(text ? text : "")) {}
    FixedText(std::string_view text) { text.substr(0, text.find('\0')).copy(text_, kSize - 1); }

    bool operator==(const FixedText&) const = default;

    const char* c_str() const { return text_; }
    std::string_view view() const { return text_; }
    bool empty() const { return text_[0] == '\0'; }

private:
    char text_[kSize] = {};
};

/// The size of most names and version texts: 31 characters.
using ShortText = FixedText<32>;
