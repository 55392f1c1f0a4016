#pragma once

#include <cstdint>

#include "transport/config/ZyrConfigPage.h"

/// A unit page read as one channel of the controller, with its PCI identity and limits.
class ZyrAdapterConfigPage : public ZyrConfigPage {
public:
    /// Of getAT_PhysInterface(). Any other value is a parallel bus as well.
    enum Interface : std::uint16_t { kSCSI = 1, kSAS = 5, kSATA = 7, kSataOnSAS = 8 };
    /// Of getAT_Status(), on a SAS controller.
    enum Status : std::uint8_t { kNotResponding = 1, kRecoveredConfigErrors = 2 };

    explicit ZyrAdapterConfigPage(ByteView bytes) : ZyrConfigPage(bytes) {}

    _LDTree getAT_Path() const { return path(); }
    std::uint8_t getAT_Status() const { return page.u8(0x40); }
    std::uint8_t getAT_NumSASPorts() const { return page.u8(0x41); }
    std::uint8_t getAT_NumSASPhys() const { return page.u8(0x42); }
    std::uint16_t getAT_RelativeIndex() const { return page.le16(0x44); }
    std::uint16_t getAT_PCIType() const { return page.le16(0x46); }
    std::uint16_t getAT_PCIVendorId() const { return page.le16(0x48); }
    std::uint16_t getAT_PCIDeviceId() const { return page.le16(0x4A); }
    std::uint8_t getAT_PCIDevFunct() const { return page.u8(0x4C); }
    std::uint8_t getAT_IntLine() const { return page.u8(0x4D); }
    std::uint8_t getAT_PCIBus() const { return page.u8(0x4E); }
    std::uint8_t getAT_PCIDevice() const { return page.u8(0x4F); }
    std::uint8_t getAT_MemOrIO() const { return page.u8(0x50); }
    std::uint8_t getAT_NumPorts() const { return page.u8(0x51); }
    std::uint16_t getAT_PCISubVendorId() const { return page.le16(0x52); }
    std::uint16_t getAT_PCISubsystemId() const { return page.le16(0x54); }
    std::uint16_t getAT_PhysInterface() const { return page.le16(0x56); }
    std::uint32_t getAT_MaxTargets() const { return page.le32(0x58); }
    std::uint32_t getAT_MaxLunsPerTarget() const { return page.le32(0x5C); }
    std::uint32_t getAT_IOBusWidth() const { return page.le32(0x60); }
    std::uint32_t getAT_IOBusSpeed() const { return page.le32(0x64); }
    std::uint16_t getAT_MaxDevices() const { return page.le16(0x68); }
    std::uint16_t getAT_CrntDevices() const { return page.le16(0x6A); }

private:
    LifeTrace trace_{"ZyrAdapterConfigPage"};
};
