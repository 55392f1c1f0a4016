#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/EnclosureRound.h"
#include "velk/enclosure/VelkSES2Manager.h"
#include "velk/enclosure/VelkSESManager.h"
#include "velk/enclosure/VelkSafteManager.h"

Ret VelkHardDrive::identifyDevice(bool on) {
    EnclosureRound round;
    return identifyDevice(on, round);
}

Ret VelkHardDrive::identifyDevice(bool on, EnclosureRound& round) {
    if (succeeded(VelkSES2Manager::identify(this, on, round))) return Ret();
    if (succeeded(VelkSESManager::identify(this, on, round))) return Ret();
    return VelkSafteManager::identify(this, on, round);
}

// A host that lights an array to find its drives must hear when not one of them lit. The drives
// share one round, so that each enclosure is read once for all of them.
Ret VelkHardDrive::identifyEach(const std::vector<HardDrive*>& drives, bool on) {
    EnclosureRound round;
    Ret answer = badParameter();
    for (HardDrive* drive : drives) {
        auto* ours = objectCast<VelkHardDrive>(drive);
        const Ret ret = ours ? ours->identifyDevice(on, round) : drive->identifyDevice(on);
        if (succeeded(ret) || failed(answer)) answer = ret;
    }
    return answer;
}
