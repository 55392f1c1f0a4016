#pragma once

#include "transport/zyrona/LinuxZyronaCommand.h"

/// Tells the controller which drives, and which extent of each, make up the logical device at the
/// path. The definition block is `length` bytes long.
class ZyrDefineArray : public LinuxZyronaCommand {
public:
    ZyrDefineArray(int adapterID, const _LDTree& path, int length);

    /// A shorter block is filled up with zeros; a longer one is refused.
    Ret send(ByteView block);
};
