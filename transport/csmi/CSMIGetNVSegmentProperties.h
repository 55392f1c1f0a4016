#pragma once

#include <cstdint>

#include "transport/csmi/NVSegmentCommand.h"

/// Reads the attributes and sizes of a non-volatile segment. Sent by the constructor.
class CSMIGetNVSegmentProperties : public NVSegmentCommand {
public:
    CSMIGetNVSegmentProperties(int adapterID, std::uint32_t segmentID)
        : NVSegmentCommand(adapterID, kControlCode, kSize, "CSMIGetNVSegmentProperties"),
          segmentID_(segmentID) {
        send();
    }

    Ret send() {
        address(segmentID_);
        return transmit({.replyDump = kSize});
    }

    std::uint32_t getSegmentID() const { return segmentID_; }
    std::uint16_t getSegmentAttributes() const { return reply().le16(28); }
    std::uint32_t getSegmentSize() const { return reply().le32(32); }
    std::uint32_t getSegmentImageSize() const { return reply().le32(36); }

private:
    static constexpr std::uint32_t kControlCode = 0xCC778002;
    static constexpr int kSize = 40;

    std::uint32_t segmentID_;
};
