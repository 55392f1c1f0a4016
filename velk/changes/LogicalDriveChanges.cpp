// VelkBasicLogicalDrive: settings, the name, and deletion.

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/task/Progress.h"
#include "transport/arrays/ZyrMarkArrayBootable.h"
#include "transport/arrays/ZyrReactivateArray.h"
#include "transport/arrays/ZyrServiceArrayDelete.h"
#include "transport/drives/ZyrConfigureSingleDrive.h"
#include "transport/drives/ZyrDriveCacheSettings.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/IoBlock.h"
#include "velk/changes/Records.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"
#include "velk/spares/SpareRules.h"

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

std::vector<const VelkHardDrive*> dedicatedSpares(const VelkBasicLogicalDrive& array) {
    std::vector<const VelkHardDrive*> spares;
    for (const VelkHardDrive* drive : allOf<VelkHardDrive>(&array.controller())) {
        if (isSpare(*drive) && drive->getArrayUniqueID() == array.getUniqueID()) {
            spares.push_back(drive);
        }
    }
    return spares;
}

// Passes over a spare that cannot be read, and stops at one that cannot be written.
Ret renameSpares(const std::vector<const VelkHardDrive*>& spares, const char* name) {
    for (const VelkHardDrive* spare : spares) {
        if (Ret ret = renameRecord(*spare, name).write; failed(ret)) return ret;
    }
    return Ret();
}

// Tries every member whose record was read when it was confirmed. The read counts as failed if
// none could be read, the write if any failed.
Renaming renameMembers(const VelkBasicLogicalDrive& array, const Confirmation& confirmation,
                       const char* name) {
    Renaming all{badParameter(Refusal::NoSuchDrive), Ret()};
    for (const VelkHardDrive* member : array.getMemberDrives()) {
        const ZyrMetaData* read = confirmation.recordOf(*member);
        if (!read) {
            if (failed(all.read)) all.read = confirmation.readingOf(*member);
            continue;
        }
        ZyrMetaData record = *read;
        record.setSD_Alias(name);
        all.read = Ret();
        if (Ret ret = writeRecord(*member, record); failed(ret)) all.write = ret;
    }
    return all;
}

/// The logical drive, its spares, and those of its members whose records can be read.
Ret confirm(Confirmation& confirmation, const VelkBasicLogicalDrive& logicalDrive,
            const std::vector<const VelkHardDrive*>& spares) {
    confirmation.logicalDrive(logicalDrive);
    for (const VelkHardDrive* spare : spares) confirmation.asInTree(*spare);
    for (const VelkHardDrive* member : logicalDrive.getMemberDrives()) {
        confirmation.memberIfReadable(*member);
    }
    return confirmation.check();
}

// A member that has failed must not stand in the way of a deletion, so the results are ignored.
// One whose record could not be read is left alone: nothing shows that it is still a member.
void wipeMembers(const VelkBasicLogicalDrive& logicalDrive, const Confirmation& confirmation) {
    const ZyrMetaData zeros = logicalDrive.controller().blankMetaData();
    for (VelkHardDrive* member : logicalDrive.getMemberDrives()) {
        if (!confirmation.isConfirmed(*member)) continue;
        writeRecord(*member, zeros);
        member->clearMBR();
    }
}

/// Where a deletion stopped freeing the dedicated spares: spare i at step 10 + i when the
/// controller did not give it up, at 20 + i when its record could not be wiped.
enum FreeingStep : std::uint32_t { kReleaseFirstSpare = 10, kWipeFirstSpare = 20 };

