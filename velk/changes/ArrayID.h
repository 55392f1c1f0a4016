#pragma once

#include <cstdint>
#include <span>

/// The next number of the library's own generator, which is seeded afresh in every process. The
/// host's rand() is not disturbed.
std::uint32_t randomWord();

/// The first number drawn that is not `taken`, and is the mark neither of a drive without an array
/// nor of a global spare.
std::uint32_t newArrayID(std::span<const std::uint32_t> taken,
                         std::uint32_t (*draw)() = randomWord);
