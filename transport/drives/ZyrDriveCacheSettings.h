#pragma once

#include "foundation/Enums.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Sets the write-cache mode of the logical drive or the drive at the path.
class ZyrDriveCacheSettings : public LinuxZyronaCommand {
public:
    ZyrDriveCacheSettings(int adapterID, const _LDTree& path, EnumLogicalDriveCacheMode mode);

    Ret send();

private:
    EnumLogicalDriveCacheMode mode_;
};
