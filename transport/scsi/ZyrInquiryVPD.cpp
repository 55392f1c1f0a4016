#include "transport/scsi/ZyrInquiryVPD.h"

#include <algorithm>
#include <cstdint>

#include "foundation/StringUtils.h"
#include "transport/scsi/InquiryBlock.h"

namespace {

constexpr std::uint8_t kEnableVpd = 0x01;
constexpr std::size_t kAllocationLength = 3;
constexpr std::uint16_t kOneByteLength = UINT8_MAX;

constexpr std::uint8_t kSupportedPages = 0x00, kUnitSerialNumber = 0x80,
                       kDeviceIdentification = 0x83;
constexpr std::size_t kPageCode = 1, kLongLength = 2, kShortLength = 3, kHeaderSize = 4;

std::size_t pageSize(std::uint8_t code, ByteView header) {
    return kHeaderSize +
           (code == kDeviceIdentification ? header.be16(kLongLength) : header.u8(kShortLength));
}

/// One designation descriptor of the device identification page.
class Designation {
public:
    /// What an address names, the least telling first.
    enum Rank { kNoAddress, kTargetPort, kLogicalUnit, kTargetDevice };

    explicit Designation(ByteView bytes) : bytes_(bytes) {}

    std::size_t size() const { return kDesignator + bytes_.u8(kLength); }
    ByteView designator() const { return bytes_.sub(kDesignator, bytes_.u8(kLength)); }

    Rank rank() const {
        const bool isAddress = (bytes_.u8(kCoding) & kCodeSetMask) == kBinary &&
                               (bytes_.u8(kKind) & kTypeMask) == kNaa &&
                               bytes_.u8(kLength) == kAddressSize && bytes_.holds(0, size());
        if (!isAddress) return kNoAddress;

        const bool namesProtocol = bytes_.flag(kKind, kProtocolValid);
        const bool isSas = namesProtocol && (bytes_.u8(kCoding) & kProtocolMask) == kSas;
        switch (bytes_.u8(kKind) & kAssociationMask) {
            case kOfDevice: return isSas ? kTargetDevice : kNoAddress;
            case kOfPort: return isSas ? kTargetPort : kNoAddress;
            case kOfUnit: return namesProtocol ? kNoAddress : kLogicalUnit;
            default: return kNoAddress;
        }
    }

private:
    static constexpr std::size_t kCoding = 0, kKind = 1, kLength = 3, kDesignator = 4;
    static constexpr std::uint8_t kProtocolMask = 0xF0, kSas = 0x60, kCodeSetMask = 0x0F,
                                  kBinary = 1;
    static constexpr std::uint8_t kProtocolValid = 0x80, kTypeMask = 0x0F, kNaa = 3;
    static constexpr std::uint8_t kAssociationMask = 0x30, kOfUnit = 0x00, kOfPort = 0x10,
                                  kOfDevice = 0x20;
    static constexpr std::uint8_t kAddressSize = 8;

    ByteView bytes_;
};

/// The last of the most telling addresses on the page; empty if there is none.
ByteView findSASAddress(ByteView page) {
    if (page.u8(kPageCode) != kDeviceIdentification) return {};

    ByteView address;
    Designation::Rank needed = Designation::kTargetPort;
    for (ByteView rest = page.sub(kHeaderSize); !rest.empty();) {
        const Designation designation(rest);
        if (designation.rank() >= needed) {
            needed = designation.rank();
            address = designation.designator();
        }
        rest = rest.sub(designation.size());
    }
    return address;
}

}  // namespace

ZyrInquiryVPD::ZyrInquiryVPD(int adapterID, const _LDTree& path, int lun)
    : LinuxZyronaCommand(adapterID, path, kUsualDataSize, "ZyrInquiryVPD"), lun_(lun) {
    init();
}

void ZyrInquiryVPD::init() {
    for (const std::uint8_t code : readWholePage(kSupportedPages).sub(kHeaderSize)) {
        supportedPages_.set(code);
    }
}

void ZyrInquiryVPD::getPage(std::uint8_t code, std::uint16_t length) {
    const int wanted = std::min<int>(length, kUsualDataSize);
    setInputLength(wanted);
    issue(reading(inquiryBlock(lun_, kEnableVpd).page(code).be16(kAllocationLength, wanted)),
          {.request = {"\n\nInput buffer (ZyrInquiryVPD)\n"},
           .result = "SCSI inquiry ioctl return = %d\n"});
    if (!isCommandOK()) return;
    diagnose(Diagnostic::Replies, "\n\nOutput buffer (ZyrInquiryVPD page %d)\n", code);
    diagnoseBytes(Diagnostic::Replies, "", reply().sub(0, wanted));
}

std::string ZyrInquiryVPD::getUnitSerialNumber() {
    if (!supportsPage(kUnitSerialNumber)) return {};
    const ByteView serial = readWholePage(kUnitSerialNumber).sub(kHeaderSize);
    char text[UINT8_MAX + 1] = {};
    StringUtils::safeASCIICopy(text, serial.data(), static_cast<int>(serial.size()));
    return text;
}

ByteView ZyrInquiryVPD::getDeviceIdentificationPage() {
    return supportsPage(kDeviceIdentification) ? readWholePage(kDeviceIdentification) : ByteView();
}

bool ZyrInquiryVPD::getSASAddress(std::uint32_t& first, std::uint32_t& second) {
    const ByteView address = findSASAddress(getDeviceIdentificationPage());
    second = address.le32(0);
    first = address.le32(sizeof second);
    return !address.empty();
}

// An older device reads the allocation length from its low byte alone: the byte in front was
// reserved before the length grew to two bytes. So the first read asks for no more than one byte
// can say, which every device reads alike and which holds any page of a one-byte length; only a
// longer page is read again, whole or as much of it as the data area holds.
ByteView ZyrInquiryVPD::readWholePage(std::uint8_t code) {
    getPage(code, kOneByteLength);
    if (!isCommandOK()) return {};
    const std::size_t size = pageSize(code, reply());
    if (size > kOneByteLength) {
        getPage(code, static_cast<std::uint16_t>(std::min<std::size_t>(size, kUsualDataSize)));
        if (!isCommandOK()) return {};
    }
    return reply().sub(0, getInputLength()).sub(0, pageSize(code, reply()));
}
