#include "transport/csmi/CSMIReadNVSegment.h"

namespace {

constexpr std::uint32_t kControlCode = 0xCC778004;
constexpr std::size_t kBytesRead = 36, kData = 40, kReplyDump = 44;
constexpr int kSizeWithoutData = 43;  // the driver's structure is padded

}  // namespace

CSMIReadNVSegment::CSMIReadNVSegment(int adapterID, int capacity)
    : NVSegmentCommand(adapterID, kControlCode, lengthFor(kSizeWithoutData, capacity),
                       "CSMIReadNVSegment"),
      capacity_(capacity) {}

Ret CSMIReadNVSegment::send(std::uint32_t segment, std::uint32_t offset, std::uint32_t length) {
    if (length > capacity_) return ret = badParameter();
    address(segment, offset, length);
    return transmit({.replyDump = kReplyDump});
}

std::uint32_t CSMIReadNVSegment::getBytesRead() const { return reply().le32(kBytesRead); }

ByteView CSMIReadNVSegment::getData() const {
    return isCommandOK() ? reply().sub(kData, capacity_) : ByteView();
}
