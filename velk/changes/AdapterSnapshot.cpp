// VelkAdapter: saving its configuration.

#include <vector>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/Buffer.h"
#include "transport/metadata/ZyrMetaData.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/Snapshot.h"
#include "velk/channel/VelkSataOnSASChannel.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using Records = std::vector<SnapshotRecord>;
using Type = SnapshotRecord::Type;

std::vector<std::uint8_t> bytesOf(const ZyrMetaData& metadata) {
    return {metadata.getMD().begin(), metadata.getMD().end()};
}

void saveDrive(const VelkHardDrive& drive, Type type, Records& records) {
    ZyrMetaData metadata = drive.controller().blankMetaData();
    if (!drive.isUnitReady() || failed(drive.readMetaData(metadata))) return;
    if (!metadata.hasOwnSignature()) return;

    SnapshotRecord record{type, drive.getPhysicalPath(), bytesOf(metadata)};
    if (type == Type::Unit) record.interfaces = {drive.getInterfaceType()};
    records.push_back(std::move(record));
}

void saveArray(const VelkBasicLogicalDrive& array, Records& records) {
    ZyrMetaData metadata = array.controller().blankMetaData();
    if (failed(array.readMetaData(metadata)) || !metadata.hasOwnSignature()) return;

    SnapshotRecord record{Type::Unit, array.getPath(), bytesOf(metadata)};
    for (const VelkHardDrive* member : array.getMemberDrives()) {
        record.interfaces.push_back(member->getInterfaceType());
        record.writeCache = member->getWriteCacheEnable();
    }
    records.push_back(std::move(record));
}

Records saveDrives(VelkAdapter& adapter) {
    Records records;
    for (const auto* drive : allOf<VelkHardDrive>(&adapter)) {
        saveDrive(*drive, Type::Drive, records);
    }
    return records;
}

Records saveUnits(VelkAdapter& adapter) {
    Records records;
    for (const auto* array : allOf<VelkBasicLogicalDrive>(&adapter)) {
        const bool isOptimal = array->getState() == EnumLogicalDeviceState::Optimal;
        if (isOptimal && !array->isSingleDrive()) saveArray(*array, records);
    }
    for (const auto* drive : allOf<VelkHardDrive>(&adapter)) {
        if (isSpare(*drive) || drive->isConfiguredSingle()) saveDrive(*drive, Type::Unit, records);
    }
    return records;
}

Records saveAll(VelkAdapter& adapter) {
    using enum EnumChannelType;
    const EnumChannelType type = adapter.getChannelType();
    if (type == SAS || !allOf<VelkSataOnSASChannel>(&adapter).empty()) return saveUnits(adapter);
    return type == SCSI || type == SATA ? saveDrives(adapter) : Records();
}

}  // namespace

Ret VelkAdapter::getConfiguration(Buffer& buffer) {
    const std::vector<std::uint8_t> snapshot = encodeSnapshot(saveAll(*this));
    if (snapshot.size() > buffer.getSize()) return Ret(Ret::kResourceFailure);
    buffer.mutableView().setBytes(0, snapshot);
    return Ret();
}
