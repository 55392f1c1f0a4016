#include "velk/changes/IoBlock.h"

#include "transport/drives/ZyrBlockUnblockIO.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"

IoBlock::IoBlock(int adapterID, const _LDTree& path) : adapterID_(adapterID), paths_{path} {
    ret_ = ZyrBlockUnblockIO(adapterID_, path).block();
    taken_ = succeeded(ret_);
    if (!taken_) paths_.clear();
}

IoBlock::IoBlock(const VelkAdapter& adapter, std::span<VelkHardDrive* const> drives)
    : adapterID_(adapter.getAdapterID()) {
    for (const VelkHardDrive* drive : drives) paths_.push_back(drive->getLogicalPath());

    // These drives are about to be overwritten, so even a success with a remark will not do.
    for (const _LDTree& path : paths_) {
        if (Ret ret = ZyrBlockUnblockIO(adapterID_, path).block(); ret != Ret()) {
            ret_ = ret;
            taken_ = false;
        }
    }
}

Ret IoBlock::release() {
    Ret ret;
    for (const _LDTree& path : paths_) ret = ZyrBlockUnblockIO(adapterID_, path).unblock();
    paths_.clear();
    return ret;
}
