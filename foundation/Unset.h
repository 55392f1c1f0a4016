#pragma once

#include <cstdint>

/// What a 32-bit ID, count or code holds while it is not set. Every other value, 0 too, is set.
inline constexpr std::int32_t MAX_LONG = 0x7FFFFFFF;

/// The same for 64-bit values.
inline constexpr std::int64_t MAX_I64 = 0x7FFFFFFFFFFFFFFF;

constexpr bool isSet(std::uint32_t id) { return id != MAX_LONG; }
constexpr bool isSet(std::uint64_t id) { return id != MAX_I64; }
