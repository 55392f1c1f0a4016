#pragma once

#include <cstdint>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Asks a controller for the true target ID of one of its devices. Sent by the constructor.
class ZyrGetTrueID : public LinuxZyronaCommand {
public:
    ZyrGetTrueID(int adapterID, const _LDTree& controllerPath, const _LDTree& devicePath);

    Ret send();

    /// The controller writes it behind the path that it was sent; 0 if it wrote nothing.
    std::uint8_t getTrueID() const { return getZyronaData().u8(_LDTree::kSize); }

private:
    _LDTree devicePath_;
};
