#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Has the controller at the path scan its channels for devices. The constructor sends; getRet()
/// has the outcome.
class ZyrRescan : public LinuxZyronaCommand {
public:
    ZyrRescan(int adapterID, const _LDTree& path, bool asynchronous);

    Ret send(bool asynchronous);
};
