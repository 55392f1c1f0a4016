// MebraLibPlugin: settings and actions of a whole controller.

#include "RaidLib/MebraLibMethods.h"
#include "RaidModel/Interface/controller/Adapter.h"

Ret MebraLibPlugin::setDataScrubActive(const Addr& addrIN, bool activeIN) {
    return forwardTo<Adapter>("MebraLib::setDataScrubActive()", addrIN, [&](Adapter& adapter) {
        return adapter.setDataScrubActive(activeIN);
    });
}

Ret MebraLibPlugin::setDataScrubRate(const Addr& addrIN, EnumPriorityLevel rateIN) {
    return forwardTo<Adapter>("MebraLib::setDataScrubRate()", addrIN,
                              [&](Adapter& adapter) { return adapter.setDataScrubRate(rateIN); });
}

Ret MebraLibPlugin::setDataScrubRate(const Addr& addrIN, unsigned long rateIN) {
    return forwardTo<Adapter>("MebraLib::setDataScrubRate()", addrIN,
                              [&](Adapter& adapter) { return adapter.setDataScrubRate(rateIN); });
}

Ret MebraLibPlugin::pauseResumeIO(const Addr& addrIN, unsigned long commandIN) {
    return forwardTo<Adapter>("MebraLib::pauseResumeIO()", addrIN,
                              [&](Adapter& adapter) { return adapter.pauseResumeIO(commandIN); });
}

Ret MebraLibPlugin::isControllerPaused(const Addr& addrIN, bool& pausedOUT) {
    return forwardTo<Adapter>("MebraLib::isControllerPaused()", addrIN,
                              [&](Adapter& adapter) { return adapter.isPaused(pausedOUT); });
}

Ret MebraLibPlugin::setAutoFailover(const Addr& addrIN, bool enabledIN) {
    return forwardTo<Adapter>("MebraLib::setAutoFailover()", addrIN, [&](Adapter& adapter) {
        return adapter.setAutoFailoverEnabled(enabledIN);
    });
}

Ret MebraLibPlugin::resetController(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::resetController()", addrIN,
                              [](Adapter& adapter) { return adapter.resetController(); });
}

Ret MebraLibPlugin::setControllerPhysicalDriveCache(const Addr& addrIN,
                                                    EnumHardDriveCacheMode sasModeIN,
                                                    EnumHardDriveCacheMode sataModeIN) {
    return forwardTo<Adapter>(
        "MebraLib::setControllerPhysicalDriveCache()", addrIN,
        [&](Adapter& adapter) { return adapter.setPhysicalDriveCache(sasModeIN, sataModeIN); });
}

Ret MebraLibPlugin::setDefaultLDTaskPriority(const Addr& addrIN, EnumPriorityLevel priorityIN,
                                             bool applyToRunningIN) {
    return forwardTo<Adapter>(
        "MebraLib::setDefaultLDTaskPriority()", addrIN, [&](Adapter& adapter) {
            return adapter.setDefaultLDTaskPriority(priorityIN, applyToRunningIN);
        });
}

Ret MebraLibPlugin::setPerformanceMode(const Addr& addrIN, EnumPerformanceMode modeIN) {
    return forwardTo<Adapter>("MebraLib::setPerformanceMode()", addrIN,
                              [&](Adapter& adapter) { return adapter.setPerformanceMode(modeIN); });
}

Ret MebraLibPlugin::setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long startIN,
                                                   unsigned long stopIN, unsigned long utcOffsetIN,
                                                   unsigned char daysIN) {
    return forwardTo<Adapter>(
        "MebraLib::setPMControllerStayAwakePeriod()", addrIN, [&](Adapter& adapter) {
            return adapter.setPMStayAwakePeriod(startIN, stopIN, utcOffsetIN, daysIN);
        });
}

Ret MebraLibPlugin::setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internalIN,
                                                unsigned long externalIN) {
    return forwardTo<Adapter>(
        "MebraLib::setPMControllerSpinupLimits()", addrIN,
        [&](Adapter& adapter) { return adapter.setPMSpinupLimits(internalIN, externalIN); });
}

Ret MebraLibPlugin::clearControllerNvsRam(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::clearControllerNvsRam()", addrIN,
                              [](Adapter& adapter) { return adapter.clearNvsRam(); });
}

Ret MebraLibPlugin::initializeHardDriveSet(const Addr& addrIN, AddrCollection& drivesIN,
                                           bool initializeIN) {
    return forwardTo<Adapter>("MebraLib::initializeHardDriveSet()", addrIN, [&](Adapter& adapter) {
        return adapter.initializeHardDriveSet(drivesIN, initializeIN);
    });
}

