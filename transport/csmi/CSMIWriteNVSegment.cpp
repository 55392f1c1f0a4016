#include "transport/csmi/CSMIWriteNVSegment.h"

namespace {

constexpr std::uint32_t kControlCode = 0xCC778003;
constexpr std::size_t kData = 36, kReplyDump = 40;
constexpr int kSizeWithoutData = 39;  // the driver's structure is padded

}  // namespace

CSMIWriteNVSegment::CSMIWriteNVSegment(int adapterID, int capacity)
    : NVSegmentCommand(adapterID, kControlCode, lengthFor(kSizeWithoutData, capacity),
                       "CSMIWriteNVSegment"),
      capacity_(capacity) {}

Ret CSMIWriteNVSegment::send(std::uint32_t segment, std::uint32_t offset, std::uint32_t length,
                             const std::uint8_t* data) {
    if (length > capacity_ || (length > 0 && !data)) return ret = badParameter();
    address(segment, offset, length);
    buffer().setBytes(kData, {data, length});
    return transmit({.replyDump = kReplyDump});
}
