#include "velk/device/DeviceTexts.h"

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
