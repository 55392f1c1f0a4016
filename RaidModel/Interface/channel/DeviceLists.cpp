#include "RaidModel/Interface/channel/DeviceLists.h"

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"

void DeviceLists::file(RaidObject* object) {
    auto* device = objectCast<PhysicalDevice>(object);
    if (!device) return;

    physicalDevices.push_back(device);
    if (auto* drive = objectCast<HardDrive>(device)) {
        hardDrives.push_back(drive);
    } else if (auto* enclosure = objectCast<Enclosure>(device)) {
        enclosures.push_back(enclosure);
    } else if (auto* ses2Enclosure = objectCast<SES2EnclosureDevice>(device)) {
        ses2EnclosureDevices.push_back(ses2Enclosure);
    } else {
        otherPhysicalDevices.push_back(device);
    }
}
