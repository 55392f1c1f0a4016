#pragma once

#include "foundation/LDTree.h"
#include "foundation/Ret.h"

/// Blocks the host's I/O to one unit while a change is made, and unblocks it on every way out
/// unless told to keep() it. The unblock is sent also where the block failed: its answer may have
/// been lost after the controller blocked.
class IoBlock {
public:
    /// Blocks the logical drive at `path`, or the drive with that logical path.
    IoBlock(int adapterID, const _LDTree& path);
    ~IoBlock() { release(); }
    IoBlock(const IoBlock&) = delete;
    IoBlock& operator=(const IoBlock&) = delete;

    bool taken() const { return succeeded(ret_); }

    /// Why the block was not taken.
    Ret getRet() const { return ret_; }

    /// Leaves the block to the firmware: the unit has a new role, is gone, or is being initialised.
    void keep() { mustUnblock_ = false; }

    /// Unblocks now, and answers as that request did.
    Ret release();

private:
    int adapterID_;
    _LDTree path_;
    Ret ret_;
    bool mustUnblock_;
};
