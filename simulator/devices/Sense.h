#pragma once

#include "simulator/Request.h"

/// Sense data, and the check conditions that devices and firmware answer with.
namespace sim::sense {

constexpr std::uint8_t kFixedFormat = 0x70, kDescriptorFormat = 0x72;
constexpr std::uint8_t kNoSense = 0, kNotReady = 2, kMediumError = 3, kIllegalRequest = 5;

Bytes fixed(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier = 0);

inline Reply notReady() { return checkCondition(kNotReady, 0x04); }
inline Reply writeError() { return checkCondition(kMediumError, 0x0C); }
inline Reply readError() { return checkCondition(kMediumError, 0x11); }
inline Reply unknownCommand() { return checkCondition(kIllegalRequest, 0x20); }
inline Reply outOfRange() { return checkCondition(kIllegalRequest, 0x21); }
inline Reply invalidCommandField() { return checkCondition(kIllegalRequest, 0x24); }
inline Reply invalidParameter() { return checkCondition(kIllegalRequest, 0x26); }
/// The target is not in a state to take the command.
inline Reply outOfSequence() { return checkCondition(kIllegalRequest, 0x2C); }

}  // namespace sim::sense
