#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESManager.h"
#include "velk/enclosure/VelkSafteManager.h"

Ret VelkHardDrive::identifyDevice(bool on) {
    if (succeeded(VelkSES2Manager::identify(this, on))) return Ret();
    if (succeeded(VelkSESManager::identify(this, on))) return Ret();
    return VelkSafteManager::identify(this, on);
}
