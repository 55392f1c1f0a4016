#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Returns the hot spare at the path to the free drives. `length` only sizes the buffer.
class ZyrDeleteSpare : public LinuxZyronaCommand {
public:
    ZyrDeleteSpare(int adapterID, const _LDTree& path, int length);

    Ret send();
};
