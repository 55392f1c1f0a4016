#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

class ZyrMetaData;

/// Makes the drive at the path a hot spare, with a metadata record of `length` bytes.
class ZyrCreateSpare : public LinuxZyronaCommand {
public:
    ZyrCreateSpare(int adapterID, const _LDTree& path, int length);

    Ret send(const ZyrMetaData& record);
};
