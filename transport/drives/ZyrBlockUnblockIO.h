#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Stops and resumes the host's I/O to the drive or logical device at the path. One object may do
/// both; destroying it unblocks nothing.
class ZyrBlockUnblockIO : public LinuxZyronaCommand {
public:
    ZyrBlockUnblockIO(int adapterID, const _LDTree& path);

    Ret block();
    Ret unblock();

private:
    void buildPacket();
};
