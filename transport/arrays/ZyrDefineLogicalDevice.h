#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

class ZyrMetaData;

/// Has the controller make a logical device from a metadata record of `length` bytes.
class ZyrDefineLogicalDevice : public LinuxZyronaCommand {
public:
    ZyrDefineLogicalDevice(int adapterID, const _LDTree& path, int length);

    Ret send(const ZyrMetaData& record);

    /// The new device's path below the controller. Means nothing unless send() succeeded.
    _LDTree getNewPath() const;
};
