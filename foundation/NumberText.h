#pragma once

#include <cstdint>

inline constexpr int kDecimalBase = 10, kHexadecimalBase = 16;

/// strtol() and strtoul() as a 32-bit process has them, on both word sizes: a number out of range
/// saturates at 32 bits.
std::int32_t parseInt32(const char* text, int base = kDecimalBase);
std::uint32_t parseUInt32(const char* text, int base = kDecimalBase);
