#include "foundation/LDPathUtils.h"

#include <cstdio>
#include <cstring>

std::optional<_LDTree> LDPathUtils::concat(const _LDTree& first, const _LDTree& second) {
    _LDTree joined = first;
    joined.append(second.elements());
    if (!second.isValid() || !joined.isValid()) return std::nullopt;
    return joined;
}

void LDPathUtils::printPath(const _LDTree& path) {
    for (const std::uint8_t element : path.elements()) std::fprintf(stderr, "%x", element);
    std::fputc('\n', stderr);
}

char* LDPathUtils::sPrintPath(const _LDTree& path, char* text, int length) {
    if (length <= 0) return text;
    std::memset(text, 0, length);

    int used = 0;
    for (const std::uint8_t element : path.elements()) {
        char piece[sizeof "ff"];
        const int digits = std::snprintf(piece, sizeof piece, "%x", element);
        if (used + digits + 1 >= length) continue;
        std::memcpy(text + used, piece, digits);
        used += digits;
    }
    return text;
}
