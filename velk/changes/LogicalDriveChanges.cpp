// VelkBasicLogicalDrive: settings, the name, and deletion.

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/task/Progress.h"
#include "transport/arrays/ZyrMarkArrayBootable.h"
#include "transport/arrays/ZyrReactivateArray.h"
#include "transport/arrays/ZyrServiceArrayDelete.h"
#include "transport/drives/ZyrConfigureSingleDrive.h"
#include "transport/drives/ZyrDriveCacheSettings.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/IoBlock.h"
#include "velk/changes/Records.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

bool hasKnownTask(VelkBasicLogicalDrive& logicalDrive) {
    Progress progress;
    return succeeded(logicalDrive.getProgress(progress)) &&
           progress.getType() != EnumTaskType::None;
}

struct Renaming {
    Ret read;
    Ret write;  ///< Success if the read failed, since nothing is written then.
};

Renaming renameRecord(const VelkHardDrive& drive, const char* name) {
    ZyrMetaData record = drive.controller().blankMetaData();
    if (Ret ret = drive.readMetaData(record); failed(ret)) return {ret, Ret()};
    record.setSD_Alias(name);
    return {Ret(), writeRecord(drive, record)};
}

// Passes over a spare that cannot be read, and stops at one that cannot be written.
Ret renameSpares(const VelkBasicLogicalDrive& array, const char* name) {
    for (const VelkHardDrive* drive : allOf<VelkHardDrive>(&array.controller())) {
        if (!isSpare(*drive) || drive->getArrayUniqueID() != array.getUniqueID()) continue;
        if (Ret ret = renameRecord(*drive, name).write; failed(ret)) return ret;
    }
    return Ret();
}

// Tries every member. The read counts as failed if none could be read, the write if any failed.
Renaming renameMembers(const VelkBasicLogicalDrive& array, const char* name) {
    Renaming all{badParameter(Refusal::NoSuchDrive), Ret()};
    for (const VelkHardDrive* member : array.getMemberDrives()) {
        const Renaming one = renameRecord(*member, name);
        if (failed(all.read)) all.read = one.read;
        if (failed(one.write)) all.write = one.write;
    }
    return all;
}

Ret stopAnyTask(VelkBasicLogicalDrive& logicalDrive) {
    Progress progress;
    if (Ret ret = logicalDrive.getProgress(progress); failed(ret)) return ret;
    return progress.getType() == EnumTaskType::None ? Ret() : logicalDrive.abortTask(MAX_LONG);
}

// A member that has failed must not stand in the way of a deletion, so the results are ignored.
void wipeMembers(const VelkBasicLogicalDrive& logicalDrive) {
    const ZyrMetaData zeros = logicalDrive.controller().blankMetaData();
    for (VelkHardDrive* member : logicalDrive.getMemberDrives()) {
        writeRecord(*member, zeros);
        member->clearMBR();
    }
}

}  // namespace

Ret VelkBasicLogicalDrive::identifyDevice(bool on) {
    return VelkHardDrive::identifyEach(hardDrives, on);
}

Ret VelkBasicLogicalDrive::setWriteCacheEnable(bool on) {
    using enum EnumLogicalDriveCacheMode;
    return ZyrDriveCacheSettings(getAdapterID(), path_, on ? On : Off).send();
}

// The firmware's request only sets the mark, and moves it from another array: it cannot clear it.
Ret VelkBasicLogicalDrive::setBootable(bool flag) {
    if (!flag || !controller().hasFeature(FeatureEnum::featMarkArrayBootable)) {
        return notSupported();
    }
    return ZyrMarkArrayBootable(getAdapterID(), path_).send(true);
}

Ret VelkBasicLogicalDrive::setState(EnumLogicalDeviceState target) {
    using enum EnumLogicalDeviceState;
    if (!controller().hasFeature(FeatureEnum::featReactivateArray)) return notSupported();
    if (target != Optimal) return notSupported();
    if (state != Offline && state != Degraded) return badParameter();
    if (subState == EnumLogicalDeviceSubState::Unrecoverable) return badParameter();
    return ZyrReactivateArray(getAdapterID(), path_).send();
}

Ret VelkBasicLogicalDrive::setName(const char* newName) {
    if (!newName) return badParameter();
    if (hasKnownTask(*this)) return badParameter(Refusal::TaskRunning);

    IoBlock block(getAdapterID(), path_);
    if (!block.taken()) return block.getRet();
    if (Ret ret = renameSpares(*this, newName); failed(ret)) return ret;
    const Renaming members = renameMembers(*this, newName);
    if (Ret ret = block.release(); failed(ret)) return ret;

    if (failed(members.read)) return members.read;
    name = std::string_view(newName).substr(0, ZyrMetaData::kTextSize);
    return members.write;
}

Ret VelkBasicLogicalDrive::deleteLogicalDrive() {
    if (Ret ret = stopAnyTask(*this); failed(ret)) return ret;

    IoBlock block(getAdapterID(), path_);
    if (!block.taken()) return block.getRet();
    if (!isSingleDrive() && controller().hasFeature(FeatureEnum::featEnableHDDCache)) {
        if (Ret ret = setWriteCacheEnable(true); failed(ret)) return ret;
    }
    wipeMembers(*this);

    const Ret deleted = isSingleDrive() ? ZyrConfigureSingleDrive(getAdapterID(), path_).send(false)
                                        : ZyrServiceArrayDelete(getAdapterID(), path_).send();
    if (failed(deleted)) return deleted;
    block.keep();
    controller().unregisterLogicalDrive(path_);
    return deleted;
}
