#pragma once

#include <vector>

class Enclosure;
class HardDrive;
class PhysicalDevice;
class RaidObject;
class SES2EnclosureDevice;

/// The physical devices below a channel or a controller, in the order added. The tree owns them.
struct DeviceLists {
    /// Puts a physical device in `physicalDevices` and in one other list. Ignores anything else.
    void file(RaidObject* object);

    std::vector<PhysicalDevice*> physicalDevices;
    std::vector<HardDrive*> hardDrives;
    std::vector<Enclosure*> enclosures;
    std::vector<SES2EnclosureDevice*> ses2EnclosureDevices;
    std::vector<PhysicalDevice*> otherPhysicalDevices;
};
