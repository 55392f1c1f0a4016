#include "RaidModel/Interface/device/OtherDevice.h"

const char* OtherDevice::serializedName() const {
    switch (deviceType) {
        using enum EnumPhysicalDeviceType;
        case Disk: return "RemovableDrive";
        case Printer: return "Printer";
        case WriteOnce: return "WormDrive";
        case Scanner: return "Scanner";
        case Optical: return "OpticalDrive";
        case MediaChanger: return "MediaChanger";
        case Communication: return "CommDevice";
        default: return "UnknownDevice";
    }
}
