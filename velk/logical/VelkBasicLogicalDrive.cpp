/*
 * Turns a finished description into a logical drive and serves what it holds: document fields,
 * member drives and the name. Metadata is not kept here. It is fetched through controller() with
 * the stored path at each call, so it can be newer than the object's own fields.
 */
#include "velk/logical/VelkBasicLogicalDrive.h"

#include <algorithm>

#include "transport/metadata/ZyrMetaData.h"
#include "velk/PathText.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

VelkBasicLogicalDrive::VelkBasicLogicalDrive(VelkAdapter* adapter, const Description& description)
    : VelkNode(adapter, /*array=*/nullptr, description.logicalDriveID, description.state,
               description.raidLevel, description.dataSpace, description.paritySpace,
               description.blockedAccess, EnumLogicalDriveCacheMode::Unknown,
               /*lastDriveInArray=*/true, description.osPartition),
      path_(description.path),
      arrayUniqueID_(description.uniqueID),
      reportedID_(description.reportedID),
      reportedBus_(description.reportedBus) {
    traceConstruction();
    // Inherited fields cannot stand in the initialiser list, so they are assigned here.
    subState = description.subState;
    numMissingMembers = 0;
}

void VelkBasicLogicalDrive::writeTo(Writer* writer) const {
    LogicalDrive::writeTo(writer);
    writer->writeBool("hasMissingMembers", numMissingMembers > 0);
    writeLDPath(writer, path_);
    writer->writeString("descriptor", getDescriptor());
}

VelkAdapter& VelkBasicLogicalDrive::controller() const {
    // The cast is unchecked: it relies on the constructor taking only a VelkAdapter.
    return static_cast<VelkAdapter&>(*adapter);
}

std::vector<VelkHardDrive*> VelkBasicLogicalDrive::getMemberDrives() const {
    std::vector<VelkHardDrive*> members;
    for (HardDrive* drive : hardDrives) fileIn(members, drive);
    return members;
}

Ret VelkBasicLogicalDrive::readMetaData(ZyrMetaData& record) const {
    return controller().readArrayMetaData(path_, record);
}

void VelkBasicLogicalDrive::updateName(std::string_view alias) {
    // Cuts at the first NUL or at kTextSize, whichever comes first. Without a NUL, find() gives
    // npos and the size decides.
    name = alias.substr(0, std::min(alias.find('\0'), ZyrMetaData::kTextSize));
    // As signed values, bytes from 0x80 up could be negative and count as control characters,
    // which would blank out UTF-8 text.
    std::ranges::replace_if(
        name, [](unsigned char c) { return c < ' '; }, ' ');
}
