#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Starts the rebuild of the logical device or the member at the path.
class ZyrRecreateDevice : public LinuxZyronaCommand {
public:
    ZyrRecreateDevice(int adapterID, const _LDTree& path);

    Ret send();
};
