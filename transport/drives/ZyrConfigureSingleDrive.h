#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Makes the drive at the path a logical device of its own, or releases it from being one.
class ZyrConfigureSingleDrive : public LinuxZyronaCommand {
public:
    ZyrConfigureSingleDrive(int adapterID, const _LDTree& path);

    Ret send(bool configure);
};
