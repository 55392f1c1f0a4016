/*
 * Cuts a device's identifying texts out of its SCSI inquiry answers. The constructor copies
 * vendor, model and firmware level with their padding, and readInquiryNumbers replaces the two
 * "none" defaults only once a further inquiry has succeeded. Both leave the trimming to the
 * caller.
 */
#include "velk/device/DeviceTexts.h"

#include <algorithm>
#include <cstring>

#include "foundation/StringUtils.h"
#include "transport/scsi/ZyrInquiry.h"

DeviceTexts::DeviceTexts(const ZyrInquiry& inquiry, std::size_t modelLength)
    : vendor(inquiry.getVendorId().text(0, ZyrInquiry::kVendorIdSize)),
      model(inquiry.getProductId().text(0, modelLength)),
      firmwareLevel(inquiry.getFirmware().text(0, ZyrInquiry::kFirmwareSize)) {}

void DeviceTexts::readInquiryNumbers(int adapterID, const _LDTree& path, int lun) {
    constexpr int kAllocationLength = 164;
    constexpr std::size_t kSerialLength = 8, kFruLength = 12;

    const ZyrInquiry inquiry(adapterID, path, kAllocationLength, lun);
    if (!inquiry.isCommandOK()) return;
    serialNumber = inquiry.getSerialNumber().text(0, kSerialLength);
    fruNumber = inquiry.getFruPartNumber().text(0, kFruLength);
}

std::string DeviceTexts::serialNumberFromPage(std::string_view vendor, std::string text) {
    // This maker's page goes on beyond the number on the drive's label.
    constexpr std::size_t kLabelLength = 8;
    // The cut comes before the trim, so leading blanks count among the eight characters.
    if (vendor.starts_with("SEAGATE")) text.resize(std::min(text.size(), kLabelLength));
    trim(text);
    return text;
}

void DeviceTexts::trim(std::string& text) {
    StringUtils::trim(text.data());
    // The trim above works on the characters in place, so the length is taken anew from the
    // terminating null.
    text.resize(std::strlen(text.c_str()));
}
