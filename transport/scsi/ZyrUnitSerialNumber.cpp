#include "transport/scsi/ZyrUnitSerialNumber.h"

#include <cstdint>

#include "foundation/StringUtils.h"
#include "transport/scsi/InquiryBlock.h"

namespace {

constexpr std::uint8_t kEnableVpd = 0x01, kUnitSerialNumber = 0x80;
constexpr std::size_t kAllocationLength = 3, kPageCode = 1, kPageLength = 3, kHeaderSize = 4;
// An older device reads the allocation length from its low byte alone, so no more is asked than
// that byte can say: the page's length and a serial number of up to 251 characters.
constexpr int kMostRead = UINT8_MAX;

}  // namespace

ZyrUnitSerialNumber::ZyrUnitSerialNumber(int adapterID, const _LDTree& path, int lun)
    : LinuxZyronaCommand(adapterID, path, kMostRead, "ZyrUnitSerialNumber") {
    issue(reading(inquiryBlock(lun, kEnableVpd)
                      .page(kUnitSerialNumber)
                      .be16(kAllocationLength, kMostRead)),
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
