#pragma once

// The family's PCI identities. The build's settings VELK_PCI_VENDOR_ID and
// VELK_START_OFFSET_DEVICE_IDS reach the code here and nowhere else.

#include <array>
#include <cstdint>

extern const std::uint16_t kFamilyVendorID;

/// The devices of that vendor whose firmware does not begin at the start of their flash memory.
extern const std::array<std::uint16_t, 2> kStartOffsetDeviceIDs;

/// One row of VelkAdapter::Chips. An ID of 0 matches any value.
struct ControllerModel {
    std::uint32_t vendorID;
    std::uint32_t deviceID;
    std::uint32_t subVendorID;
    std::uint32_t subDeviceID;
    char name[32];
    char driverFileName[32];
};

static_assert(sizeof(ControllerModel) == 80);
