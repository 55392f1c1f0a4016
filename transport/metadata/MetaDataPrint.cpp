#include <cstdio>

#include "transport/metadata/ZyrMetaData.h"

namespace {

constexpr int kLabelWidth = 23;

void printText(const char* label, std::string_view text) {
    std::fprintf(stderr, "%-*s%.*s\n", kLabelWidth, label, static_cast<int>(text.size()),
                 text.empty() ? "" : text.data());
}

void printDecimal(const char* label, std::uint32_t value) {
    std::fprintf(stderr, "%-*s%u\n", kLabelWidth, label, value);
}

void printHex(const char* label, std::uint32_t value) {
    std::fprintf(stderr, "%-*s%x\n", kLabelWidth, label, value);
}

}  // namespace

void ZyrMetaData::print() const {
    printText("SH_Signature:", getSH_Signature());
    printDecimal("SH_Version:", getSH_Version());
    printDecimal("SH_Revision:", getSH_Revision());
    printDecimal("SH_SpareFlag:", getSH_SpareFlag());
    printDecimal("SH_VelkFlags:", getSH_VelkFlags());
    printText("SD_Alias:", getSD_Alias());
    printHex("SD_ArrayId:", getSD_ArrayId());
    printHex("SD_Timestamp:", getSD_Timestamp());
    printHex("SD_TotalBlocks:", getSD_TotalBlocks());
    if (reachesTotalBlocksHigh()) printHex("SD_TotalBlocksHigh:", getSD_TotalBlocksHigh());
    printHex("SD_CheckpointLba:", getSD_CheckpointLba());
    printHex("SD_VerifyDate:", getSD_VerifyDate());
    printHex("SD_RecreateDate:", getSD_RecreateDate());
    printDecimal("SD_MemberIndex:", getSD_MemberIndex());
    printDecimal("SD_NumMembers:", getSD_NumMembers());
    printHex("SD_NumHeads:", getSD_NumHeads());
    printHex("SD_NumSPT:", getSD_NumSPT());
    printHex("SD_NumCylinders:", getSD_NumCylinders());
    printHex("SD_DataStripe:", getSD_DataStripe());
    printDecimal("SD_PhysDriveIndex:", getSD_PhysDriveIndex());
    printHex("SD_CheckpointActivity:", getSD_CheckpointActivity());
    printDecimal("SD_SpareCnt:", getSD_SpareCnt());
    printHex("SD_IVRPriority:", getSD_IVRPriority());
    printHex("SD_RCTBL_LBA:", getSD_RCTBL_LBA());
    printHex("SD_SpareDriveMagic:", getSD_SpareDriveMagic());
    printHex("LR_RedundancyStripe:", getLR_RedundancyStripe());
    printHex("LR_RedundancyType:", getLR_RedundancyType());
    printHex("LR_RedundancyState:", getLR_RedundancyState());
    printHex("LR_RedundancySubstate:", getLR_RedundancySubstate());
    printHex("LR_Dirty:", getLR_Dirty());

    for (int i = 0; i < slots_ && !entry(i).empty(); ++i) {
        std::fprintf(stderr, "Member %d:\n", i);
        ZyrBasicStoredMember(entry(i)).print();
    }
}

void ZyrBasicStoredMember::print() const {
    printDecimal("SM_State:", getSM_State());
    printDecimal("SM_PhysType:", getSM_PhysType());
    printHex("PD_Capacity:", getPD_Capacity());
    printHex("PD_Start:", getPD_Start());
    printHex("PD_End:", getPD_End());
    printHex("PU_SCSIBusIndex:", getPU_SCSIBusIndex());
    printHex("PD_Scsi.PU_Device:", getPU_Device());
}
