/*
 * Sends the block on construction and at most one unblock after it.
 */
#include "velk/changes/IoBlock.h"

#include <utility>

#include "transport/drives/ZyrBlockUnblockIO.h"

IoBlock::IoBlock(int adapterID, const _LDTree& path)
    : adapterID_(adapterID),
      path_(path),
      ret_(ZyrBlockUnblockIO(adapterID, path).block()),
      mustUnblock_(true) {}

Ret IoBlock::release() {
    // The flag is cleared before sending, so the destructor does not repeat an unblock that
    // failed.
    if (!std::exchange(mustUnblock_, false)) return Ret();
    return ZyrBlockUnblockIO(adapterID_, path_).unblock();
}
