/*
 * Builds a logical drive from values that the caller already holds by handing them all to
 * LogicalDrive. The controller and array pointers are merely stored: neither object is told of the
 * new drive, which joins the tree only when it is added to a parent.
 */
#include "RaidModel/Interface/logical/BasicLogicalDrive.h"

BasicLogicalDrive::BasicLogicalDrive(Adapter* adapter, Array* array, std::uint32_t logicalDriveID,
                                     EnumLogicalDeviceState state, EnumRaidLevel raidLevel,
                                     std::uint64_t dataSpace, std::uint64_t paritySpace,
                                     bool blockedAccess, EnumLogicalDriveCacheMode writeCacheMode,
                                     bool lastDriveInArray, bool osPartition)
    : LogicalDrive(adapter, array, logicalDriveID, state, raidLevel, dataSpace, paritySpace,
                   blockedAccess, writeCacheMode, lastDriveInArray, osPartition) {
    const auto scope = traceScope("BasicLogicalDrive::BasicLogicalDrive(Adapter *, ...)");
}

BasicLogicalDrive::~BasicLogicalDrive() {
    const auto scope = traceScope("BasicLogicalDrive::~BasicLogicalDrive()");
}
