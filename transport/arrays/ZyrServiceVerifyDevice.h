#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Starts a verify of the logical device at the path. A plain verify has `repair` off and `notify`
/// on; a synchronise has both on.
class ZyrServiceVerifyDevice : public LinuxZyronaCommand {
public:
    ZyrServiceVerifyDevice(int adapterID, const _LDTree& path, bool repair, bool notify);

    Ret send();
};
