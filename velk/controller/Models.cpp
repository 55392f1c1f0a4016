/*
 * Holds the table of known controllers and finds the row for a controller's four PCI IDs.
 * findModel() goes from the top and takes the first match, or null at the all-zero end row.
 */
#include "velk/controller/Models.h"

#include "velk/controller/VelkAdapter.h"

// The extern declaration in the header gives this constant external linkage; without it, constexpr
// would keep it local to this file.
constexpr std::uint16_t kFamilyVendorID = VELK_PCI_VENDOR_ID;
constexpr std::array<std::uint16_t, 2> kStartOffsetDeviceIDs = {VELK_START_OFFSET_DEVICE_IDS};

namespace {

constexpr std::uint32_t kAny = 0;

bool endsTable(const ControllerModel& row) {
    return (row.vendorID | row.deviceID | row.subVendorID | row.subDeviceID) == 0;
}

bool matches(std::uint32_t listed, std::uint32_t actual) {
    return listed == kAny || listed == actual;
}

}  // namespace

// Special rows go before general ones: subsystem device 0x0100 of the family's vendor gives "Velk
// 400i", another gives "Velk 400".
constinit const ControllerModel VelkAdapter::Chips[] = {
    {kFamilyVendorID, 0x0400, kFamilyVendorID, 0x0100, "Velk 400i", "pelnor.ko"},
    {kFamilyVendorID, 0x0400, kAny, kAny, "Velk 400", "pelnor.ko"},
    {kFamilyVendorID, kStartOffsetDeviceIDs[0], kAny, kAny, "Velk 410", "pelnor.ko"},
    {kFamilyVendorID, kStartOffsetDeviceIDs[1], kAny, kAny, "Velk 420", "pelnor.ko"},
    {},
};

const ControllerModel* VelkAdapter::findModel() const {
    for (const ControllerModel* row = Chips; !endsTable(*row); ++row) {
        if (matches(row->vendorID, properties.pciVendorID) &&
            matches(row->deviceID, properties.pciDeviceID) &&
            matches(row->subVendorID, properties.pciSubVendorID) &&
            matches(row->subDeviceID, properties.pciSubDeviceID)) {
            return row;
        }
    }
    return nullptr;
}
