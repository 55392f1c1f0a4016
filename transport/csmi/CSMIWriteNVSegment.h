#pragma once

#include <cstdint>

#include "transport/csmi/NVSegmentCommand.h"

/// Writes a non-volatile segment, in as many pieces of up to `capacity` bytes as are sent.
class CSMIWriteNVSegment : public NVSegmentCommand {
public:
    CSMIWriteNVSegment(int adapterID, int capacity);

    /// A length above the capacity, or without data, fails with kBadParameter, and nothing is sent.
    Ret send(std::uint32_t segment, std::uint32_t offset, std::uint32_t length,
             const std::uint8_t* data);

private:
    std::uint32_t capacity_;
};
