#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Reads the firmware's device-settings page for the unit at the path. The constructor sends.
class ZyrAdapterDeviceSettings : public LinuxZyronaCommand {
public:
    ZyrAdapterDeviceSettings(int adapterID, const _LDTree& path);

    void getPage();

    /// -1 after a failure.
    int getSCSIInitiatorID() const;
};
