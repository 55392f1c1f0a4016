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

/// The records, and how many of the controller's units and drives have an entry for what they
/// lack: a restore will not bring those back as they are.
struct Taken {
    Records records;
    std::uint32_t incomplete = 0;
};

std::vector<std::uint8_t> bytesOf(const ZyrMetaData& metadata) {
    return {metadata.getMD().begin(), metadata.getMD().end()};
}

// A record that cannot be read fails the snapshot: one without it would restore the rest of the
// configuration and silently lose the array. A record without the signature holds no array.
Ret saveDrive(const VelkHardDrive& drive, Type type, Taken& taken) {
    if (!drive.isUnitReady()) return Ret();
    ZyrMetaData metadata = drive.controller().blankMetaData();
    if (Ret ret = drive.readMetaData(metadata); failed(ret)) return ret;
    if (!metadata.hasOwnSignature()) return Ret();

    SnapshotRecord record{type, drive.getPhysicalPath(), bytesOf(metadata)};
    if (type == Type::Unit) record.interfaces = {drive.getInterfaceType()};
    // So that the record goes back to this drive only, wherever it sits by then. Without it, a
    // restore could not tell the drive from another that has taken its port.
    if (type == Type::Drive) {
        record.identity = identityAt(drive.getAdapterID(), record.path);
        record.isIdentityUnread = record.identity.empty();
        if (record.isIdentityUnread) {
            ++taken.incomplete;
            VelkErrorPrintf(__FILE__, __LINE__,
                            "*** Snapshot Error: the drive at path %s of controller %d does not "
                            "say what it is; a restore writes its record back only where the "
                            "drive still holds it ***",
                            pathText(record.path).c_str(), drive.getAdapterID());
        }
    }
    taken.records.push_back(std::move(record));
    return Ret();
}

Ret saveArray(const VelkBasicLogicalDrive& array, Taken& taken) {
    ZyrMetaData metadata = array.controller().blankMetaData();
    if (Ret ret = array.readMetaData(metadata); failed(ret)) return ret;
    if (!metadata.hasOwnSignature()) return Ret();

    SnapshotRecord record{Type::Unit, array.getPath(), bytesOf(metadata)};
    for (const VelkHardDrive* member : array.getMemberDrives()) {
        record.interfaces.push_back(member->getInterfaceType());
        record.writeCache = member->getWriteCacheEnable();
    }
    taken.records.push_back(std::move(record));
    return Ret();
}

Ret saveDrives(VelkAdapter& adapter, Taken& taken) {
    for (const auto* drive : allOf<VelkHardDrive>(&adapter)) {
        if (Ret ret = saveDrive(*drive, Type::Drive, taken); failed(ret)) return ret;
    }
    return Ret();
}

// A member that is out of service, or still being rebuilt, would come back as a member in service
// and its stale data be read as the array's.
void leaveOut(const VelkBasicLogicalDrive& array, Taken& taken) {
    ++taken.incomplete;
    VelkErrorPrintf(__FILE__, __LINE__,
                    "*** Snapshot Error: the array 0x%08X \"%s\" of controller %d is left out: its "
                    "state is %d, not optimal; take the snapshot again once it is ***",
                    array.getUniqueID(), array.getName(), array.getAdapterID(),
                    codeOf(array.getState()));
}

Ret saveUnits(VelkAdapter& adapter, Taken& taken) {
    for (const auto* array : allOf<VelkBasicLogicalDrive>(&adapter)) {
        if (array->isSingleDrive()) continue;
        if (array->getState() != EnumLogicalDeviceState::Optimal) {
            leaveOut(*array, taken);
            continue;
        }
        if (Ret ret = saveArray(*array, taken); failed(ret)) return ret;
    }
    for (const auto* drive : allOf<VelkHardDrive>(&adapter)) {
        if (!isSpare(*drive) && !drive->isConfiguredSingle()) continue;
        if (Ret ret = saveDrive(*drive, Type::Unit, taken); failed(ret)) return ret;
    }
    return Ret();
}

Ret saveAll(VelkAdapter& adapter, Taken& taken) {
    using enum EnumChannelType;
    const EnumChannelType type = adapter.getChannelType();
    if (type == SAS || !allOf<VelkSataOnSASChannel>(&adapter).empty()) {
        return saveUnits(adapter, taken);
    }
    return type == SCSI || type == SATA ? saveDrives(adapter, taken) : Ret();
}

}  // namespace

// A unit left out, or a drive that did not say what it is, still answers 0: a host that keeps the
// image on success keeps all that could be saved. The count of them is the answer's unsigned value.
Ret VelkAdapter::getConfiguration(Buffer& buffer) {
    Taken taken;
    if (Ret ret = saveAll(*this, taken); failed(ret)) return ret;
    const std::vector<std::uint8_t> snapshot = encodeSnapshot(taken.records);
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
    Ret ret;
    ret.setUnsignedReturn(taken.incomplete);
    return ret;
}