Ret MebraLibPlugin::protectHardDriveSet(const Addr& addrIN, AddrCollection& drivesIN,
                                        bool protectIN, bool forceIN) {
    return forwardTo<Adapter>("MebraLib::protectHardDriveSet()", addrIN, [&](Adapter& adapter) {
        return adapter.protectHardDriveSet(drivesIN, protectIN, forceIN);
    });
}

Ret MebraLibPlugin::testAllSpares(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::testAllSpares()", addrIN,
                              [](Adapter& adapter) { return adapter.testAllSpares(); });
}

Ret MebraLibPlugin::setCopyBack(const Addr& addrIN, bool enabledIN) {
    return forwardTo<Adapter>("MebraLib::setCopyBack()", addrIN,
                              [&](Adapter& adapter) { return adapter.setCopyBack(enabledIN); });
}

Ret MebraLibPlugin::startControllerDiagnostic(const Addr& addrIN, EnumAdapterDiagType typeIN) {
    return forwardTo<Adapter>(
        "MebraLib::startControllerDiagnostic()", addrIN,
        [&](Adapter& adapter) { return adapter.startControllerDiagnostic(typeIN); });
}

Ret MebraLibPlugin::startBatteryCalibration(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::startBatteryCalibration()", addrIN,
                              [](Adapter& adapter) { return adapter.startBatteryCalibration(); });
}

Ret MebraLibPlugin::clearPPITable(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::clearPPITable()", addrIN,
                              [](Adapter& adapter) { return adapter.clearPPITable(); });
}

Ret MebraLibPlugin::addDriveToTavroCachePool(const Addr& addrIN, AddrCollection& drivesIN) {
    return forwardTo<Adapter>(
        "MebraLib::addDriveToTavroCachePool()", addrIN,
        [&](Adapter& adapter) { return adapter.addDriveToTavroCachePool(drivesIN); });
}

Ret MebraLibPlugin::removeDriveFromTavroCachePool(const Addr& addrIN, AddrCollection& drivesIN) {
    return forwardTo<Adapter>(
        "MebraLib::removeDriveFromTavroCachePool()", addrIN,
        [&](Adapter& adapter) { return adapter.removeDriveFromTavroCachePool(drivesIN); });
}

Ret MebraLibPlugin::setTavroCacheFetchRate(const Addr& addrIN, unsigned long rateIN) {
    return forwardTo<Adapter>("MebraLib::setTavroCacheFetchRate()", addrIN, [&](Adapter& adapter) {
        return adapter.setTavroCacheFetchRate(rateIN);
    });
}

Ret MebraLibPlugin::setTavroCacheRWFactor(const Addr& addrIN, unsigned long readFactorIN,
                                          unsigned long writeFactorIN) {
    return forwardTo<Adapter>("MebraLib::setTavroCacheRWFactor()", addrIN, [&](Adapter& adapter) {
        return adapter.setTavroCacheRWFactor(readFactorIN, writeFactorIN);
    });
}

Ret MebraLibPlugin::setSataNCQ(const Addr& addrIN, bool enabledIN) {
    return forwardTo<Adapter>("MebraLib::setSataNCQ()", addrIN,
                              [&](Adapter& adapter) { return adapter.setSataNCQ(enabledIN); });
}

Ret MebraLibPlugin::getSmartStats(const Addr& addrIN, char* bufferOUT, unsigned long& sizeINOUT) {
    return forwardTo<Adapter>("MebraLib::getSmartStats()", addrIN, [&](Adapter& adapter) {
        return adapter.getSmartStats(bufferOUT, sizeINOUT);
    });
}

Ret MebraLibPlugin::setStatisticDataCollectionMode(const Addr& addrIN, bool enabledIN) {
    return forwardTo<Adapter>(
        "MebraLib::setStatisticDataCollectionMode()", addrIN,
        [&](Adapter& adapter) { return adapter.setStatisticDataCollectionMode(enabledIN); });
}

Ret MebraLibPlugin::resetStatisticsCounters(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::resetStatisticsCounters()", addrIN,
                              [](Adapter& adapter) { return adapter.resetStatisticsCounters(); });
}

Ret MebraLibPlugin::upgradeControllerFirmware(const Addr& addrIN, const char* pathIN, bool) {
    return forwardTo<Adapter>(
        "MebraLib::upgradeControllerFirmware()", addrIN,
        [&](Adapter& adapter) { return adapter.upgradeControllerFirmware(pathIN, false); });
}

Ret MebraLibPlugin::syncRescan(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::syncRescan()", addrIN,
                              [](Adapter& adapter) { return adapter.scanForDrives(false); });
}

Ret MebraLibPlugin::asyncRescan(const Addr& addrIN) {
    return forwardTo<Adapter>("MebraLib::asyncRescan()", addrIN,
                              [](Adapter& adapter) { return adapter.scanForDrives(true); });
}
