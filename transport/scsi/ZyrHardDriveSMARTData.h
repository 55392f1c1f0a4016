#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Asks the drive at the path whether it predicts its own failure. The constructor reads the
/// informational exceptions control page and, if the drive has one, its pending sense data.
class ZyrHardDriveSMARTData : public LinuxZyronaCommand {
public:
    ZyrHardDriveSMARTData(int adapterID, const _LDTree& path);

    void getPage();
    void getSenseData();

    bool getSMARTErrorOccurred() const { return errorOccurred_; }

private:
    bool errorOccurred_ = false;
};
