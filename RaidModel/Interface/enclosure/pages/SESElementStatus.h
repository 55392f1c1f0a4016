#pragma once

#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/enclosure/pages/SESCodes.h"

/// The four status bytes of one element. What the last three mean depends on the element's type.
class SESElementStatus {
public:
    static constexpr std::size_t kSize = 4;

    /// `word` has status byte 0 in its low bits.
    constexpr explicit SESElementStatus(std::uint32_t word) : word_(word) {}

    std::uint32_t word() const { return word_; }
    std::uint8_t byte(std::size_t index) const { return word_ >> (8 * index) & 0xFF; }

    SESStatusCode code() const { return static_cast<SESStatusCode>(byte(0) & kCode); }
    bool isDisabled() const { return byte(0) & kDisabled; }

    // Device slots
    std::uint8_t slotAddress() const { return byte(1); }

    // Power supplies
    bool isOff() const { return byte(3) & kOff; }

    // Temperature sensors. A reading of 0 means that there is none.
    std::uint8_t temperatureReading() const { return byte(2); }
    std::int32_t degreesCelsius() const { return temperatureReading() - kReadingAtZero; }
    bool isPastThreshold() const { return byte(3) & kThresholds; }

    // Door locks
    bool isUnlocked() const { return byte(3) & kUnlocked; }

    // Audible alarms
    bool isMuted() const { return byte(3) & kMuted; }
    bool isSounding() const { return byte(3) & kTones; }

private:
    static constexpr std::uint8_t kCode = 0x0F, kDisabled = 0x20, kOff = 0x10, kThresholds = 0x0F,
                                  kUnlocked = 0x01, kMuted = 0x40, kTones = 0x0F;
    static constexpr std::int32_t kReadingAtZero = 20;

    std::uint32_t word_;
};

static_assert(sizeof(SESElementStatus) == SESElementStatus::kSize);

using QRVX_SES_DEVICE_STATUS = SESElementStatus;
using QRVX_SES_POWER_SUPPLY_STATUS = SESElementStatus;
using QRVX_SES_FAN_STATUS = SESElementStatus;
using QRVX_SES_TEMPERATURE_STATUS = SESElementStatus;
using QRVX_SES_DOOR_LOCK_STATUS = SESElementStatus;
using QRVX_SES_SPEAKER_STATUS = SESElementStatus;
