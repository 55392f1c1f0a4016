#pragma once

// What a host finds in the MebraEvent that a firmware event becomes.

#include <cstdint>

/// MebraEvent::eventType. It is 0 for the many firmware events that have no translation.
enum class MebraEventType : std::uint32_t {
    SpareAdded = 0x4,
    DeviceRemoved = 0x8,
    Redundancy = 0x20,
    RescanCompleted = 0x800,
    Rebuild = 0x1000,
    Task = 0x8000,  ///< A verify or an initialisation has started or ended.
    FailurePredicted = 0x100000,
    DeviceChanged = 0x10000000,
};

/// MebraEvent::subtype. Each type numbers its own; the types not listed leave it unset.
enum class MebraEventSubtype : std::uint32_t {
    // Redundancy
    StripeMemberFailed = 0,
    NoSpareLeft = 8,
    MirrorMemberFailed = 9,
    // Rebuild
    RebuildStarted = 4,
    RebuildStopped = 5,  ///< It failed or was aborted.
    RebuildCompleted = 19,
    // Task
    Initialisation = 3,
    Verify = 7,
    // FailurePredicted
    ThresholdExceeded = 2,
    // DeviceChanged
    DeviceError = 2,
    NewRole = 3,
    Configuration = 16,
};

/// MebraEvent::details[0], of a DeviceError or a NewRole.
enum class MebraEventDetail : std::uint32_t { Member = 4, BadBlock = 6 };
