#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Marks the drive at the path as failed.
class ZyrFailDrive : public LinuxZyronaCommand {
public:
    ZyrFailDrive(int adapterID, const _LDTree& path);

    Ret send();
};
