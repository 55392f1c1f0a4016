#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

class SCSICommand;

/// Carries a caller's SCSI command to the device at the path. `command` must outlive the request.
class ZyrSCSIPassthrough : public LinuxZyronaCommand {
public:
    ZyrSCSIPassthrough(int adapterID, const _LDTree& path, SCSICommand& command);

    /// Fills the command's read data and, if its direction asks, its sense data, even when the
    /// device fails it. A command block that is empty or too long, or data that has grown since the
    /// request was made, is refused and the command is left alone.
    Ret send();

private:
    SCSICommand& command_;
};
