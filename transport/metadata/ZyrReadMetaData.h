#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

class ZyrMetaData;

/// Reads a metadata record of `length` bytes. A failed read leaves the caller's record as it was.
class ZyrReadMetaData : public LinuxZyronaCommand {
public:
    ZyrReadMetaData(int adapterID, const _LDTree& path, int length);

    /// The record that the logical device at the path carries.
    Ret readFromArray(ZyrMetaData& record);

    /// The record in the reserved sectors of the drive at the path.
    Ret readFromDevice(ZyrMetaData& record);

private:
    Ret read(Opcode opcode, ZyrMetaData& record, const char* result, const char* replyTitle);
};
