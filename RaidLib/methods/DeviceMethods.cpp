// MebraLibPlugin: physical devices and hot spares.

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"

namespace {

Ret setLossTimeOfAll(Adapter& adapter, unsigned short time) {
    Ret result;
    for (std::uint32_t i = 0; PhysicalDevice* device = adapter.getPhysicalDevice(i); ++i) {
        const Ret ret = device->setITNexusLossTime(time);
        // A success with detail is worth reporting, but never in place of a failure.
        if (failed(ret) || (succeeded(result) && ret != Ret())) result = ret;
    }
    return result;
}

}  // namespace

Ret MebraLibPlugin::upgradeSASDriveMicrocode(const Addr& addrIN, const char* pathIN,
                                             unsigned long chunkSizeIN, unsigned char modeIN) {
    return forwardTo<HardDrive>(
        "MebraLib::upgradeSASDriveMicrocode()", addrIN, [&](HardDrive& drive) {
            return drive.upgradeSASDriveFirmware(pathIN, chunkSizeIN, modeIN);
        });
}

Ret MebraLibPlugin::upgradeSATADriveMicrocode(const Addr& addrIN, const char* pathIN,
                                              unsigned long chunkSizeIN, unsigned char modeIN) {
    return forwardTo<HardDrive>(
        "MebraLib::upgradeSATADriveMicrocode()", addrIN, [&](HardDrive& drive) {
            return drive.upgradeSATADriveFirmware(pathIN, chunkSizeIN, modeIN);
        });
}

Ret MebraLibPlugin::createJBOD(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::createJBOD()", addrIN,
                                [](HardDrive& drive) { return drive.createJBOD(); });
}

Ret MebraLibPlugin::deleteJBOD(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::deleteJBOD()", addrIN,
                                [](HardDrive& drive) { return drive.deleteJBOD(); });
}

Ret MebraLibPlugin::setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState stateIN) {
    return forwardTo<PhysicalDevice>(
        "MebraLib::setDeviceState()", addrIN,
        [&](PhysicalDevice& device) { return device.setState(stateIN); });
}

Ret MebraLibPlugin::createGlobalHotSpare(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::createGlobalHotSpare()", addrIN,
                                [](HardDrive& drive) { return drive.createGlobalHotSpare(); });
}

Ret MebraLibPlugin::createCandidateHotSpare(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::createCandidateHotSpare()", addrIN,
                                [](HardDrive& drive) { return drive.createCandidateHotSpare(); });
}

Ret MebraLibPlugin::createAssignedHotSpare(const Addr& addrIN,
                                           const AddrCollection& logicalDrivesIN) {
    return forwardTo<HardDrive>(
        "MebraLib::createAssignedHotSpare()", addrIN,
        [&](HardDrive& drive) { return drive.createDedicatedHotSpare(logicalDrivesIN); });
}

Ret MebraLibPlugin::deleteHotSpare(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::deleteHotSpare()", addrIN,
                                [](HardDrive& drive) { return drive.deleteHotSpare(); });
}

Ret MebraLibPlugin::deleteAssignedHotSpare(const Addr& addrIN,
                                           const AddrCollection& logicalDrivesIN) {
    return forwardTo<HardDrive>(
        "MebraLib::deleteAssignedHotSpare()", addrIN,
        [&](HardDrive& drive) { return drive.deleteAssignedHotSpare(logicalDrivesIN); });
}

Ret MebraLibPlugin::initializeHardDrive(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::initializeHardDrive()", addrIN,
                                [](HardDrive& drive) { return drive.initializeHardDrive(); });
}

Ret MebraLibPlugin::scsiPassThruCommand(const Addr& addrIN, SCSICommand& commandINOUT) {
    return forwardTo<PhysicalDevice>(
        "MebraLib::scsiPassThruCommand()", addrIN,
        [&](PhysicalDevice& device) { return device.scsiPassThruCommand(commandINOUT); });
}

Ret MebraLibPlugin::sataPassThruCommand(const Addr& addrIN, SATACommand& commandINOUT) {
    return forwardTo<PhysicalDevice>(
        "MebraLib::sataPassThruCommand()", addrIN,
        [&](PhysicalDevice& device) { return device.sataPassThruCommand(commandINOUT); });
}

Ret MebraLibPlugin::downHardDrive(const Addr& addrIN, bool downIN) {
    return forwardTo<HardDrive>("MebraLib::downHardDrive()", addrIN,
                                [&](HardDrive& drive) { return drive.downHardDrive(downIN); });
}

Ret MebraLibPlugin::startDiskDiagnostic(const Addr& addrIN, EnumDiskDiagType typeIN) {
    return forwardTo<HardDrive>("MebraLib::startDiskDiagnostic()", addrIN, [&](HardDrive& drive) {
        return drive.startDiskDiagnostic(typeIN);
    });
}

Ret MebraLibPlugin::abortDiskDiagnostic(const Addr& addrIN) {
    return forwardTo<HardDrive>("MebraLib::abortDiskDiagnostic()", addrIN,
                                [](HardDrive& drive) { return drive.abortDiskDiagnostic(); });
}

Ret MebraLibPlugin::getDiskDiagnosticProgress(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& stateOUT) {
    return forwardTo<HardDrive>(
        "MebraLib::getDiskDiagnosticProgress()", addrIN,
        [&](HardDrive& drive) { return drive.getDiskDiagnosticProgress(stateOUT); });
}

Ret MebraLibPlugin::getDiskDiagnosticResults(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& stateOUT) {
    return forwardTo<HardDrive>(
        "MebraLib::getDiskDiagnosticResults()", addrIN,
        [&](HardDrive& drive) { return drive.getDiskDiagnosticResults(stateOUT); });
}

Ret MebraLibPlugin::setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode modeIN) {
    return forwardTo<HardDrive>("MebraLib::setPhysicalDriveCache()", addrIN, [&](HardDrive& drive) {
        return drive.setWriteCacheEnable(modeIN == EnumHardDriveCacheMode::Enabled);
    });
}

Ret MebraLibPlugin::configureATAPassword(const Addr& addrIN, const char* passwordIN, bool setIN) {
    return forwardTo<HardDrive>("MebraLib::configureATAPassword()", addrIN, [&](HardDrive& drive) {
        return setIN ? drive.setATASecurePassword(passwordIN)
                     : drive.clearATASecurePassword(passwordIN);
    });
}

Ret MebraLibPlugin::setITNexusLossTime(const Addr& addrIN, unsigned short timeIN) {
    return forwardTo<PhysicalDevice, Adapter>(
        "MebraLib::setITNexusLossTime()", addrIN,
        ByClass{
            [&](PhysicalDevice& device) { return device.setITNexusLossTime(timeIN); },
            [&](Adapter& adapter) { return setLossTimeOfAll(adapter, timeIN); },
        });
}
