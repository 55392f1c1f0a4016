#include "velk/changes/DriveChecks.h"

#include "velk/changes/Refusal.h"
#include "velk/device/VelkHardDrive.h"

bool isMember(const VelkHardDrive& drive) {
    using enum EnumPhysicalDeviceState;
    const EnumPhysicalDeviceState state = drive.getState();
    return state == Online || state == Rebuilding ||
           (state == Failed && drive.getArrayUniqueID() != VelkHardDrive::kNoArray);
}

bool isSpare(const VelkHardDrive& drive) {
    return drive.getState() == EnumPhysicalDeviceState::HotSpare;
}

Ret checkUsable(const VelkHardDrive& drive) {
    if (drive.getOSPartitionInfo()) return badParameter(Refusal::DriveHasPartition);
    if (!drive.isUnitReady()) return badParameter(Refusal::DriveNotReady);
    return Ret();
}
