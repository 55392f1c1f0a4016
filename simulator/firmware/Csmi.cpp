/*
 * Answers CSMI requests from the state of the simulated controller. answerCsmi() finds the handler
 * by operation, checks the least buffer size and lets the handler edit a copy of the request's
 * data, which becomes the reply; bytes that a handler does not set return as they were sent. Bad
 * requests fail by a firmware status, but those for a missing or too short flash segment succeed
 * as requests and carry an error in the buffer. Written firmware stays in the controller's flash,
 * where later reads find it.
 */
#include "simulator/firmware/Csmi.h"

namespace sim {
namespace {

constexpr std::uint32_t kBadControlCode = 2, kInvalidParameter = 3;  // return codes

// The requests on a segment of the non-volatile memory. They fail by a status of their own.
constexpr std::uint32_t kFirmwareSegment = 0x90000000, kCompatibilitySegment = 0x80000140;
// The segment requests have these fields in common but differ after them: a read returns its count
// at 36 and data from 40, while a write brings its data from 36 on.
constexpr Field kSegmentStatus = le32(20), kSegment = le32(24), kOffset = le32(28),
                kLength = le32(32);
constexpr std::uint32_t kNoSuchBytes = 1;

void driverConfig(Controller& controller, Bytes& buffer) {
    std::size_t offset = 154;
    // The numbers follow each other without a gap, two bytes each, so the place of the BIOS
    // version depends on how many numbers the driver version has.
    for (const auto& version : {controller.driverVersion, controller.biosVersion}) {
        for (const std::uint16_t number : version) {
            put(buffer, le16(offset), number);
            offset += sizeof number;
        }
    }
}

/// Each port has one phy, which leads to the first device with that port number.
void phyInfo(Controller& controller, Bytes& buffer) {
    constexpr Field kPhyCount = u8(20);
    constexpr std::size_t kFirstEntry = 24, kEntrySize = 64;
    constexpr Field kType = u8(0), kInitiators = u8(2), kAddress = be64(12), kRate = u8(29),
                    kMinimumRates = u8(30), kMaximumRates = u8(31), kAttachedType = u8(36),
                    kAttachedTargets = u8(39), kAttachedAddress = be64(48);
    constexpr std::uint8_t kEndDevice = 0x10, kSata = 0x01, kSsp = 0x08, kEveryProtocol = 0x0F;

    put(buffer, kPhyCount, controller.ports);
    for (int phy = 0; phy < controller.ports; ++phy) {
        // Entries are 64 bytes apart after a 24-byte head: phy 2 starts at 24 + 128 = 152.
        const std::size_t entry = kFirstEntry + kEntrySize * phy;
        put(buffer, kType.at(entry), kEndDevice);
        put(buffer, kInitiators.at(entry), kEveryProtocol);
        put(buffer, kAddress.at(entry), controller.sasAddress());
        put(buffer, kMinimumRates.at(entry), linkRateLimits(false));
        put(buffer, kMaximumRates.at(entry), linkRateLimits(controller.fast));

        for (const auto& device : controller.devices()) {
            // A phy without a present device gets no rate and no attached fields, and these stay
            // as the caller sent them.
            if (!device->present || device->port != phy) continue;
            // The link is fast only if both ends are.
            put(buffer, kRate.at(entry), linkRate(controller.fast && device->fast));
            put(buffer, kAttachedType.at(entry), kEndDevice);
            put(buffer, kAttachedTargets.at(entry), device->sata ? kSata : kSsp);
            put(buffer, kAttachedAddress.at(entry), device->sasAddress);
            // Stops at the first match, so a second device on the same port does not overwrite the
            // entry.
            break;
        }
    }
}

/// There is no expander to answer.
void smpPassThrough(Controller&, Bytes&) {}

void flashConfig(Controller& controller, Bytes& buffer) {
    put(buffer, le16(20), controller.pci.vendorId);
    put(buffer, le16(22), controller.pci.deviceId);
    put(buffer, le16(24), controller.pci.subVendorId);
    put(buffer, le16(26), controller.pci.subDeviceId);
    put(buffer, le32(28), controller.flash.controllerFlags);
    put(buffer, le16(32), controller.flash.manufacturerId);
    put(buffer, le16(34), controller.flash.deviceId);
}

/// Empty for a segment that is not there.
Bytes contentOf(const Flash& flash, std::uint32_t segment) {
    constexpr std::size_t kCompatibilitySize = 24;
    constexpr Field kCompatibilityFlags = u8(12);
    if (segment == kFirmwareSegment) return flash.firmware;
    // Negative flags mean that the compatibility segment does not exist; 0 is a valid value and
    // gives a segment of 24 bytes.
    if (segment != kCompatibilitySegment || flash.compatibilityFlags < 0) return {};
    Bytes content(kCompatibilitySize);
    put(content, kCompatibilityFlags, flash.compatibilityFlags);
    return content;
}

/// Whether the bytes asked for lie both in the segment and in the buffer from `data` on.
bool isInReach(const Bytes& buffer, std::size_t data, const Bytes& content) {
    // The 64-bit length makes both sums 64 bits wide, so a large 32-bit offset and length cannot
    // wrap round to a small sum. With data from 40 on, a buffer of 48 bytes has room for 8.
    const std::uint64_t length = get(buffer, kLength);
    return data + length <= buffer.size() && get(buffer, kOffset) + length <= content.size();
}

void segmentProperties(Controller& controller, Bytes& buffer) {
    constexpr Field kSize = le32(32), kImageSize = le32(36);
    const std::size_t size = contentOf(controller.flash, get(buffer, kSegment)).size();
    // An empty firmware image is reported just like a segment that does not exist.
    put(buffer, kSegmentStatus, size ? 0 : kNoSuchBytes);
    put(buffer, kSize, size);
    put(buffer, kImageSize, size);
}

void readSegment(Controller& controller, Bytes& buffer) {
    constexpr Field kBytesRead = le32(36);
    constexpr std::size_t kData = 40;
    const Bytes content = contentOf(controller.flash, get(buffer, kSegment));
    // Checked before the copy; on failure the data and the count of bytes read stay as the caller
    // sent them.
    if (!isInReach(buffer, kData, content)) return put(buffer, kSegmentStatus, kNoSuchBytes);
    putBytes(buffer, kData, slice(content, get(buffer, kOffset), get(buffer, kLength)));
    put(buffer, kBytesRead, get(buffer, kLength));
}

void writeSegment(Controller& controller, Bytes& buffer) {
    constexpr std::size_t kData = 36;
    // A reference, because contentOf() returns a copy and a write to that would be lost.
    Bytes& firmware = controller.flash.firmware;
    // Only the firmware segment can be written, and the range must lie within its present size, so
    // a write replaces bytes but never lengthens the image.
    if (get(buffer, kSegment) != kFirmwareSegment || !isInReach(buffer, kData, firmware)) {
        return put(buffer, kSegmentStatus, kNoSuchBytes);
    }
    putBytes(firmware, get(buffer, kOffset), slice(buffer, kData, get(buffer, kLength)));
}

// The least sizes cover the fixed fields, and for PhyInfo a whole table: 24 + 32 times 64 is 2072.
// For reading and writing a segment they end where the data starts, and isInReach() checks the
// rest.
constexpr struct {
    Op op;
    std::size_t leastSize;
    void (*carryOut)(Controller&, Bytes& buffer);
} kHandlers[] = {
    {Op::DriverConfig, 200, driverConfig},          {Op::PhyInfo, 2072, phyInfo},
    {Op::SmpPassThrough, 2088, smpPassThrough},     {Op::FlashConfig, 40, flashConfig},
    {Op::SegmentProperties, 40, segmentProperties}, {Op::ReadSegment, 40, readSegment},
    {Op::WriteSegment, 36, writeSegment},
};

}  // namespace

Reply answerCsmi(Controller& controller, const Request& request) {
    for (const auto& handler : kHandlers) {
        if (handler.op != request.op) continue;
        // Handlers do not check for the fixed fields themselves, so this must come before the
        // call.
        if (request.data.size() < handler.leastSize) return firmwareStatus(kInvalidParameter);
        Reply reply = success(request.data);
        handler.carryOut(controller, reply.data);
        return reply;
    }
    return firmwareStatus(kBadControlCode);
}

}  // namespace sim
