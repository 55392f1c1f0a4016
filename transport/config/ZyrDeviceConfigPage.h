#pragma once

#include <cstdint>

#include "transport/config/ZyrConfigPage.h"

/// A unit page read as a physical or logical device; its access type tells which.
class ZyrDeviceConfigPage : public ZyrConfigPage {
public:
    enum AccessType : std::uint8_t {
        kDisk = 1,  ///< One that is neither a member of an array nor a spare.
        kRaid0 = 2,
        kRaid1 = 3,
        kRaid10 = 4,
        kSpare = 7,
        kNonDisk = 8,
        kOtherNonDisk = 12,
    };
    enum Status : std::uint16_t { kOffline = 1, kDegraded = 2 };
    enum SubStatus : std::uint16_t {
        kNotice = 1,
        kUnrecoverable = 2,
        kAccessBlocked = 5,
        kArrayNotice = 6,
    };

    explicit ZyrDeviceConfigPage(ByteView bytes) : ZyrConfigPage(bytes) {}

    _LDTree getDT_Path() const { return path(); }
    std::uint32_t getDT_UniqueId() const { return page.le32(0x38); }
    std::uint8_t getDT_AccessType() const { return page.u8(0x3C); }
    std::uint8_t getDT_StorageType() const { return page.u8(0x3D); }
    std::uint16_t getDT_PhysDriveIndex() const { return page.le16(0x3E); }
    std::uint16_t getDT_Status() const { return page.le16(0x40); }
    std::uint16_t getDT_SubStatus() const { return page.le16(0x42); }
    std::uint16_t getDT_Convertible() const { return page.le16(0x46); }
    std::uint32_t getDT_nCyl() const { return page.le32(0x48); }
    std::uint32_t getDT_nHeads() const { return page.le32(0x4C); }
    std::uint32_t getDT_nSPT() const { return page.le32(0x50); }
    std::uint32_t getDT_nBlocks() const { return page.le32(0x54); }
    std::uint16_t getDT_NewlyFound() const { return page.le16(0x58); }
    std::uint16_t getDT_ReportedBus() const { return page.le16(0x5A); }
    std::uint16_t getDT_ReportedId() const { return page.le16(0x5C); }
    std::uint16_t getDT_ReportedLUN() const { return page.le16(0x5E); }
    std::uint32_t getDT_nBlocksHigh() const { return page.le32(0x60); }

private:
    LifeTrace trace_{"ZyrDeviceConfigPage"};
};
