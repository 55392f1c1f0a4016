#pragma once

#include "simulator/Path.h"

namespace sim {

/// An entry of the firmware's event log. The enumerations name what the firmware raises by itself;
/// any other number will do too.
struct Event {
    enum Category : std::uint8_t { kUpdate = 1, kSpare = 2, kDevice = 3, kArray = 6 };
    enum Qualifier : std::uint8_t { kNonFatalDiskFail = 2, kFatalDiskFail = 3, kInformation = 7 };
    enum Code : std::uint8_t {
        kVerifyAborted = 0x01,
        kNowSingle = 0x02,
        kNowSpare = 0x03,
        kNowMember = 0x05,
        kNowConfiguredSingle = 0x07,
        kNowUnconfiguredSingle = 0x08,
        kRecreateAborted = 0x0E,
        kZeroDeviceAborted = 0x0F,
        kRecreateStarted = 0x10,
        kRecreateCompleted = 0x11,
        kRecreateFailed = 0x12,
        kVerifyStarted = 0x13,
        kVerifyCompleted = 0x14,
        kVerifyFailed = 0x15,
        kZeroDeviceStarted = 0x19,
        kZeroDeviceCompleted = 0x1A,
        kZeroDeviceFailed = 0x1B,
        kMovedMember = 0x25,
        kDeviceAdded = 0x26,
        kDeviceRemoved = 0x27,
        kRescanCompleted = 0x28,
        kReactivateCompleted = 0x31,
        kDeviceFailed = 0x82,
    };
    static constexpr std::uint8_t kGenerated = 0x80;

    Path path = kControllerPath;  ///< in full; the record leaves out the controller's elements
    std::uint8_t category = kUpdate;
    std::uint8_t code = kRescanCompleted;
    std::uint8_t qualifier = kInformation;
    std::uint8_t status = kGenerated;
    std::uint64_t lba = 0;
    bool descriptorFormat = false;

    /// The 88 bytes of the log entry.
    Bytes record() const;
};

}  // namespace sim
