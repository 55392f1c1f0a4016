#pragma once

#include <cstdint>

/// strtol() and strtoul() as a 32-bit process has them, on both word sizes: a number out of range
/// saturates at 32 bits.
std::int32_t parseInt32(const char* text, int base = 10);
std::uint32_t parseUInt32(const char* text, int base = 10);
