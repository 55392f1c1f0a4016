#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

class ZyrMetaData;

/// Writes a metadata record of `length` bytes into the reserved sectors of the drive at the path.
class ZyrWriteMetaData : public LinuxZyronaCommand {
public:
    ZyrWriteMetaData(int adapterID, const _LDTree& path, int length);

    /// Always writes one whole sector, the record followed by zeros. A longer record is refused.
    Ret writeToDevice(const ZyrMetaData& record);

private:
    int length_;
};
