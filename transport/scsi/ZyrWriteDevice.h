#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Writes single blocks of kSectorSize bytes to the drive at the path.
class ZyrWriteDevice : public LinuxZyronaCommand {
public:
    ZyrWriteDevice(int adapterID, const _LDTree& path);

    /// Writes `block`, filled up with zeros, at `lba`. getRet() has the outcome.
    void setPage(ByteView block, std::uint32_t lba);
};
