#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads one block of kSectorSize bytes from the drive at the path. The constructor sends; if
/// isCommandOK(), the block is in getZyronaData().
class ZyrReadDevice : public LinuxZyronaCommand {
public:
    ZyrReadDevice(int adapterID, const _LDTree& path, std::uint32_t lba);

    void getPage();

private:
    std::uint32_t lba_;
};
