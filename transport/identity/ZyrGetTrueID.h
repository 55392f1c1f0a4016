#pragma once

#include <cstdint>
#include <optional>

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Asks a controller for the true target ID of one of its devices. Sent by the constructor.
class ZyrGetTrueID : public LinuxZyronaCommand {
public:
    ZyrGetTrueID(int adapterID, const _LDTree& controllerPath, const _LDTree& devicePath);

    Ret send();

    /// The ID that the controller writes behind the path that it was sent. None if the request
    /// failed, or if its reply carried no ID: an answer without data is no answer, not ID 0.
    std::optional<std::uint8_t> trueID() const;

private:
    _LDTree devicePath_;
};
