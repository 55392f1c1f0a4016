#include "velk/changes/Records.h"

#include <ctime>

#include "transport/metadata/ZyrWriteMetaData.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

namespace {

constexpr std::uint8_t kVersion = 1, kRevision = 1;
constexpr std::uint16_t kHeads = 255, kSectorsPerTrack = 63;

}  // namespace

ZyrMetaData signedRecord(const VelkAdapter& adapter) {
    ZyrMetaData record = adapter.blankMetaData();
    record.setSH_Signature(ZyrMetaData::kOwnSignature);
    record.setSH_Version(kVersion);
    record.setSH_Revision(kRevision);
    record.setSD_NumHeads(kHeads);
    record.setSD_NumSPT(kSectorsPerTrack);
    return record;
}

bool isSpareRecord(const ZyrMetaData& record) {
    return record.hasOwnSignature() && record.getSH_SpareFlag() != 0;
}

std::uint32_t recordTime() { return static_cast<std::uint32_t>(std::time(nullptr)); }

RecordEntry getEntry(ZyrMetaData& record, int index) {
    const ZyrStoredMember* stored = record.getStoredMember(index);
    if (!stored) return {};

    const ZyrBasicStoredMember member(*stored);
    return {member.getSM_State(), member.getPD_Capacity(),     member.getPD_Start(),
            member.getPD_End(),   member.getPU_SCSIBusIndex(), member.getPU_Device()};
}

void setEntry(ZyrMetaData& record, int index, const RecordEntry& entry) {
    const ZyrStoredMember* stored = record.getStoredMember(index);
    if (!stored) return;

    ZyrBasicStoredMember member(*stored);
    member.setSM_State(entry.state);
    member.setSM_PhysType(ZyrStoredMember::kDriveExtent);
    member.setPD_Capacity(entry.capacity);
    member.setPD_Start(entry.firstBlock);
    member.setPD_End(entry.lastBlock);
    member.setPU_SCSIBusIndex(entry.channelID);
    member.setPU_Device(entry.deviceID);
}

Ret writeRecord(const VelkHardDrive& drive, const ZyrMetaData& record) {
    return writeRecord(drive.getAdapterID(), drive.getPhysicalPath(), record);
}

Ret writeRecord(int adapterID, const _LDTree& path, const ZyrMetaData& record) {
    return ZyrWriteMetaData(adapterID, path, record.getMD().size()).writeToDevice(record);
}

Ret writeMemberRecord(const VelkHardDrive& drive, ZyrMetaData& record, int index) {
    record.setSD_MemberIndex(index);
    return writeRecord(drive, record);
}
