/*
 * Keeps what the build found out about a drive, writes it out and sends the drive simple requests.
 * The constructor spreads a Description over the base class and its own fields, while the logical
 * path, array ID and rebuild mark arrive later through setters. Requests go by the physical path
 * and need an adapter; writeTo does without one and then writes zeros for the reserved sectors.
 */
#include "velk/device/VelkHardDrive.h"

#include "RaidModel/Interface/xml/XmlFields.h"
#include "transport/identity/ZyrTestUnitReady.h"
#include "transport/metadata/ZyrReadMetaData.h"
#include "velk/PathText.h"
#include "velk/controller/VelkAdapter.h"

VelkHardDrive::VelkHardDrive(VelkAdapter* adapter, Channel* channel, const Description& description)
    : VelkNode(adapter, channel, description.deviceID, description.size, description.state,
               description.texts.vendor.c_str(), description.texts.model.c_str(),
               description.texts.serialNumber.c_str(), description.texts.firmwareLevel.c_str(),
               description.pfaError, description.writeCacheMode, description.writeCacheSupported,
               /*selfTestSupported=*/false, description.osPartition,
               description.texts.fruNumber.c_str(), description.pfaSupported),
      physicalPath_(description.physicalPath),
      configuredSingle_(description.configuredSingle),
      nonCoercedSize_(description.size),
      hasPartition_(description.hasPartition) {
    traceConstruction();
}

VelkHardDrive::VelkHardDrive(const VelkHardDrive& other)
    : VelkNode(other),
      arrayUniqueID_(other.arrayUniqueID_),
      rebuildCandidate_(other.rebuildCandidate_),
      nonCoercedSize_(other.nonCoercedSize_) {}

void VelkHardDrive::writeTo(Writer* writer) const {
    HardDrive::writeTo(writer);
    const FieldWriter write(writer);
    write("arrayUniqueID", arrayUniqueID_);
    writeLDPath(writer, logicalPath_);
    writer->writeInt("reservedSectorsAtStart", adapter ? adapter->getReservedInBeginning() : 0);
    writer->writeInt("reservedSectorsAtEnd", adapter ? adapter->getReservedInEnd() : 0);
    write("configuredSingle", configuredSingle_);
    write("rebuildCandidate", rebuildCandidate_);
}

// The cast checks nothing. It relies on the constructor, which admits only a VelkAdapter.
VelkAdapter& VelkHardDrive::controller() const { return static_cast<VelkAdapter&>(*adapter); }

bool VelkHardDrive::isUnitReady() const {
    return ZyrTestUnitReady(controller().getAdapterID(), physicalPath_).isUnitReady();
}

Ret VelkHardDrive::readMetaData(ZyrMetaData& record) const {
    return ZyrReadMetaData(controller().getAdapterID(), physicalPath_,
                           controller().getReservedSectorLayoutSize())
        .readFromDevice(record);
}

EnumSpareType VelkHardDrive::getSpareType() const {
    // Follows the current state, so updateState changes the answer as well.
    return state == EnumPhysicalDeviceState::HotSpare ? EnumSpareType::Global : EnumSpareType::None;
}

void VelkHardDrive::coerce() {
    constexpr std::uint64_t kSectorSize = LinuxZyronaCommand::kSectorSize;
    constexpr std::uint64_t kStepBytes = 100'000'000;
    if (state == EnumPhysicalDeviceState::Partitioned) return;

    // Every kStepBytes sectors are a whole number of steps. Rounding only the rest cannot overflow.
    const std::uint64_t rest = size % kStepBytes;
    // With 512-byte sectors, a size of 1,000,500,000 leaves a rest of 500,000 sectors, or
    // 256,000,000 bytes. That is two whole steps, or 390,625 sectors, and the new size is
    // 1,000,390,625. The size before this stays in `nonCoercedSize_`.
    size = size - rest + rest * kSectorSize / kStepBytes * kStepBytes / kSectorSize;
}
