#include "velk/spares/SpareRules.h"

#include "RaidModel/Interface/channel/Channel.h"
#include "transport/drives/ZyrCreateSpare.h"
#include "transport/drives/ZyrDeleteSpare.h"
#include "velk/changes/Aftermath.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

bool namesAnArray(const VelkHardDrive& drive) {
    const std::uint32_t id = drive.getArrayUniqueID();
    return id != VelkHardDrive::kNoArray && id != VelkHardDrive::kGlobalSpare;
}

bool isOwnRecord(const ZyrMetaData& record, const VelkHardDrive& spare) {
    return isSpareRecord(record) && record.getSD_ArrayId() == spare.getArrayUniqueID();
}

RecordEntry spareEntry(const VelkHardDrive& spare) {
    // Unlike a member's, a spare's entry ends at the size, not one block before it.
    const auto size = static_cast<std::uint32_t>(spare.getSize());
    return {.state = ZyrStoredMember::kInService,
            .capacity = size,
            .lastBlock = size,
            .channelID = static_cast<std::uint16_t>(spare.getChannel()->getChannelID()),
            .deviceID = static_cast<std::uint16_t>(spare.getDeviceID())};
}

bool namesDrive(const RecordEntry& entry, const VelkHardDrive& drive) {
    return entry.deviceID == drive.getDeviceID() &&
           entry.channelID == drive.getChannel()->getChannelID();
}

Ret sendCreateSpare(const VelkHardDrive& drive, const ZyrMetaData& record) {
    return ZyrCreateSpare(drive.getAdapterID(), drive.getLogicalPath(),
                          drive.controller().getReservedSectorLayoutSize())
        .send(record);
}

Ret retireSpare(const VelkHardDrive& spare) {
    return retireSpareAt(spare.controller(), spare.getLogicalPath(), spare.getArrayUniqueID());
}

Ret retireSpareAt(VelkAdapter& adapter, const _LDTree& path, std::uint32_t arrayID) {
    const Ret ret =
        ZyrDeleteSpare(adapter.getAdapterID(), path, adapter.getReservedSectorLayoutSize()).send();
    if (succeeded(ret)) return ret;
    return Aftermath(adapter).hasSpareAt(path, arrayID).value_or(true) ? ret : Ret();
}
