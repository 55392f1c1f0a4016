#pragma once

#include <cstdint>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads what a controller can do: its capabilities and limits. Sent by the constructor; after a
/// failure every field reads 0.
class ZyrControllerFuncPage : public LinuxZyronaCommand {
public:
    ZyrControllerFuncPage(int adapterID, const _LDTree& controllerPath);

    void getPage();

    /// Lists the main fields on standard error.
    void print() const;

    std::uint32_t getCF_Capabilities() const { return reply().le32(0x00); }
    std::uint32_t getCF_RaidDefinitions() const { return reply().le32(0x04); }
    std::uint8_t getCF_cPhysArrays() const { return reply().u8(0x08); }
    std::uint8_t getCF_cLogicalArrays() const { return reply().u8(0x09); }
    std::uint16_t getCF_MaxDstripe() const { return reply().le16(0x0A); }
    std::uint16_t getCF_MinDstripe() const { return reply().le16(0x0C); }
    std::uint16_t getCF_MaxPstripe() const { return reply().le16(0x0E); }
    std::uint16_t getCF_MinPstripe() const { return reply().le16(0x10); }
    std::uint16_t getCF_DisableBiosReport() const { return reply().le16(0x12); }
    std::uint16_t getCF_MaxAutoResume() const { return reply().le16(0x14); }
    std::uint8_t getCF_QuickInitSupport() const { return reply().u8(0x16); }
    std::uint8_t getCF_ContainersSupport() const { return reply().u8(0x17); }
    std::uint8_t getCF_MorphingSupportMask() const { return reply().u8(0x18); }
    std::uint8_t getCF_OnlineCapExpantionSupport() const { return reply().u8(0x19); }
    std::uint8_t getCF_ScrubSupport() const { return reply().u8(0x1A); }
    std::uint8_t getCF_CrossChannelRAIDSupport() const { return reply().u8(0x1B); }
    std::uint8_t getCF_Clustering() const { return reply().u8(0x1C); }
    std::uint8_t getCF_MaxSparesPerRAID() const { return reply().u8(0x1D); }
    std::uint8_t getCF_MaxSparesInPool() const { return reply().u8(0x1E); }
    std::uint8_t getCF_MaxMemberPerRAID0() const { return reply().u8(0x1F); }
    std::uint8_t getCF_MinMemberPerRAID0() const { return reply().u8(0x20); }
    std::uint8_t getCF_MaxMemberPerRAID1() const { return reply().u8(0x21); }
    std::uint8_t getCF_MinMemberPerRAID1() const { return reply().u8(0x22); }
    std::uint8_t getCF_MaxMemberPerRAID3() const { return reply().u8(0x23); }
    std::uint8_t getCF_MinMemberPerRAID3() const { return reply().u8(0x24); }
    std::uint8_t getCF_MaxMemberPerRAID4() const { return reply().u8(0x25); }
    std::uint8_t getCF_MinMemberPerRAID4() const { return reply().u8(0x26); }
    std::uint8_t getCF_MaxMemberPerRAID5() const { return reply().u8(0x27); }
    std::uint8_t getCF_MinMemberPerRAID5() const { return reply().u8(0x28); }
    std::uint8_t getCF_MaxMemberPerRAID10() const { return reply().u8(0x29); }
    std::uint8_t getCF_MinMemberPerRAID10() const { return reply().u8(0x2A); }
    std::uint8_t getCF_MaxMemberPerRAID50() const { return reply().u8(0x2B); }
    std::uint8_t getCF_MinMemberPerRAID50() const { return reply().u8(0x2C); }
    std::uint8_t getCF_MaxRAIDSPerBus() const { return reply().u8(0x2D); }
    std::uint8_t getCF_MaxBusPerSystem() const { return reply().u8(0x2E); }
    std::uint8_t getCF_MaxRAIDSPerSystem() const { return reply().u8(0x2F); }
    std::uint8_t getCF_MaxRAID0() const { return reply().u8(0x30); }
    std::uint8_t getCF_MaxRAID1() const { return reply().u8(0x31); }
    std::uint8_t getCF_MaxRAID3() const { return reply().u8(0x32); }
    std::uint8_t getCF_MaxRAID4() const { return reply().u8(0x33); }
    std::uint8_t getCF_MaxRAID5() const { return reply().u8(0x34); }
    std::uint8_t getCF_MaxRAID10() const { return reply().u8(0x35); }
    std::uint8_t getCF_MaxRAID50() const { return reply().u8(0x36); }
    std::uint8_t getCF_FormatWithCreation() const { return reply().u8(0x37); }
    std::uint8_t getCF_BatterySupport() const { return reply().u8(0x38); }
    std::uint8_t getCF_ProfilingSupport() const { return reply().u8(0x39); }
    std::uint8_t getCF_AutoReconstructSupport() const { return reply().u8(0x3A); }
    std::uint8_t getCF_SupportBuildAtCreate() const { return reply().u8(0x3B); }
    std::uint8_t getCF_maxRAIDVolumeMembers() const { return reply().u8(0x3C); }
    std::uint8_t getCF_DeviceSupportClear() const { return reply().u8(0x3D); }
    std::uint8_t getCF_ZeroInitOSArray() const { return reply().u8(0x3E); }
    std::uint8_t getCF_ConfigureSingleDrive() const { return reply().u8(0x3F); }
    std::uint8_t getCF_ChangeWriteCacheSettings() const { return reply().u8(0x40); }
    std::uint8_t getCF_DDFDriveSizeCoercion() const { return reply().u8(0x41); }
    std::uint16_t getCF_CacheSize() const { return reply().le16(0x42); }
    /// The number of member entries in the on-disk array record; 0 stands for 5.
    std::uint8_t getCF_MaxSmpPages() const { return reply().u8(0x44); }
    std::uint8_t getCF_BiosFlashingSupport() const { return reply().u8(0x45); }
    std::uint8_t getCF_MaxRAIDMembers() const { return reply().u8(0x46); }
    std::uint8_t getCF_ReactivateArraySupport() const { return reply().u8(0x48); }
    /// The number of unit pages in one portion of a ZyrControllerConfig reply.
    std::uint8_t getCF_CF_cCCUnitsPerPage() const { return reply().u8(0x49); }
    std::uint8_t getCF_MaxSimpleVolumeCount() const { return reply().u8(0x4A); }
    std::uint8_t getCF_MarkBootArraySupport() const { return reply().u8(0x4B); }
    std::uint8_t getCF_Gt2TbSupport() const { return reply().u8(0x4D); }
};
