/*
 * Supplies the constructors of a hierarchical logical drive, which keeps all its state in
 * LogicalDrive and adds only its type name.
 */
#include "RaidModel/Interface/logical/HLogicalDrive.h"

HLogicalDrive::HLogicalDrive() { const auto scope = traceScope("HLogicalDrive::HLogicalDrive()"); }

// The signed ID and sizes are converted to the base's unsigned types, so a size of 1000 arrives
// unchanged while -1 becomes the largest 64-bit value.
HLogicalDrive::HLogicalDrive(Adapter* adapter, Array* array, std::int32_t logicalDriveID,
                             EnumLogicalDeviceState state, EnumRaidLevel raidLevel,
                             std::int32_t dataSpace, std::int32_t paritySpace, bool blockedAccess,
                             EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray,
                             bool osPartition)
    : LogicalDrive(adapter, array, logicalDriveID, state, raidLevel, dataSpace, paritySpace,
                   blockedAccess, writeCacheMode, lastDriveInArray, osPartition) {
    const auto scope = traceScope("HLogicalDrive::HLogicalDrive(Adapter *, ...)");
}

// Copies what LogicalDrive copies, so the new drive starts without children or chunk lists.
HLogicalDrive::HLogicalDrive(const HLogicalDrive& other) : LogicalDrive(other) {
    const auto scope = traceScope("HLogicalDrive::HLogicalDrive(const HLogicalDrive &)");
}

HLogicalDrive::~HLogicalDrive() {
    const auto scope = traceScope("HLogicalDrive::~HLogicalDrive()");
}
