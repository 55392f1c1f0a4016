#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Brings the array at the path back into service.
class ZyrReactivateArray : public LinuxZyronaCommand {
public:
    ZyrReactivateArray(int adapterID, const _LDTree& path);

    Ret send();
};
