#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/MutableByteView.h"

/// The memory of one request. It starts zeroed and lies wholly below 4 GiB, because the driver
/// finds the data area through a 32-bit address. Buffers of the usual size are recycled, so that a
/// request costs no system call for its memory.
class IoctlBuffer {
public:
    /// Stays empty when there is no such memory.
    explicit IoctlBuffer(std::size_t size);
    ~IoctlBuffer();
    IoctlBuffer(const IoctlBuffer&) = delete;
    IoctlBuffer& operator=(const IoctlBuffer&) = delete;

    MutableByteView bytes() const { return bytes_; }

private:
    MutableByteView bytes_;
};
