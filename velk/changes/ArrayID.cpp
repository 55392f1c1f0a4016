/*
 * Draws array IDs from one generator per process, seeded on first use, and redraws until an ID is
 * free.
 */
#include "velk/changes/ArrayID.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "velk/device/VelkHardDrive.h"

namespace {

std::mt19937 seededGenerator() {
    // Early in a boot the kernel may have nothing to give; time and process still set runs apart.
    std::uint32_t entropy = 0;
    if (getrandom(&entropy, sizeof entropy, GRND_NONBLOCK) < 0) entropy = getpid();
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The cast keeps the low 32 bits of the clock, the part that changes fastest.
    std::seed_seq seeds{entropy, static_cast<std::uint32_t>(ticks)};
    return std::mt19937(seeds);
}

}  // namespace

std::uint32_t randomWord() {
    static std::mt19937 generator = seededGenerator();
    return generator();
}

std::uint32_t newArrayID(std::span<const std::uint32_t> taken, std::uint32_t (*draw)()) {
    // Ends only when draw gives a free number, so a caller's own draw must not just repeat taken
    // ones.
    for (;;) {
        const std::uint32_t id = draw();
        const bool isMark = id == VelkHardDrive::kNoArray || id == VelkHardDrive::kGlobalSpare;
        if (!isMark && std::ranges::find(taken, id) == taken.end()) return id;
    }
}
