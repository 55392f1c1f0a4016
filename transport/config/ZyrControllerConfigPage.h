#pragma once

#include <cstdint>

#include "transport/config/ZyrConfigPage.h"

/// A unit page read as the controller itself. The reserved areas are those of each of its drives,
/// in sectors.
class ZyrControllerConfigPage : public ZyrConfigPage {
public:
    explicit ZyrControllerConfigPage(ByteView bytes) : ZyrConfigPage(bytes) {}

    _LDTree getCT_Path() const { return path(); }
    std::uint32_t getCT_UniqueId() const { return page.le32(0x38); }
    std::uint16_t getCT_ControllerType() const { return page.le16(0x3C); }
    std::uint16_t getCT_ControllerVersion() const { return page.le16(0x3E); }
    std::uint16_t getCT_ControllerRevision() const { return page.le16(0x40); }
    std::uint8_t getCT_MaxAdapter() const { return page.u8(0x42); }
    std::uint8_t getCT_ReservedInEndLegacy() const { return page.u8(0x43); }
    std::uint8_t getCT_PCIBus() const { return page.u8(0x44); }
    std::uint8_t getCT_PCIDevice() const { return page.u8(0x45); }
    std::uint8_t getCT_MemOrIO() const { return page.u8(0x46); }
    std::uint8_t getCT_ReservedInBeginning() const { return page.u8(0x47); }
    std::uint32_t getCT_BaseAddr() const { return page.le32(0x48); }
    std::uint32_t getCT_MemBaseAddr() const { return page.le32(0x4C); }
    std::uint32_t getCT_ReservedInEnd() const { return page.le32(0x50); }
    std::uint16_t getCT_PCIType() const { return page.le16(0x54); }
    std::uint16_t getCT_PCIVendorId() const { return page.le16(0x56); }
    std::uint16_t getCT_PCIDeviceId() const { return page.le16(0x58); }
    std::uint8_t getCT_PCIDevFunct() const { return page.u8(0x5A); }
    std::uint8_t getCT_IntLine() const { return page.u8(0x5B); }
    std::uint32_t getCT_SerialNumber() const { return page.le32(0x5C); }

private:
    LifeTrace trace_{"ZyrControllerConfigPage"};
};
