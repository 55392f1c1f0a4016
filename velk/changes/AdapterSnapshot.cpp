// VelkAdapter: saving its configuration.

#include <vector>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/Buffer.h"
#include "foundation/log/Log.h"
#include "transport/metadata/ZyrMetaData.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/DriveIdentity.h"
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

// A record that cannot be read fails the snapshot: one without it would restore the rest of the
// configuration and silently lose the array. A record without the signature holds no array.
Ret saveDrive(const VelkHardDrive& drive, Type type, Records& records) {
    if (!drive.isUnitReady()) return Ret();
    ZyrMetaData metadata = drive.controller().blankMetaData();
    if (Ret ret = drive.readMetaData(metadata); failed(ret)) return ret;
    if (!metadata.hasOwnSignature()) return Ret();

    SnapshotRecord record{type, drive.getPhysicalPath(), bytesOf(metadata)};
    if (type == Type::Unit) record.interfaces = {drive.getInterfaceType()};
    // So that the record goes back to this drive only, wherever it sits by then.
    if (type == Type::Drive) record.identity = identityAt(drive.getAdapterID(), record.path);
    records.push_back(std::move(record));
    return Ret();
}

Ret saveArray(const VelkBasicLogicalDrive& array, Records& records) {
    ZyrMetaData metadata = array.controller().blankMetaData();
    if (Ret ret = array.readMetaData(metadata); failed(ret)) return ret;
    if (!metadata.hasOwnSignature()) return Ret();

    SnapshotRecord record{Type::Unit, array.getPath(), bytesOf(metadata)};
    for (const VelkHardDrive* member : array.getMemberDrives()) {
        record.interfaces.push_back(member->getInterfaceType());
        record.writeCache = member->getWriteCacheEnable();
    }
    records.push_back(std::move(record));
    return Ret();
}

Ret saveDrives(VelkAdapter& adapter, Records& records) {
    for (const auto* drive : allOf<VelkHardDrive>(&adapter)) {
        if (Ret ret = saveDrive(*drive, Type::Drive, records); failed(ret)) return ret;
    }
    return Ret();
}

Ret saveUnits(VelkAdapter& adapter, Records& records) {
    for (const auto* array : allOf<VelkBasicLogicalDrive>(&adapter)) {
        const bool isOptimal = array->getState() == EnumLogicalDeviceState::Optimal;
        if (!isOptimal || array->isSingleDrive()) continue;
        if (Ret ret = saveArray(*array, records); failed(ret)) return ret;
    }
    for (const auto* drive : allOf<VelkHardDrive>(&adapter)) {
        if (!isSpare(*drive) && !drive->isConfiguredSingle()) continue;
        if (Ret ret = saveDrive(*drive, Type::Unit, records); failed(ret)) return ret;
    }
    return Ret();
}

Ret saveAll(VelkAdapter& adapter, Records& records) {
    using enum EnumChannelType;
    const EnumChannelType type = adapter.getChannelType();
    if (type == SAS || !allOf<VelkSataOnSASChannel>(&adapter).empty()) {
        return saveUnits(adapter, records);
    }
    return type == SCSI || type == SATA ? saveDrives(adapter, records) : Ret();
}

}  // namespace

Ret VelkAdapter::getConfiguration(Buffer& buffer) {
    Records records;
    if (Ret ret = saveAll(*this, records); failed(ret)) return ret;
    const std::vector<std::uint8_t> snapshot = encodeSnapshot(records);
    // The answer carries the size needed, also where the error log is full or missing.
    if (snapshot.size() > buffer.getSize()) {
        VelkErrorPrintf(__FILE__, __LINE__,
                        "*** Resource Error: the snapshot of controller %d needs a buffer of %zu "
                        "bytes; the one given has %zu ***",
                        getAdapterID(), snapshot.size(), std::size_t{buffer.getSize()});
        Ret tooShort(Ret::kResourceFailure);
        tooShort.setUnsignedReturn(static_cast<std::uint32_t>(snapshot.size()));
        return tooShort;
    }
    buffer.mutableView().setBytes(0, snapshot);
    return Ret();
}
