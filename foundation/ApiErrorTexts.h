#pragma once

#include <cstdint>

/// The text that details an API failure; null for an API return code that has none.
const char* apiErrorText(std::uint32_t code);
