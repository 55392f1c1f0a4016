#pragma once

// The codes in a firmware event record. The firmware may send others.

#include <cstdint>
#include <string_view>

enum class EventStatus : std::uint8_t {
    CheckCondition = 2,  ///< A device reported it, and the sense data are the device's.
    Generated = 0x80,    ///< The firmware made it, and the sense data hold a category and a code.
};

enum class EventQualifier : std::uint8_t {
    SetRecoveredError = 0,
    SetHardError = 1,
    SetNonFatalDiskFail = 2,
    SetFatalDiskFail = 3,
    SetFatalBlockFailure = 4,
    SetNonFatalBlockFailure = 5,
    SetFatalArrayFail = 6,
    SetInformationEvent = 7,
    SetErrorLog = 8,
    SetNonFatalDiskMissing = 9,
    SetUserFailedDisk = 10,
};

/// The sense key of a generated event.
enum class EventCategory : std::uint8_t {
    MgtUpdate = 1,
    SpareMgt = 2,
    DeviceEvent = 3,
    InvalidIoctl = 4,
    DeviceMgt = 5,
    ArrayEvent = 6,
    CodeMgt = 7,
    BatteryMgt = 8,
    SpareEvent = 9,
    CacheMgtUpdate = 10,
    ConfigEvent = 11,
    SasEvent = 12,
};

/// The additional sense code of a generated event.
enum class EventCode : std::uint8_t {
    UpgradeSuccess = 0x00,
    VerifyAborted = 0x01,
    NowSingle = 0x02,
    NowSpare = 0x03,
    FailedMove = 0x04,
    NowMember = 0x05,
    SpareUnfit = 0x06,
    NowConfiguredSingle = 0x07,
    NowUnconfiguredSingle = 0x08,
    Failed = 0x09,
    ActionAt = 0x0A,
    ActionFailedAt = 0x0B,
    DataUnderrunOverrun = 0x0C,
    InvalidTarget = 0x0D,
    RecreateAborted = 0x0E,
    ZeroDeviceAborted = 0x0F,
    RecreateStarted = 0x10,
    RecreateCompleted = 0x11,
    RecreateFailed = 0x12,
    VerifyStarted = 0x13,
    VerifyCompleted = 0x14,
    VerifyFailed = 0x15,
    VerifyFailedAt = 0x16,
    VerifyFixedAt = 0x17,
    VerifyFixFailedAt = 0x18,
    ZeroDeviceStarted = 0x19,
    ZeroDeviceCompleted = 0x1A,
    ZeroDeviceFailed = 0x1B,
    FormatStarted = 0x1C,
    FormatCompleted = 0x1D,
    FormatFailed = 0x1E,
    WriteCompleted = 0x1F,
    StateDirty = 0x20,
    UpgradeFailed = 0x21,
    RevertFailed = 0x22,
    RevertSuccess = 0x23,
    OutOfResources = 0x24,
    MovedMember = 0x25,
    DeviceAdded = 0x26,
    DeviceRemoved = 0x27,
    RescanCompleted = 0x28,
    ReactivateFailed = 0x29,
    ReactivateStarted = 0x30,
    ReactivateCompleted = 0x31,
    CacheAllocationFailed = 0x32,
    FlushFailed = 0x33,
    FlushStarted = 0x34,
    FlushCompleted = 0x35,
    InvalidCommandOpcode = 0x40,
    InvalidField = 0x41,
    ArrayNeedsInitialize = 0x51,
    ArrayNeedsVerify = 0x52,
    ArrayNeedsRebuild = 0x53,
    BackgroundOpsAborted = 0x54,
    ArrayNeedsVerifyWithAutofix = 0x55,
    StateDirtyNoVerify = 0x56,
    ArrayNeedsVerifyWithAutofixNoNotification = 0x57,
    ArrayNeedsVerifyNoNotification = 0x58,
    PFAEvent = 0x5D,
    BadBlockRepaired = 0x80,
    BadBlockFailed = 0x81,
    DeviceFailed = 0x82,
    DeviceConfigFailed = 0x83,
    DeviceInRecovery = 0x84,
    BatteryFailed = 0x85,
    WriteCacheDisabled = 0x86,
    PauseUnpauseCompleted = 0x87,
    MediumError = 0x88,
    HotSwapRecreateStarted = 0x89,
    DeviceDualPorted = 0x90,
    DeviceCableLoopback = 0x91,
    AdapterInitializationFailed = 0x92,
    LogicalDriveProbeFailed = 0xD1,
    InitializeDevicePortFailed = 0xD2,
    PortProtocolAutoConfigFailed = 0xD3,
    AdapterProtocolAutoConfigFailed = 0xD4,
};

/// The firmware's name for a code; empty if it has none.
std::string_view nameOf(EventStatus status);
std::string_view nameOf(EventQualifier qualifier);
std::string_view nameOf(EventCategory category);
std::string_view nameOf(EventCode code);
