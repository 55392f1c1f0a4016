#pragma once

#include "foundation/Enums.h"
#include "transport/zyrona/LinuxZyronaCommand.h"

/// Sets the priority of the background tasks of the logical device at the path.
class ZyrSetPriority : public LinuxZyronaCommand {
public:
    /// The firmware's priorities.
    static constexpr std::uint8_t kHigh = 0x40, kMedium = 0x10, kLow = 0x08;

    /// An unknown level counts as low.
    ZyrSetPriority(int adapterID, const _LDTree& path, EnumPriorityLevel level);

    Ret send();
};
