// VelkBasicLogicalDrive: settings, the name, and deletion.

#include <algorithm>
#include <optional>

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "RaidModel/Interface/task/Progress.h"
#include "transport/arrays/ZyrMarkArrayBootable.h"
#include "transport/arrays/ZyrReactivateArray.h"
#include "transport/arrays/ZyrServiceArrayDelete.h"
#include "transport/drives/ZyrConfigureSingleDrive.h"
#include "transport/drives/ZyrDriveCacheSettings.h"
#include "velk/changes/Aftermath.h"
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

// A record at the spare's port that is not its own, as a host that died or an answer without data
// may leave it, is left alone.
Renaming renameSpareRecord(const VelkHardDrive& spare, const char* name) {
    ZyrMetaData record = spare.controller().blankMetaData();
    if (Ret ret = spare.readMetaData(record); failed(ret)) return {ret, Ret()};
    if (!isOwnRecord(record, spare)) return {badParameter(Refusal::NotThisSpare), Ret()};
    record.setSD_Alias(name);
    return {Ret(), writeRecord(spare, record)};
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

// Passes over a spare that cannot be read or whose record is not its own, and stops at one that
// cannot be written.
Ret renameSpares(const std::vector<const VelkHardDrive*>& spares, const char* name) {
    for (const VelkHardDrive* spare : spares) {
        if (Ret ret = renameSpareRecord(*spare, name).write; failed(ret)) return ret;
    }
    return Ret();
}

// Tries every member that was confirmed, with the record read then; one whose record no longer
// names the array is passed over. The read counts as failed if none could be read, the write if
// any failed.
Renaming renameMembers(const VelkBasicLogicalDrive& array, const Confirmation& confirmation,
                       const char* name) {
    Renaming all{badParameter(Refusal::NoSuchDrive), Ret()};
    for (const VelkHardDrive* member : array.getMemberDrives()) {
        const ZyrMetaData* read = confirmation.recordOf(*member);
        if (!read) {
            if (failed(all.read)) all.read = confirmation.readingOf(*member);
            continue;
        }
        if (!confirmation.isConfirmed(*member)) continue;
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

/// Where a deletion found that a member kept its record: member i at step 30 + i where its record
/// or boot sector could not be wiped, at 40 + i where its record could not be read, so that
/// nothing showed whether it still names the array.
enum MemberStep : std::uint32_t { kWipeFirstMember = 30, kReadFirstMember = 40 };

/// Whether the array's record, as the controller has it now, counts the member missing: a member
/// whose drive was pulled, or replaced by another.
bool isMissing(ZyrMetaData& arrayRecord, const VelkHardDrive& member) {
    const _LDTree& path = member.getLogicalPath();
    const ZyrStoredMember* entry = arrayRecord.getStoredMember(path.element(path.count() - 1));
    return arrayRecord.hasOwnSignature() && entry &&
           entry->getSM_State() == ZyrStoredMember::kMissing;
}

// Both are tried: a partition table left behind would show the free drive as partitioned.
Ret wipeMember(VelkHardDrive& member, const ZyrMetaData& zeros) {
    const Ret record = writeRecord(member, zeros);
    const Ret bootSector = member.clearMBR();
    return failed(record) ? record : bootSector;
}

// A member that has failed must not stand in the way of a deletion, so the deletion goes on; but a
// member that keeps its record brings the array back, degraded, at the next rescan, and the first
// such member is answered. One whose record could not be read is left alone, for nothing shows
// that it is still a member, and is answered too unless the array's record counts it missing, as a
// new build would show it.
Ret wipeMembers(const VelkBasicLogicalDrive& logicalDrive, const Confirmation& confirmation) {
    const ZyrMetaData zeros = logicalDrive.controller().blankMetaData();
    const std::vector<VelkHardDrive*> members = logicalDrive.getMemberDrives();
    // Read only where a member's record could not be read; where it cannot be read either, no
    // member counts as missing.
    ZyrMetaData arrayRecord = logicalDrive.controller().blankMetaData();
    const auto isConfirmed = [&](const VelkHardDrive* member) {
        return confirmation.isConfirmed(*member);
    };
    if (!std::ranges::all_of(members, isConfirmed)) logicalDrive.readMetaData(arrayRecord);

    Ret first;
    std::uint32_t index = 0;
    for (VelkHardDrive* member : members) {
        Ret ret;
        if (confirmation.isConfirmed(*member)) {
            ret = atStep(wipeMember(*member, zeros), kWipeFirstMember + index);
        } else if (!isMissing(arrayRecord, *member)) {
            ret = atStep(confirmation.readingOf(*member), kReadFirstMember + index);
        }
        if (failed(ret) && succeeded(first)) first = ret;
        ++index;
    }
    return first;
}

/// Where a deletion stopped freeing the dedicated spares: spare i at step 10 + i when the
/// controller did not give it up, at 20 + i when its record could not be wiped. The spares that
/// the tree shows come first, then those that only the controller lists.
enum FreeingStep : std::uint32_t { kReleaseFirstSpare = 10, kWipeFirstSpare = 20 };

/// The spares that the controller listed for the array when the deletion was confirmed but the
/// tree does not show: another host may have dedicated one since the build.
std::vector<_LDTree> sparesOnlyListed(const VelkBasicLogicalDrive& array,
                                      const Confirmation& confirmation,
                                      const std::vector<const VelkHardDrive*>& spares) {
    std::vector<_LDTree> found;
    for (const Confirmation::ListedUnit& unit : confirmation.unitsWith(array.getUniqueID())) {
        const bool isShown = std::ranges::any_of(spares, [&](const VelkHardDrive* spare) {
            return spare->getLogicalPath() == unit.path;
        });
        if (unit.kind == Confirmation::UnitKind::Spare && !isShown) found.push_back(unit.path);
    }
    return found;
}

/// The drive that the tree has at a unit's path, if its record can be reached through it.
const VelkHardDrive* driveReachedAt(VelkAdapter& adapter, const _LDTree& path) {
    for (const VelkHardDrive* drive : allOf<VelkHardDrive>(&adapter)) {
        if (drive->getLogicalPath() == path) {
            return portReachesDrive(*drive).value_or(false) ? drive : nullptr;
        }
    }
    return nullptr;
}

// Once the array is gone, nothing would put its spares to work, and an operator would believe that
// they protect it. Each is tried whatever became of the others; the first failure is answered. A
// spare that only the controller lists keeps its record where the tree has no drive that reaches
// it: the next change takes that record for the leftover that it is.
Ret freeSpares(const VelkBasicLogicalDrive& array, const std::vector<const VelkHardDrive*>& spares,
               const std::vector<_LDTree>& onlyListed) {
    VelkAdapter& adapter = array.controller();
    const ZyrMetaData zeros = adapter.blankMetaData();
    Ret first;
    std::uint32_t i = 0;
    const auto freeOne = [&](Ret ret, const VelkHardDrive* drive) {
        if (failed(ret)) {
            ret = atStep(ret, kReleaseFirstSpare + i);
        } else if (drive && failed(ret = writeRecord(*drive, zeros))) {
            ret = atStep(ret, kWipeFirstSpare + i);
        }
        if (failed(ret) && succeeded(first)) first = ret;
        ++i;
    };
    for (const VelkHardDrive* spare : spares) freeOne(retireSpare(*spare), spare);
    for (const _LDTree& path : onlyListed) {
        freeOne(retireSpareAt(adapter, path, array.getUniqueID()), driveReachedAt(adapter, path));
    }
    return first;
}

constexpr const char* kChange = "deletion of a logical drive";

/// Whether the controller still has the logical drive, after its deletion's answer failed.
std::optional<bool> isKept(VelkBasicLogicalDrive& logicalDrive) {
    const Aftermath after(logicalDrive.controller());
    return logicalDrive.isSingleDrive()
               ? after.hasSingleAt(logicalDrive.getPath(), logicalDrive.getUniqueID())
               : after.hasArray(logicalDrive.getUniqueID());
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
    const Ret wiped = wipeMembers(*this, confirmation);

    const Ret deleted = isSingleDrive() ? ZyrConfigureSingleDrive(getAdapterID(), path_).send(false)
                                        : ZyrServiceArrayDelete(getAdapterID(), path_).send();
    if (failed(deleted)) {
        // The members were wiped first: those of a logical drive that the controller kept get
        // their records back, or it would be gone after the controller's next start. Where it
        // cannot tell, they stay wiped, and the answer is the failure.
        const std::optional<bool> kept = isKept(*this);
        if (kept.value_or(false)) confirmation.restoreRecords();
        if (kept.value_or(true)) return deleted;
    }
    block.keep();
    controller().unregisterLogicalDrive(path_);
    const Ret freed = freeSpares(*this, spares, sparesOnlyListed(*this, confirmation, spares));
    if (failed(wiped)) return doneInPart(wiped, kChange, "clearing a member's record");
    if (failed(freed)) return doneInPart(freed, kChange, "freeing a dedicated spare");
    return failed(deleted) ? Ret() : deleted;
}
