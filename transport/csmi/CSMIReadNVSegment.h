#pragma once

#include <cstdint>

#include "transport/csmi/NVSegmentCommand.h"

/// Reads a non-volatile segment, in as many pieces of up to `capacity` bytes as are sent.
class CSMIReadNVSegment : public NVSegmentCommand {
public:
    CSMIReadNVSegment(int adapterID, int capacity);

    /// A length above the capacity fails with kBadParameter, and nothing is sent.
    Ret send(std::uint32_t segment, std::uint32_t offset, std::uint32_t length);

    std::uint32_t getBytesRead() const;

    /// All `capacity` bytes, of which the piece is the start; empty after a failure.
    ByteView getData() const;

private:
    std::uint32_t capacity_;
};
