#include "foundation/NumberText.h"

#include <algorithm>
#include <cstdlib>

std::int32_t parseInt32(const char* text, int base) {
    return std::clamp<long long>(std::strtoll(text, nullptr, base), INT32_MIN, INT32_MAX);
}

std::uint32_t parseUInt32(const char* text, int base) {
    constexpr long long kLargest = UINT32_MAX;
    const long long value = std::strtoll(text, nullptr, base);
    // Like strtoul(), let a negative number wrap round as long as its magnitude is in range.
    return static_cast<std::uint32_t>(value < -kLargest || value > kLargest ? kLargest : value);
}
