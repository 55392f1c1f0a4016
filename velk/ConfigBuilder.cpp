// The operations of LinuxVelkConfigBuilder that work on the family's objects.

#include <algorithm>

#include "transport/LinuxVelkConfigBuilder.h"
#include "transport/identity/ZyrGetDiskInfo.h"
#include "velk/VelkSystem.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

void LinuxVelkConfigBuilder::buildSystem(VelkSystem* system) {
    findControllers(true);
    VelkAdapter::clearAdapterIDtoIOCMap();
    for (const VELK_NODE& node : VelkNodes) {
        VelkAdapter::setAdapterIDtoIOCMap(node.adapterID, node.scsiNumber);
        if (auto adapter = VelkAdapter::build(node.adapterID, node.driverName)) {
            system->addChild(adapter.release());
        }
    }
}

std::string LinuxVelkConfigBuilder::getLogicalDriveDescriptor(VelkAdapter* adapter,
                                                              VelkBasicLogicalDrive* drive) {
    const ZyrGetDiskInfo request(adapter->getAdapterID(), drive->getPath());
    if (!request.isCommandOK()) return {};

    const ZyrGetDiskInfo::DiskInfo info = request.getDiskInfo();
    const auto start = info.begin() + ZyrGetDiskInfo::kName;
    const std::string name(start, std::find(start, info.end(), ZyrGetDiskInfo::kEndOfName));
    return name.empty() ? name : "/dev/" + name;
}
