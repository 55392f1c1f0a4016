#pragma once

#include "foundation/Enums.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Starts the initialisation of the array at the path.
class ZyrInitializeArray : public LinuxZyronaCommand {
public:
    ZyrInitializeArray(int adapterID, const _LDTree& path, EnumInitMethod method);

    Ret send();
};
