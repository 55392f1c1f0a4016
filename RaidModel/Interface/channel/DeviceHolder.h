#pragma once

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/channel/DeviceLists.h"

/// What a channel and a controller have in common: the physical devices below them, by class and
/// in the order added. An index past the end gives null.
class DeviceHolder : public RaidObject {
public:
    PhysicalDevice* getPhysicalDevice(std::uint32_t index) const {
        return entryAt(devices.physicalDevices, index);
    }
    HardDrive* getHardDrive(std::uint32_t index) const {
        return entryAt(devices.hardDrives, index);
    }
    Enclosure* getEnclosure(std::uint32_t index) const {
        return entryAt(devices.enclosures, index);
    }
    SES2EnclosureDevice* getSES2EnclosureDevice(std::uint32_t index) const {
        return entryAt(devices.ses2EnclosureDevices, index);
    }
    PhysicalDevice* getOtherPhysicalDevice(std::uint32_t index) const {
        return entryAt(devices.otherPhysicalDevices, index);
    }

protected:
    DeviceHolder() = default;

    DeviceLists devices;
};
