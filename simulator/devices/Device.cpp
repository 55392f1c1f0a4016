/*
 * Answers the SCSI commands that any device understands: readiness, request sense, inquiry and
 * vital product data. Device::execute() builds each answer in full and then cuts it to the
 * allocation length in the CDB. Other commands are refused as unknown, so a derived class can
 * handle its own and pass on the rest.
 */
#include "simulator/devices/Device.h"

#include "simulator/devices/Sense.h"

namespace sim {
namespace {

constexpr std::uint8_t kSupportedPages = 0x00, kSerialNumberPage = 0x80, kIdentificationPage = 0x83;
constexpr Field kPageCode = u8(2), kAllocationLength = be16(3), kShortAllocationLength = u8(4);

Bytes sasDesignator(std::uint64_t address) {
    constexpr std::uint8_t kSasBinary = 0x61, kTargetDeviceNaa = 0xA3;
    Bytes designator{kSasBinary, kTargetDeviceNaa, 0, sizeof address};
    // Lands right behind the four header bytes, the last of which gives the address's length of 8.
    put(designator, be64(designator.size()), address);
    return designator;
}

}  // namespace

Reply Device::execute(const Request& request) {
    const std::size_t room = get(request.cdb, kAllocationLength);
    // With an allocation length of 0x0124, an older device sees just 0x24 and returns 36 bytes.
    const std::size_t inquiryRoom =
        oneByteInquiryLength ? get(request.cdb, kShortAllocationLength) : room;
    switch (request.op) {
        case Op::TestUnitReady: return ready ? success() : sense::notReady();
        case Op::RequestSense: return cutTo(room, success(sense::fixed(sense::kNoSense, 0)));
        case Op::Inquiry: return cutTo(inquiryRoom, success(inquiryData()));
        case Op::Vpd: return cutTo(inquiryRoom, vpdPage(get(request.cdb, kPageCode)));
        default: return sense::unknownCommand();
    }
}

// Length fields inside the data keep their full values, so a caller can tell from a cut answer how
// much room it needs.
Reply Device::cutTo(std::size_t allocationLength, Reply reply) {
    reply.data.resize(std::min(reply.data.size(), allocationLength));
    return reply;
}

Bytes Device::inquiryData() const {
    constexpr std::size_t kSize = 164, kVendor = 8, kProduct = 16, kRevision = 32, kSerial = 36,
                          kFru = 114;
    constexpr std::uint8_t kVersion = 5, kResponseFormat = 2, kFurtherBytes = kSize - 5;

    Bytes data{type, 0, kVersion, kResponseFormat, kFurtherBytes};
    data.resize(kSize);
    putBytes(data, kVendor, padded(vendor, 8));
    putBytes(data, kProduct, padded(product, 16));
    putBytes(data, kRevision, padded(revision, 4));
    putBytes(data, kSerial, padded(serial, 8));
    putBytes(data, kFru, padded(fru, 12));
    return data;
}

Reply Device::vpdPage(std::uint8_t code) const {
    // The list is both the gate and the content of page 0: a code taken out of it is refused and
    // no longer reported.
    if (std::ranges::count(vpdPages, code) == 0) return sense::invalidCommandField();

    Bytes content;
    if (code == kSupportedPages) content = vpdPages;
    if (code == kSerialNumberPage) content = padded(serial, serial.size());
    if (code == kIdentificationPage) content = sasDesignator(sasAddress);

    Bytes page{type, code};
    // The page holds two bytes here, so the length goes to bytes 2 and 3 and the content starts at
    // 4.
    put(page, be16(page.size()), content.size());
    append(page, content);
    return success(page);
}

}  // namespace sim
