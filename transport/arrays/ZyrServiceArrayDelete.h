#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Deletes the array at the path.
class ZyrServiceArrayDelete : public LinuxZyronaCommand {
public:
    ZyrServiceArrayDelete(int adapterID, const _LDTree& path);

    Ret send();
};
