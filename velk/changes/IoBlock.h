#pragma once

#include <span>
#include <vector>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"

class VelkAdapter;
class VelkHardDrive;

/// Blocks the host's I/O while a change is made, and unblocks it on every way out unless told to
/// keep() it.
class IoBlock {
public:
    /// Blocks the logical drive at `path`, or the drive with that logical path. If that fails,
    /// there is nothing to unblock.
    IoBlock(int adapterID, const _LDTree& path);

    /// Asks for every drive, also after a failure, and unblocks every one in the end.
    IoBlock(const VelkAdapter& adapter, std::span<VelkHardDrive* const> drives);

    ~IoBlock() { release(); }
    IoBlock(const IoBlock&) = delete;
    IoBlock& operator=(const IoBlock&) = delete;

    bool taken() const { return taken_; }

    /// Why the block was not taken.
    Ret getRet() const { return ret_; }

    /// Leaves the block to the firmware: the unit has a new role, is gone, or is being initialised.
    void keep() { paths_.clear(); }

    /// Unblocks now, and answers as the last unblock request did.
    Ret release();

private:
    int adapterID_;
    std::vector<_LDTree> paths_;
    Ret ret_;
    bool taken_ = true;
};
