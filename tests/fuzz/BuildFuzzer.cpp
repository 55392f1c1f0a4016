// A controller's replies during a build, and then operations on whatever tree came of them.

#include "tests/fuzz/Forger.h"
#include "tests/fuzz/Rig.h"

namespace {

void useLogicalDrives(Rig& rig) {
    for (const Addr& drive : rig.all<LogicalDrive>()) {
        char* tasks = nullptr;
        rig.lib.getTasks(drive, &tasks);
        rig.lib.freeBuffer(tasks);
        rig.lib.setLogicalDriveName(drive, "Renamed");
        rig.lib.setLogicalDriveCache(drive, EnumLogicalDriveCacheMode::On,
                                     EnumLogicalDriveCacheMode::On);
        rig.lib.setTaskPriority(drive, 0, EnumPriorityLevel::High);
    }
}

void useHardDrives(Rig& rig) {
    AddrCollection served;
    for (const Addr& drive : rig.all<LogicalDrive>()) served.addAddr(drive);

    for (const Addr& drive : rig.all<HardDrive>()) {
        rig.lib.setPhysicalDriveCache(drive, EnumHardDriveCacheMode::Enabled);
        rig.lib.createDedicatedSpare(drive, served);
        rig.lib.createGlobalSpare(drive);
        rig.lib.deleteSpare(drive);
    }
}

}  // namespace

const unsigned kVariants = 2 * std::size(kInterfaces);

void play(unsigned variant, Forger& forger) {
    Rig rig(kInterfaces[variant / 2]);
    variant % 2 ? rig.addAilingStorage() : rig.addHealthyStorage();
    rig.controller.addDisk();
    forger.takeOver(rig.controller);
    rig.build();

    Buffer snapshot(0x4000);
    rig.lib.getControllerConfiguration(rig.controllerAddr, snapshot);
    rig.lib.testAllSpares(rig.controllerAddr);
    rig.lib.setITNexusLossTime(rig.controllerAddr, 1000);
    useLogicalDrives(rig);
    rig.poll();
    useHardDrives(rig);
    for (const Addr& drive : rig.all<LogicalDrive>()) rig.lib.deleteLogicalDrive(drive);
}
