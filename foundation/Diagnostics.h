#pragma once

#include <cstdint>

/// Switches diagnostic lines on standard error; see Diagnostic for its bits. It is 0 at load, and
/// only the host writes it.
extern "C" std::uint32_t universalDebugFlag;

/// The bits of universalDebugFlag.
enum class Diagnostic : std::uint32_t {
    Creation = 0x1,  ///< Each object that the controller build is about to make.
    Construction = 0x10,
    Destruction = 0x20,
    Queries = 0xF0,  ///< Each step of a tree query; any one of these bits will do.
    Requests = 0x100,
    Replies = 0x200,
    Transport = 0x400,  ///< Also writes "ioctl_buffer.log" and "mebravelk.log".
    Events = 0x2000,
};

inline bool isOn(Diagnostic bits) {
    return (universalDebugFlag & static_cast<std::uint32_t>(bits)) != 0;
}

/// printf() to standard error, if one of `bits` is on. Test isOn() first where the arguments are
/// costly to make.
[[gnu::format(printf, 2, 3)]] void diagnose(Diagnostic bits, const char* format, ...);
