#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESManager.h"
#include "velk/enclosure/VelkSafteManager.h"

Ret VelkHardDrive::identifyDevice(bool on) {
    if (succeeded(VelkSES2Manager::identify(this, on))) return Ret();
    if (succeeded(VelkSESManager::identify(this, on))) return Ret();
    return VelkSafteManager::identify(this, on);
}

// A host that lights an array to find its drives must hear when not one of them lit.
Ret VelkHardDrive::identifyEach(const std::vector<HardDrive*>& drives, bool on) {
    Ret answer = badParameter();
    for (HardDrive* drive : drives) {
        const Ret ret = drive->identifyDevice(on);
        if (succeeded(ret) || failed(answer)) answer = ret;
    }
    return answer;
}
