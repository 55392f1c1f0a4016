#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "foundation/FixedText.h"

/// A SAS address or an enclosure's logical identifier as 16 hexadecimal digits.
using SESIdentifier = FixedText<17>;

inline SESIdentifier identifierText(std::uint64_t identifier) {
    char digits[sizeof(SESIdentifier)];
    std::snprintf(digits, sizeof digits, "%016" PRIX64, identifier);
    return digits;
}
