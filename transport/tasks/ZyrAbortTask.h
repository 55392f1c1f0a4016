#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Stops the background task of the logical device at the path.
class ZyrAbortTask : public LinuxZyronaCommand {
public:
    ZyrAbortTask(int adapterID, const _LDTree& path);

    Ret send();
};
