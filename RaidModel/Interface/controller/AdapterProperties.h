#pragma once

#include <array>
#include <cstdint>

#include "foundation/Enums.h"
#include "foundation/FixedText.h"

/// The codes of Adapter::getLimit() and Adapter::setLimit().
enum class Limit : std::int32_t {
    LogicalDrives = 1,
    Arrays = 2,
    SpannedArrays = 3,
    Channels = 4,
    ID = 5,
    DevicesPerArray = 6,
    Controllers = 7,
    ConfiguredDrives = 9,  ///< Kept by the controller family.
    GlobalSpares = 10,
    AssignedSparesPerArray = 11,  ///< Kept by the controller family.
    SimpleVolumes = 12,           ///< Kept by the controller family.
};

/// The limits that a copy of a controller does not take.
struct AdapterLimits {
    std::int32_t maxLogicalDrives = 0;
    std::int32_t maxArrays = 0;
    std::int32_t maxSpannedArrays = 0;
    std::int32_t maxChannels = 0;
    std::int32_t maxID = 0;
    std::int32_t maxDevicesPerArray = 0;
    std::int32_t maxControllers = 0;
    std::int32_t maxTotalRAIDMembers = 0;
};

/// The settings that a user chooses for all drives of a controller.
struct AdapterPolicies {
    EnumHardDriveCacheMode sasHDCacheMode = EnumHardDriveCacheMode::DriveDefault;
    EnumHardDriveCacheMode sataHDCacheMode = EnumHardDriveCacheMode::DriveDefault;
    EnumPriorityLevel defaultLDTaskPriority = EnumPriorityLevel::High;
    EnumPerformanceMode performanceMode{};
    std::uint32_t supportedPerformanceModes = 0;
    std::uint32_t pmStayAwakeStart = 0;
    std::uint32_t pmStayAwakeStop = 0;
    std::uint32_t pmSpinupLimitInternal = 0;
    std::uint32_t pmSpinupLimitExternal = 0;
    std::int32_t pmUTCtoLocalTimeDiff = 0;
};

/// What a controller reports about itself.
struct AdapterProperties {
    /// The SAS addresses of the on-board expanders; 0 for none.
    using Expanders = std::array<std::uint64_t, 2>;

    static constexpr std::int32_t kDefaultBatteryStatus = 1;
    static constexpr std::int32_t kDefaultVersionMatchStatus = 2;

    // Identity
    EnumAdapterType adapterType = EnumAdapterType::None;
    ShortText deviceVendor;
    ShortText deviceName;
    ShortText serialNumber;
    std::uint32_t serialNum0 = 0;
    std::uint32_t serialNum1 = 0;
    std::int32_t physicalSlot = 0;
    std::uint32_t pciVendorID = 0;
    std::uint32_t pciDeviceID = 0;
    std::uint32_t pciSubVendorID = 0;
    std::uint32_t pciSubDeviceID = 0;
    std::uint32_t pciBus = 0;
    std::uint32_t pciDevice = 0;
    std::uint32_t pciFunction = 0;

    // Versions
    ShortText biosVersion;
    ShortText firmwareVersion;
    ShortText driverVersion;
    std::uint32_t buildNum = 0;
    std::uint32_t firmwareBuildNum = 0;
    std::uint32_t biosBuildNum = 0;
    std::uint32_t driverBuildNum = 0;
    std::int32_t versionMatchStatus = kDefaultVersionMatchStatus;

    // Capacity
    std::int32_t maxTopLevelLogicalDrives = 0;
    std::int32_t maxSnapshots = 0;
    std::int32_t minStripeSize = 0;
    std::int32_t maxStripeSize = 0;
    std::int32_t maxGlobalSpares = 0;
    std::int32_t maxJBODs = 0;
    std::uint32_t maxNumPhy = 0;
    std::uint32_t maxSasPorts = 0;
    Expanders onBoardExpanders{};
    /// Sectors that the controller keeps for itself at either end of every member drive.
    std::uint32_t reservedInBeginning = 0;
    std::uint32_t reservedInEnd = 0;

    // State
    EnumControllerStatus adapterStatus = EnumControllerStatus::Okay;
    EnumAlarmState alarmState = EnumAlarmState::None;
    bool unattended = false;
    bool isClustered = false;
    bool autoFailoverEnabled = true;
    bool asyncRescanActive = false;
    bool dataScrubbingActive = false;
    bool copyBackEnabled = false;

    // Battery and temperature
    std::int32_t batStatus = kDefaultBatteryStatus;
    bool batTempWarning = false;
    bool batReconditionRequired = true;
    std::int32_t batFullCapacity = 0;
    std::int32_t batRemainingCapacity = 0;
    std::int32_t batCurrentDraw = 0;
    bool blbuPresent = false;
    std::int32_t blbuStatus = 0;
    std::int32_t heatSensorTemperature = 0;
    std::int32_t heatSensorThresholdLo = 0;
    std::int32_t heatSensorThresholdHi = 0;
};