// Once the array is gone, nothing would put its spares to work, and an operator would believe that
// they protect it. Each is tried whatever became of the others; the first failure is answered.
Ret freeSpares(const std::vector<const VelkHardDrive*>& spares) {
    Ret first;
    for (std::uint32_t i = 0; i < spares.size(); ++i) {
        const VelkHardDrive& spare = *spares[i];
        Ret ret = sendDeleteSpare(spare);
        if (failed(ret)) {
            ret = atStep(ret, kReleaseFirstSpare + i);
        } else if (ret = writeRecord(spare, spare.controller().blankMetaData()); failed(ret)) {
            ret = atStep(ret, kWipeFirstSpare + i);
        }
        if (failed(ret) && succeeded(first)) first = ret;
    }
    return first;
}

}  // namespace

Ret VelkBasicLogicalDrive::identifyDevice(bool on) {
    return VelkHardDrive::identifyEach(hardDrives, on);
}

Ret VelkBasicLogicalDrive::setWriteCacheEnable(bool on) {
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return sendCacheSetting(on);
}

Ret VelkBasicLogicalDrive::sendCacheSetting(bool on) {
    using enum EnumLogicalDriveCacheMode;
    return ZyrDriveCacheSettings(getAdapterID(), path_, on ? On : Off).send();
}

// The firmware's request only sets the mark, and moves it from another array: it cannot clear it.
Ret VelkBasicLogicalDrive::setBootable(bool flag) {
    if (!flag || !controller().hasFeature(FeatureEnum::featMarkArrayBootable)) {
        return notSupported();
    }
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return ZyrMarkArrayBootable(getAdapterID(), path_).send(true);
}

Ret VelkBasicLogicalDrive::setState(EnumLogicalDeviceState target) {
    using enum EnumLogicalDeviceState;
    if (!controller().hasFeature(FeatureEnum::featReactivateArray)) return notSupported();
    if (target != Optimal) return notSupported();
    if (state != Offline && state != Degraded) return badParameter();
    if (subState == EnumLogicalDeviceSubState::Unrecoverable) return badParameter();
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return ZyrReactivateArray(getAdapterID(), path_).send();
}

Ret VelkBasicLogicalDrive::setName(const char* newName) {
    if (!newName) return badParameter();
    if (hasKnownTask(*this)) return badParameter(Refusal::TaskRunning);

    const std::vector<const VelkHardDrive*> spares = dedicatedSpares(*this);
    Confirmation confirmation(controller());
    if (Ret ret = confirm(confirmation, *this, spares); failed(ret)) return ret;

    IoBlock block(getAdapterID(), path_);
    if (!block.taken()) return block.getRet();
    if (Ret ret = renameSpares(spares, newName); failed(ret)) return ret;
    const Renaming members = renameMembers(*this, confirmation, newName);
    if (Ret ret = block.release(); failed(ret)) return ret;

    if (failed(members.read)) return members.read;
    name = std::string_view(newName).substr(0, ZyrMetaData::kTextSize);
    return members.write;
}

Ret VelkBasicLogicalDrive::deleteLogicalDrive() {
    const std::vector<const VelkHardDrive*> spares = dedicatedSpares(*this);
    Confirmation confirmation(controller());
    if (Ret ret = confirm(confirmation, *this, spares); failed(ret)) return ret;

    Progress progress;
    if (Ret ret = getProgress(progress); failed(ret)) return ret;
    if (progress.getType() != EnumTaskType::None) {
        if (Ret ret = stopTask(); failed(ret)) return ret;
    }

    IoBlock block(getAdapterID(), path_);
    if (!block.taken()) return block.getRet();
    if (!isSingleDrive() && controller().hasFeature(FeatureEnum::featEnableHDDCache)) {
        if (Ret ret = sendCacheSetting(true); failed(ret)) return ret;
    }
    wipeMembers(*this, confirmation);

    const Ret deleted = isSingleDrive() ? ZyrConfigureSingleDrive(getAdapterID(), path_).send(false)
                                        : ZyrServiceArrayDelete(getAdapterID(), path_).send();
    if (failed(deleted)) return deleted;
    block.keep();
    controller().unregisterLogicalDrive(path_);
    const Ret freed = freeSpares(spares);
    return failed(freed) ? freed : deleted;
}
