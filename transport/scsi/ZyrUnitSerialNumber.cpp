#include "transport/scsi/ZyrUnitSerialNumber.h"

#include <cstdint>

#include "foundation/StringUtils.h"
#include "transport/scsi/InquiryBlock.h"

namespace {

constexpr std::uint8_t kEnableVpd = 0x01, kUnitSerialNumber = 0x80;
constexpr std::size_t kAllocationLength = 3, kPageCode = 1, kPageLength = 3, kHeaderSize = 4;
// The page length is one byte, so this holds any page.
constexpr int kWholePage = kHeaderSize + UINT8_MAX;

}  // namespace

ZyrUnitSerialNumber::ZyrUnitSerialNumber(int adapterID, const _LDTree& path, int lun)
    : LinuxZyronaCommand(adapterID, path, kWholePage, "ZyrUnitSerialNumber") {
    issue(reading(inquiryBlock(lun, kEnableVpd)
                      .page(kUnitSerialNumber)
                      .be16(kAllocationLength, kWholePage)),
          {.request = {"\n\nInput buffer (ZyrUnitSerialNumber)\n"},
           .result = "SCSI inquiry ioctl return = %d\n"});
}

std::string ZyrUnitSerialNumber::getSerialNumber() const {
    const ByteView page = reply();
    if (page.u8(kPageCode) != kUnitSerialNumber) return {};
    const ByteView serial = page.sub(kHeaderSize, page.u8(kPageLength));
    char text[UINT8_MAX + 1] = {};
    StringUtils::safeASCIICopy(text, serial.data(), static_cast<int>(serial.size()));
    return text;
}
