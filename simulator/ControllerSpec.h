#pragma once

#include <array>
#include <chrono>
#include <string>

#include "simulator/Bytes.h"

namespace sim {

enum class Interface : std::uint16_t { Scsi = 1, Sas = 5, Sata = 7, SataOnSas = 8 };

/// The controller's function page.
struct Capabilities {
    static constexpr std::uint32_t kRaid0 = 0x01, kRaid1 = 0x02, kRaid10 = 0x20;

    std::uint32_t raidLevels = kRaid0 | kRaid1 | kRaid10;
    std::uint8_t maxArrays = 8;
    std::uint8_t maxRaid10Arrays = 4;
    std::uint8_t maxSingles = 7;
    std::uint8_t maxChannels = 8;
    std::uint8_t maxGlobalSpares = 2;
    std::uint8_t maxSparesPerArray = 1;
    std::uint8_t maxMembers = 4;
    std::uint8_t minRaid0Members = 2, maxRaid0Members = 4;
    std::uint8_t minRaid1Members = 2, maxRaid1Members = 2;
    std::uint8_t minRaid10Members = 4, maxRaid10Members = 4;
    std::uint8_t memberSlots = 5;    ///< in the metadata record; 0 means 5
    std::uint8_t unitsPerPage = 18;  ///< of the configuration; 0 for no paging
    bool quickInit = true;
    bool singleDrives = true;
    bool cacheSettings = true;
    bool coercion = false;
    bool autoRebuild = false;  ///< the firmware puts spares to work by itself
    bool flashing = true;
    bool reactivation = true;
    bool markBootable = true;
    bool lba64 = true;

    std::size_t slotCount() const { return memberSlots ? memberSlots : 5; }
};

struct Pci {
    std::uint16_t vendorId = 0x1F7A;
    std::uint16_t deviceId = 0x0400;
    std::uint16_t subVendorId = 0x1F7A;
    std::uint16_t subDeviceId = 0x0100;
    int bus = -1;  ///< 3 for the first controller, then 4, ...
    std::uint8_t device = 2;
    std::uint8_t function = 0;
};

/// The controller's non-volatile memory.
struct Flash {
    std::uint16_t manufacturerId = 0x01;
    std::uint16_t deviceId = 0xDA;
    std::uint32_t controllerFlags = 0;
    int compatibilityFlags = 0x0F;  ///< -1 if that segment cannot be read
    Bytes firmware = Bytes(0x100000, 0xFF);
};

/// What describes a controller. Numbers of -1 are filled in when it is added; all but `driver`,
/// `host` and `major` may be changed later.
struct ControllerSpec {
    /// Major, minor, build and release.
    using Version = std::array<std::uint16_t, 4>;

    Interface interface = Interface::Sas;
    std::string driver = "pelnor";
    int host = -1;   ///< 2 for the first controller, then 3, ...
    int major = -1;  ///< 240 for the first driver, then 241, ...
    Pci pci{};
    Capabilities capabilities{};
    std::uint8_t adapterStatus = 0;
    bool fast = true;  ///< 3 Gbit/s or Ultra320, not 1.5 Gbit/s or Ultra160
    std::uint8_t ports = 4;
    std::uint8_t reservedAtStart = 0;
    std::uint32_t reservedAtEnd = 128;
    Version driverVersion{1, 2, 4, 3};
    Version biosVersion{5, 6, 8, 7};
    std::chrono::seconds taskDuration{100};
    std::chrono::seconds abortDelay{0};  ///< how long a task runs on after an abort
    Flash flash{};
};

}  // namespace sim
