#include "velk/flash/Compatibility.h"

#include <cstdint>

#include "foundation/image/UfiReader.h"
#include "transport/csmi/CSMIGetQrvxControllerConfig.h"
#include "transport/csmi/CSMIReadNVSegment.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/Models.h"
#include "velk/flash/FlashLog.h"

namespace {

constexpr std::uint32_t kCompatibilitySegment = 0x80000140, kCompatibilitySize = 24;
constexpr std::size_t kFlags = 12;

// The flags: what must agree.
constexpr std::uint8_t kVendor = 0x01, kDevice = 0x02, kSubVendor = 0x04, kSubDevice = 0x08,
                       kCompatibilityID = 0x80;

/// On the family's own boards, subsystem IDs that differ in the other two bits share an image.
constexpr std::uint16_t kFamilySubDeviceBits = 0xFFFC, kAllBits = 0xFFFF;

/// An image's header has a 32-bit word for each of these 16-bit IDs.
struct PciIDs {
    explicit PciIDs(const UfiReader& image)
        : vendor(image.getVendor()),
          device(image.getDevice()),
          subVendor(image.getSubVendor()),
          subDevice(image.getSubDevice()) {}

    std::uint16_t vendor, device, subVendor, subDevice;
};

bool fitsByFlags(std::uint8_t flags, const CONFIG_DATA& config, const UfiReader& image,
                 const FlashLog& log) {
    // The controller reports no compatibility ID of its own: its vendor ID stands in.
    if ((flags & kCompatibilityID) && image.getCompatibilityID() != config.usPCIVendorID) {
        log.step("compatiability check failure ");
        return false;
    }

    const PciIDs ids(image);
    const struct {
        std::uint8_t flag;
        std::uint16_t ofImage, ofController;
        const char* values;
        const char* failure;
    } tests[] = {
        {kDevice, ids.device, config.usPCIDeviceID,
         "ufiReader.getDevice = %x, config.usPCIDeviceID = %x  ", "PCIDeviceID check failure "},
        {kVendor, ids.vendor, config.usPCIVendorID,
         "ufiReader.getVendor = %x, config.usPCIVendorID = %x  ", "PCIVendorID check failure "},
        {kSubVendor, ids.subVendor, config.usPCISubsystemVendorID,
         "ufiReader.getSubVendor = %x, config.usPCISubsystemVendorID = %x  ",
         "PCISubVendorID check failure "},
        {kSubDevice, ids.subDevice, config.usPCISubsystemID,
         "ufiReader.getSubDevice = %x, config.usPCISubsystemID = %x ",
         "PCISubSystemID checkfailure "},
    };
    for (const auto& test : tests) {
        if (!(flags & test.flag) || test.ofImage == test.ofController) continue;
        log.line(test.values, test.ofImage, test.ofController);
        log.step(test.failure);
        return false;
    }
    return true;
}

bool fitsByPciIDs(const CONFIG_DATA& config, const PciIDs& ids, const FlashLog& log) {
    if (ids.device != config.usPCIDeviceID || ids.vendor != config.usPCIVendorID ||
        ids.subVendor != config.usPCISubsystemVendorID) {
        log.step("Device, Vendor or SubVendor IDs don't match ");
        return false;
    }
    const std::uint16_t mask =
        config.usPCIVendorID == kFamilyVendorID ? kFamilySubDeviceBits : kAllBits;
    if ((ids.subDevice & mask) != (config.usPCISubsystemID & mask)) {
        log.step("SubDeviceIDs don't match");
        return false;
    }
    return true;
}

}  // namespace

Ret checkCompatibility(CSMIReadNVSegment& read, const CONFIG_DATA& config, const UfiReader& image,
                       const FlashLog& log) {
    read.send(kCompatibilitySegment, 0, kCompatibilitySize);
    // Flags that did not come back read as 0, which would let any image pass: a short read is
    // taken for a failed one.
    if (read.isCommandOK() && read.getBytesRead() >= kFlags + 1) {
        log.step("readNVSegmentCmdsucess ");
        if (fitsByFlags(read.getData().u8(kFlags), config, image, log)) return Ret();
        return badParameter(Refusal::ImageIncompatible);
    }

    log.step("ReadNVSegment failed, will check onlu PCI ID's 40");
    log.step("readNVSegmentCmd failed");
    if (fitsByPciIDs(config, PciIDs(image), log)) return Ret();
    return badParameter(Refusal::WrongHardware, read.getRet());
}

void logIdentities(const CONFIG_DATA& config, const UfiReader& image, const FlashLog& log) {
    const PciIDs ids(image);
    log.line("config.usPCIVendorID          = %04x  ufiReader.getVendor()    = %04x",
             config.usPCIVendorID, ids.vendor);
    log.line("config.usPCIDeviceID          = %04x  ufiReader.getDevice()    = %04x",
             config.usPCIDeviceID, ids.device);
    log.line("config.usPCISubsystemVendorID = %04x  ufiReader.getSubVendor() = %04x",
             config.usPCISubsystemVendorID, ids.subVendor);
    log.line("config.usPCISubsystemID       = %04x  ufiReader.getSubDevice() = %04x",
             config.usPCISubsystemID, ids.subDevice);
    log.line("config.uControllerFlags       = %08x ", config.uControllerFlags);
    log.line("config.usFlashManufacturerID  = %04x ", config.usFlashManufacturerID);
    log.line("config.usFlashDeviceID        = %04x ", config.usFlashDeviceID);
}
