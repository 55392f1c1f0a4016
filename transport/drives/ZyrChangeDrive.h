#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// The drive that takes a member's place, and the extent that it is to carry. Sent as it stands.
struct _ChangeDriveBlock {
    _LDTree path{};
    std::uint32_t firstBlock = 0;
    std::uint32_t lastBlock = 0;
};

static_assert(sizeof(_ChangeDriveBlock) == 60);

/// Puts a drive in the place of an array member. The path is the logical device's, followed by the
/// member's index.
class ZyrChangeDrive : public LinuxZyronaCommand {
public:
    ZyrChangeDrive(int adapterID, const _LDTree& path);

    Ret send(const _ChangeDriveBlock& block);
};
