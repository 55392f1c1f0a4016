#include "transport/events/EventCodes.h"

std::string_view nameOf(EventStatus status) {
    using enum EventStatus;
    switch (status) {
        case CheckCondition: return "ScsiCheckCondition";
        case Generated: return "ScsiStatGenerated";
    }
    return {};
}

std::string_view nameOf(EventQualifier qualifier) {
    using enum EventQualifier;
    switch (qualifier) {
        case SetRecoveredError: return "SetRecoveredError";
        case SetHardError: return "SetHardError";
        case SetNonFatalDiskFail: return "SetNonFatalDiskFail";
        case SetFatalDiskFail: return "SetFatalDiskFail";
        case SetFatalBlockFailure: return "SetFatalBlockFailure";
        case SetNonFatalBlockFailure: return "SetNonFatalBlockFailure";
        case SetFatalArrayFail: return "SetFatalArrayFail";
        case SetInformationEvent: return "SetInformationEvent";
        case SetErrorLog: return "SetErrorLog";
        case SetNonFatalDiskMissing: return "SetNonFatalDiskMissing";
        case SetUserFailedDisk: return "SetUserFailedDisk";
    }
    return {};
}

std::string_view nameOf(EventCategory category) {
    using enum EventCategory;
    switch (category) {
        case MgtUpdate: return "MgtUpdate";
        case SpareMgt: return "SpareMgt";
        case DeviceEvent: return "DeviceEvent";
        case InvalidIoctl: return "InvalidIoctl";
        case DeviceMgt: return "DeviceMgt";
        case ArrayEvent: return "ArrayEvent";
        case CodeMgt: return "CodeMgt";
        case BatteryMgt: return "BatteryMgt";
        case SpareEvent: return "SpareEvent";
        case CacheMgtUpdate: return "CacheMgtUpdate";
        case ConfigEvent: return "ConfigEvent";
        case SasEvent: return "SasEvent";
    }
    return {};
}

std::string_view nameOf(EventCode code) {
    using enum EventCode;
    switch (code) {
        case UpgradeSuccess: return "UpgradeSuccess";
        case VerifyAborted: return "VerifyAborted";
        case NowSingle: return "NowSingle";
        case NowSpare: return "NowSpare";
        case FailedMove: return "FailedMove";
        case NowMember: return "NowMember";
        case SpareUnfit: return "SpareUnfit";
        case NowConfiguredSingle: return "NowConfiguredSingle";
        case NowUnconfiguredSingle: return "NowUnconfiguredSingle";
        case Failed: return "Failed";
        case ActionAt: return "ActionAt";
        case ActionFailedAt: return "ActionFailedAt";
        case DataUnderrunOverrun: return "DataUnderrunOverrun";
        case InvalidTarget: return "InvalidTarget";
        case RecreateAborted: return "RecreateAborted";
        case ZeroDeviceAborted: return "ZeroDeviceAborted";
        case RecreateStarted: return "RecreateStarted";
        case RecreateCompleted: return "RecreateCompleted";
        case RecreateFailed: return "RecreateFailed";
        case VerifyStarted: return "VerifyStarted";
        case VerifyCompleted: return "VerifyCompleted";
        case VerifyFailed: return "VerifyFailed";
        case VerifyFailedAt: return "VerifyFailedAt";
        case VerifyFixedAt: return "VerifyFixedAt";
        case VerifyFixFailedAt: return "VerifyFixFailedAt";
        case ZeroDeviceStarted: return "ZeroDeviceStarted";
        case ZeroDeviceCompleted: return "ZeroDeviceCompleted";
        case ZeroDeviceFailed: return "ZeroDeviceFailed";
        case FormatStarted: return "FormatStarted";
        case FormatCompleted: return "FormatCompleted";
        case FormatFailed: return "FormatFailed";
        case WriteCompleted: return "WriteCompleted";
        case StateDirty: return "StateDirty";
        case UpgradeFailed: return "UpgradeFailed";
        case RevertFailed: return "RevertFailed";
        case RevertSuccess: return "RevertSuccess";
        case OutOfResources: return "OutOfResources";
        case MovedMember: return "MovedMember";
        case DeviceAdded: return "DeviceAdded";
        case DeviceRemoved: return "DeviceRemoved";
        case RescanCompleted: return "RescanCompleted";
        case ReactivateFailed: return "ReactivateFailed";
        case ReactivateStarted: return "ReactivateStarted";
        case ReactivateCompleted: return "ReactivateCompleted";
        case CacheAllocationFailed: return "CacheAllocationFailed";
        case FlushFailed: return "FlushFailed";
        case FlushStarted: return "FlushStarted";
        case FlushCompleted: return "FlushCompleted";
        case InvalidCommandOpcode: return "InvalidCommandOpcode";
        case InvalidField: return "InvalidField";
        case ArrayNeedsInitialize: return "ArrayNeedsInitialize";
        case ArrayNeedsVerify: return "ArrayNeedsVerify";
        case ArrayNeedsRebuild: return "ArrayNeedsRebuild";
        case BackgroundOpsAborted: return "BackgroundOpsAborted";
        case ArrayNeedsVerifyWithAutofix: return "ArrayNeedsVerifyWithAutofix";
        case StateDirtyNoVerify: return "StateDirtyNoVerify";
        case ArrayNeedsVerifyWithAutofixNoNotification:
            return "ArrayNeedsVerifyWithAutofixNoNotification";
        case ArrayNeedsVerifyNoNotification: return "ArrayNeedsVerifyNoNotification";
        case PFAEvent: return "PFAEvent";
        case BadBlockRepaired: return "BadBlockRepaired";
        case BadBlockFailed: return "BadBlockFailed";
        case DeviceFailed: return "DeviceFailed";
        case DeviceConfigFailed: return "DeviceConfigFailed";
        case DeviceInRecovery: return "DeviceInRecovery";
        case BatteryFailed: return "BatteryFailed";
        case WriteCacheDisabled: return "WriteCacheDisabled";
        case PauseUnpauseCompleted: return "PauseUnpauseCompleted";
        case MediumError: return "MediumError";
        case HotSwapRecreateStarted: return "HotSwapRecreateStarted";
        case DeviceDualPorted: return "DeviceDualPorted";
        case DeviceCableLoopback: return "DeviceCableLoopback";
        case AdapterInitializationFailed: return "AdapterInitializationFailed";
        case LogicalDriveProbeFailed: return "LogicalDriveProbeFailed";
        case InitializeDevicePortFailed: return "InitializeDevicePortFailed";
        case PortProtocolAutoConfigFailed: return "PortProtocolAutoConfigFailed";
        case AdapterProtocolAutoConfigFailed: return "AdapterProtocolAutoConfigFailed";
    }
    return {};
}
