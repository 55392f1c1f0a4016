/*
 * Creates, copies and compares disks. Two helpers bundle a drive's fields as tuples of references,
 * and comparison, assignment and the copy constructor all work through them. The lists of chunks
 * and assigned logical drives are not in the tuples, so a copy starts without them.
 */
#include "RaidModel/Interface/device/HardDrive.h"

#include <tuple>

#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/task/ProgressCollection.h"

// A field added here is compared and, through assignedFields(), copied as well.
auto HardDrive::comparedFields(auto& drive) {
    return std::tie(drive.size, drive.pfaError, drive.writeCacheEnable,
                    drive.writeCacheEnableSupported, drive.selfTestSupported, drive.OSPartition);
}

// The joined tuple still holds references, so assigning to it writes into the drive itself. The
// fields added here are copied but not compared: two drives that differ only in slot or spare type
// can be equal.
auto HardDrive::assignedFields(auto& drive) {
    return std::tuple_cat(comparedFields(drive),
                          std::tie(drive.pfaSupported, drive.pfaEnabled, drive.spareType,
                                   drive.enclosureID, drive.slotID, drive.jbod));
}

HardDrive::HardDrive()
    : PhysicalDevice(nullptr, nullptr, 0, EnumPhysicalDeviceType::Disk, "", "", "", "",
                     EnumPhysicalDeviceState::Ready, "") {
    const auto scope = traceScope("HardDrive::HardDrive()");
}

HardDrive::HardDrive(Adapter* adapter, Channel* channel, std::uint32_t deviceID, std::uint64_t size,
                     EnumPhysicalDeviceState state, const char* vendor, const char* model,
                     const char* serialNumber, const char* firmwareLevel, bool pfaError,
                     EnumHardDriveCacheMode writeCacheEnable, bool writeCacheEnableSupported,
                     bool selfTestSupported, bool osPartition, const char* fruNumber,
                     bool pfaSupported)
    : PhysicalDevice(adapter, channel, deviceID, EnumPhysicalDeviceType::Disk, vendor, model,
                     serialNumber, firmwareLevel, state, fruNumber),
      size(size),
      pfaError(pfaError),
      writeCacheEnable(writeCacheEnable),
      writeCacheEnableSupported(writeCacheEnableSupported),
      selfTestSupported(selfTestSupported),
      OSPartition(osPartition),
      pfaSupported(pfaSupported) {
    const auto scope = traceScope("HardDrive::HardDrive(Adapter *, ...)");
}

// Fields outside assignedFields() have to be named here, or the copy gets their defaults.
HardDrive::HardDrive(const HardDrive& other)
    : PhysicalDevice(other, EnumPhysicalDeviceType::Disk, other.state),
      isCandidateSpare(other.isCandidateSpare),
      pmState(other.pmState),
      pmSupportedStates(other.pmSupportedStates) {
    const auto scope = traceScope("HardDrive::HardDrive(const HardDrive &)");
    assignedFields(*this) = assignedFields(other);
    // The IDs are copied into a list of the new drive's own, as the original's array has a single
    // owner.
    appendSpareIDs(other.spareIDs());
}

HardDrive& HardDrive::operator=(const HardDrive& other) {
    PhysicalDevice::operator=(other);
    assignedFields(*this) = assignedFields(other);
    return *this;
}

HardDrive::~HardDrive() { const auto scope = traceScope("HardDrive::~HardDrive()"); }

bool HardDrive::operator==(const HardDrive& other) const {
    return PhysicalDevice::operator==(other) && comparedFields(*this) == comparedFields(other);
}

// Chunks get into the drive's list through this hook, when they join the tree below it, so whoever
// adds one need not touch the list.
void HardDrive::descendantAdded(RaidObject* added) {
    PhysicalDevice::descendantAdded(added);
    fileIn(chunks, added);
}

Ret HardDrive::getProgress(ProgressCollection& tasks) { return collectProgress(*this, tasks); }
