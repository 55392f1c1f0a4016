// MebraLibPlugin: logical drives and arrays.

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/logical/Array.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"

Ret MebraLibPlugin::createLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& specIN) {
    return forwardTo<Adapter>("MebraLib::createLogicalDrive()", addrIN,
                              [&](Adapter& adapter) { return adapter.createLogicalDrive(specIN); });
}

Ret MebraLibPlugin::setLogicalDriveName(const Addr& addrIN, const char* nameIN) {
    return forwardTo<LogicalDrive>("MebraLib::setLogicalDriveName()", addrIN,
                                   [&](LogicalDrive& drive) { return drive.setName(nameIN); });
}

Ret MebraLibPlugin::setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode readModeIN,
                                         EnumLogicalDriveCacheMode writeModeIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::setLogicalDriveCache()", addrIN,
        [&](LogicalDrive& drive) { return drive.setCache(readModeIN, writeModeIN); });
}

Ret MebraLibPlugin::initializeLogicalDrive(const Addr& addrIN, EnumInitMethod methodIN,
                                           EnumPriorityLevel priorityIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::initializeLogicalDrive()", addrIN,
        [&](LogicalDrive& drive) { return drive.initializeLogicalDrive(methodIN, priorityIN); });
}

Ret MebraLibPlugin::deleteLogicalDrive(const Addr& addrIN) {
    return forwardTo<LogicalDrive>("MebraLib::deleteLogicalDrive()", addrIN,
                                   [](LogicalDrive& drive) { return drive.deleteLogicalDrive(); });
}

Ret MebraLibPlugin::deleteArray(const Addr& addrIN) {
    return forwardTo<Array>("MebraLib::deleteArray()", addrIN,
                            [](Array& array) { return array.deleteArray(); });
}

Ret MebraLibPlugin::setStripeSize(const Addr& addrIN, EnumStripeSize sizeIN) {
    return forwardTo<LogicalDrive>("MebraLib::setStripeSize()", addrIN, [&](LogicalDrive& drive) {
        return drive.setStripeSize(sizeIN);
    });
}

Ret MebraLibPlugin::increaseLogicalDriveSize(const Addr& addrIN,
                                             const std::vector<ChunkSpec>& chunksIN,
                                             EnumPriorityLevel priorityIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::increaseLogicalDriveSize()", addrIN,
        [&](LogicalDrive& drive) { return drive.increaseSize(chunksIN, priorityIN); });
}

Ret MebraLibPlugin::modifyLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& specIN) {
    return forwardTo<LogicalDrive>("MebraLib::modifyLogicalDrive()", addrIN,
                                   [&](LogicalDrive& drive) { return drive.modify(specIN); });
}

Ret MebraLibPlugin::setLogicalDriveBootable(const Addr& addrIN, bool bootableIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::setLogicalDriveBootable()", addrIN,
        [&](LogicalDrive& drive) { return drive.setBootable(bootableIN); });
}

Ret MebraLibPlugin::setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState stateIN,
                                         EnumLogicalDeviceFOCmd commandIN, unsigned long valueIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::setLogicalDriveState()", addrIN,
        [&](LogicalDrive& drive) { return drive.setState(stateIN, commandIN, valueIN); });
}

Ret MebraLibPlugin::setPMLogicalDriveEnabled(const Addr& addrIN, bool enabledIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::setPMLogicalDriveEnabled()", addrIN,
        [&](LogicalDrive& drive) { return drive.setPMEnabled(enabledIN); });
}

Ret MebraLibPlugin::setPMLogicalDriveTimers(const Addr& addrIN, unsigned long slowDownIN,
                                            unsigned long powerOffIN, unsigned long verifyIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::setPMLogicalDriveTimers()", addrIN,
        [&](LogicalDrive& drive) { return drive.setPMTimers(slowDownIN, powerOffIN, verifyIN); });
}

Ret MebraLibPlugin::createSnapshot(const Addr& addrIN, const Addr& targetIN, bool backupIN) {
    return forwardTo<LogicalDrive>("MebraLib::createSnapshot()", addrIN, [&](LogicalDrive& drive) {
        return drive.createSnapshot(targetIN, backupIN);
    });
}

Ret MebraLibPlugin::removeSnapshot(const Addr& addrIN) {
    return forwardTo<LogicalDrive>("MebraLib::removeSnapshot()", addrIN,
                                   [](LogicalDrive& drive) { return drive.removeSnapshot(); });
}

Ret MebraLibPlugin::setTavroPreferredCache(const Addr& addrIN,
                                           EnumTavroCachePreferredSetting settingIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::setTavroPreferredCache()", addrIN,
        [&](LogicalDrive& drive) { return drive.setTavroPreferredCache(settingIN); });
}

Ret MebraLibPlugin::synchronizeLogicalDrive(const Addr& addrIN, bool repairIN) {
    return forwardTo<LogicalDrive>(
        "MebraLib::synchronizeLogicalDrive()", addrIN,
        [&](LogicalDrive& drive) { return repairIN ? drive.synchronize() : drive.verify(); });
}
