#pragma once

// The codes that the whole library and its hosts share. All are 32 bits wide, and a code without a
// name here is carried through unchanged.

#include <cstdint>
#include <type_traits>

#include "foundation/Unset.h"

/// The number behind an enumerator, for documents, logs and requests.
template <typename Enum>
requires std::is_enum_v<Enum>
constexpr std::underlying_type_t<Enum> codeOf(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

// Libraries and controllers

/// The controller family that a library or an object belongs to. Types 1 to 13 are in use.
enum class EnumMebraLibType : std::int32_t { None = 0, Velk = 7 };

enum class EnumAdapterType : std::int32_t { None = 0, Velk = 512 };

enum class EnumControllerStatus : std::int32_t { Okay = 0, NotResponding = 1 };

/// 1 to 5 as a command; 0 to 4 as read back from an enclosure's alarm.
enum class EnumAlarmState : std::int32_t {
    None = 0,
    Enabled = 1,
    Disabled = 2,
    Muted = 3,
    Sounding = 4,
    StopSounding = 5,
};

enum class EnumConfigurationSource : std::int32_t { Snapshot = 2 };

// Channels and physical devices

enum class EnumChannelType : std::int32_t { SCSI = 0, SATA = 1, SAS = 4 };

/// SCSI speeds are named by MB/s, the serial ones by Mbit/s.
enum class EnumSpeed : std::int32_t {
    SCSI5 = 1,
    SCSI10 = 2,
    SCSI20 = 3,
    SCSI40 = 4,
    SCSI80 = 5,
    SCSI160 = 6,
    SCSI320 = 7,
    SATA1500 = 300,
    SATA3000 = 301,
    SATA6000 = 302,
    SAS1500 = 400,
    SAS3000 = 401,
    SAS6000 = 402,
    Unset = MAX_LONG,
};

/// SCSI peripheral device types.
enum class EnumPhysicalDeviceType : std::int32_t {
    Disk = 0,
    Tape = 1,
    Printer = 2,
    Processor = 3,  ///< A SAF-TE or SES enclosure processor.
    WriteOnce = 4,
    CDROM = 5,
    Scanner = 6,
    Optical = 7,
    MediaChanger = 8,
    Communication = 9,
    Unknown = 10,
    SES2Enclosure = 13,
};

enum class EnumPhysicalDeviceState : std::int32_t {
    Ready = 0,
    Online = 1,  ///< A member of a logical drive, or a configured single drive.
    Failed = 2,
    Standby = 3,  ///< What devices other than disks report.
    HotSpare = 4,
    Rebuilding = 5,
    Partitioned = 6,  ///< A free drive whose partition table is in use or unreadable.
};

enum class EnumHardDriveCacheMode : std::int32_t {
    Enabled = 0,
    Disabled = 1,
    DriveDefault = 3,
    Unknown = 4,
};

enum class EnumSpareType : std::int32_t { None = 0, Global = 1, Dedicated = 2 };

/// Every option but On switches the light off.
enum class EnumIdentifyOption : std::int32_t { On = 0, Off = 1 };

// Logical drives

enum class EnumRaidLevel : std::int32_t {
    Raid0 = 0,
    Raid1 = 1,
    Raid1E = 2,
    Raid5 = 5,
    Raid5EE = 7,
    Raid10 = 9,
    Raid50 = 11,
    SpannedVolume = 13,
    RaidVolume = 14,
    SimpleVolume = 15,  ///< A configured single drive.
    Raid6 = 16,
    Raid60 = 17,
    Raid6RS = 18,
    Raid60RS = 19,
    Unset = MAX_LONG,
};

/// The code is the size in KiB.
enum class EnumStripeSize : std::int32_t { None = 1, KiB16 = 16, KiB32 = 32, KiB64 = 64 };

/// Velk controllers report 1 to 3. The others exist for LogicalDrive::mergeStateProperty().
enum class EnumLogicalDeviceState : std::int32_t {
    Unknown = 0,
    Offline = 1,
    Optimal = 2,
    Degraded = 3,
    Changing = 4,
    Suspended = 5,
    DegradedChanging = 6,
    DegradedSuspended = 7,
    Impaired = 8,
    ImpairedChanging = 9,
    ImpairedSuspended = 10,
};

/// The two notices only pass the firmware's word on to the host.
enum class EnumLogicalDeviceSubState : std::int32_t {
    Notice = 5,
    Unrecoverable = 6,  ///< Offline, and beyond reactivation.
    ArrayNotice = 9,
    Unset = MAX_LONG,
};

/// The controller's firmware decides what the alternate mode does.
enum class EnumLogicalDriveCacheMode : std::int32_t { Unknown = 0, Off = 1, On = 2, Alternate = 4 };

enum class EnumLogicalDriveHasPartition : std::int32_t { No = 0, Yes = 1, Unknown = 2 };

enum class EnumChunkType : std::int32_t { Data = 0, Unspecified = 1, Spare = 3 };

enum class EnumChunkState : std::int32_t { Okay = 0 };

// Tasks

/// The controller's firmware decides what its two forms of initialisation do.
enum class EnumInitMethod : std::int32_t { None = 0, Normal = 1, Alternate = 2 };

enum class EnumPriorityLevel : std::int32_t { High = 0, Medium = 1, Low = 2 };

enum class EnumTaskType : std::int32_t {
    None = 0,
    Initialize = 1,
    Other = 2,  ///< A task that only the firmware starts.
    Synchronize = 4,
    Verify = 5,
    Rebuild = 6,
    SecureErase = 13,
};

enum class EnumTaskState : std::int32_t { None = 0, Running = 2 };

enum class EnumHardDriveTask : std::int32_t {
    Verify = 1,
    VerifyAndRepair = 2,
    Clear = 3,
    SecureErase = 4,
};

// Codes that the library only passes through; no Velk controller acts on them.

enum class EnumAdapterDiagType : std::int32_t {};
enum class EnumBiosMode : std::int32_t {};
enum class EnumDiskDiagType : std::int32_t {};
enum class EnumLDMorphType : std::int32_t { None = 0 };
enum class EnumLogicalDeviceFOCmd : std::int32_t { None = 0 };
enum class EnumLogTypeRequest : std::int32_t {};
enum class EnumPerformanceMode : std::int32_t {};
enum class EnumTavroCachePreferredSetting : std::int32_t {};
