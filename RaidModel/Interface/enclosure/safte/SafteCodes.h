#pragma once

// The status codes of SAF-TE. Others are carried through unchanged.

#include <cstdint>

enum class SafteFanStatus : std::uint32_t {
    Operational = 0x00,
    Malfunctioning = 0x01,
    NotInstalled = 0x02,
    Unknown = 0x80,
};

enum class SaftePowerSupplyStatus : std::uint32_t {
    OperationalOn = 0x00,
    OperationalOff = 0x01,
    MalfunctioningOn = 0x10,
    MalfunctioningOff = 0x11,
    NotPresent = 0x20,
    Present = 0x21,
    Unknown = 0x80,
};

enum class SafteDoorLockStatus : std::uint32_t { Locked = 0x00, Unlocked = 0x01, Unknown = 0x80 };

enum class SafteSpeakerStatus : std::uint32_t { Off = 0, On = 1 };
