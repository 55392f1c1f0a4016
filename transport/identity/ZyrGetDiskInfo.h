#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads the record that tells by which name the operating system knows a logical drive. Sent by
/// the constructor.
class ZyrGetDiskInfo : public LinuxZyronaCommand {
public:
    static constexpr std::size_t kSize = 32;
    using DiskInfo = std::array<std::uint8_t, kSize>;

    /// The name runs from kName to the first kEndOfName, or to the end of the record.
    static constexpr std::size_t kName = 16;
    static constexpr std::uint8_t kEndOfName = 0xFF;

    ZyrGetDiskInfo(int adapterID, const _LDTree& logicalDrivePath);

    Ret send();

    /// The record of the last successful send; zeros before that.
    DiskInfo getDiskInfo() const { return record_; }

private:
    DiskInfo record_{};
};
