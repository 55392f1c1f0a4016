#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Makes the array at the path the one that the controller boots from.
class ZyrMarkArrayBootable : public LinuxZyronaCommand {
public:
    ZyrMarkArrayBootable(int adapterID, const _LDTree& path);

    /// The request has no room for `bootable`: either value sets the mark.
    Ret send(bool bootable);
};
