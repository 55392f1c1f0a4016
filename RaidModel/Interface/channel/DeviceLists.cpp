#include "RaidModel/Interface/channel/DeviceLists.h"

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"

void DeviceLists::file(RaidObject* object) {
    if (!fileIn(physicalDevices, object)) return;
    const bool hasOwnList = fileIn(hardDrives, object) || fileIn(enclosures, object) ||
                            fileIn(ses2EnclosureDevices, object);
    if (!hasOwnList) fileIn(otherPhysicalDevices, object);
}
