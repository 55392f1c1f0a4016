#include "foundation/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kLastAscii = 0x7F;

bool isPadding(unsigned char c) { return c <= ' ' || c > kLastAscii; }

char printable(char c) { return c != ' ' && isPadding(c) ? '?' : c; }

void clearTrailingPadding(char* text, std::size_t length) {
    while (length > 0 && isPadding(text[length - 1])) text[--length] = '\0';
}

}  // namespace

void StringUtils::safeASCIICopy(void* destination, const void* source, int count) {
    auto* const to = static_cast<char*>(destination);
    const auto* const from = static_cast<const char*>(source);
    if (!to) return;
    if (!from || count <= 0) {
        *to = '\0';
        return;
    }

    const int length = strnlen(from, count);
    std::transform(from, from + length, to, printable);
    if (length < count) to[length] = '\0';
    clearTrailingPadding(to, length);
}

void StringUtils::trim_right(char* text) { clearTrailingPadding(text, std::strlen(text)); }

void StringUtils::trim_left(char* text) {
    char* const end = text + std::strlen(text);
    char* const first = std::find_if_not(text, end, isPadding);
    std::fill(std::shift_left(text, end, first - text), end, '\0');
}

void StringUtils::trim(char* text) {
    trim_right(text);
    trim_left(text);
}
