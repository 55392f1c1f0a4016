// Hot spares that stand by for one array.

#include <functional>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/IoBlock.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"
#include "velk/spares/ArrayRecord.h"
#include "velk/spares/SpareRules.h"

namespace {

enum CreationStep : std::uint32_t { kBlock = 1, kEnterInFirstMember = 20, kWriteSpare = 30 };
enum DeletionStep : std::uint32_t { kRetireOrphan = 1, kRetire = 3, kRemoveFromFirstMember = 10 };

// Which check gave a refusal that several can give.
enum NotThisSpareStep : std::uint32_t { kNoSpareCounted = 1, kNoSpareFlag = 2, kOtherArray = 3 };
enum NoSuchDriveStep : std::uint32_t { kMemberEntry = 1, kSpareSlot = 2 };

bool hasDedicatedSpares(const VelkAdapter& adapter) {
    return adapter.getLimit(Limit::AssignedSparesPerArray) != 0;
}

Ret checkCreation(const VelkHardDrive& spare, ArrayRecord& record) {
    if (record.getSH_SpareFlag()) return badParameter(Refusal::RecordOfSpare);
    for (const VelkHardDrive* member : record.members()) {
        if (spare.getSize() < member->getSize()) return badParameter(Refusal::DriveTooSmall);
    }
    if (spare.getOSPartitionInfo()) return badParameter(Refusal::DriveHasPartition);

    record.probeMembers();
    if (!spare.isUnitReady()) return badParameter(Refusal::DriveNotReady);
    if (!record.namesOnlyMembers() || !record.hasSpareSlot()) {
        return badParameter(Refusal::NoSuchDrive);
    }
    // A spare, of this array or another, is moved by deleting it first: its array names it.
    if (isMember(spare) || isSpare(spare)) return badParameter(Refusal::DriveInUse);
    // The record has one spare slot: a second spare would leave the first named by no array.
    return record.getSD_SpareCnt() == 0 ? Ret() : Ret(Ret::kParameterLimit);
}

/// Every member whose record the operation rewrites.
Ret confirmMembers(Confirmation& confirmation, ArrayRecord& record) {
    for (const VelkHardDrive* member : record.membersInService()) confirmation.asInTree(*member);
    return confirmation.check();
}

Ret checkOwnRecord(const VelkHardDrive& spare, ZyrMetaData& own) {
    if (failed(spare.readMetaData(own))) return badParameter(Refusal::RecordUnreadable);

    const Ret refusal = badParameter(Refusal::NotThisSpare);
    if (!own.getSH_SpareFlag()) return atStep(refusal, kNoSpareFlag);
    if (own.getSD_ArrayId() != spare.getArrayUniqueID()) return atStep(refusal, kOtherArray);
    return Ret();
}

Ret checkDeletion(const VelkHardDrive& spare, ArrayRecord& record) {
    if (record.getSD_SpareCnt() == 0) {
        return atStep(badParameter(Refusal::NotThisSpare), kNoSpareCounted);
    }
    ZyrMetaData own = spare.controller().blankMetaData();
    if (Ret refusal = checkOwnRecord(spare, own); failed(refusal)) return refusal;

    record.probeMembers();
    const Ret refusal = badParameter(Refusal::NoSuchDrive);
    if (!record.namesOnlyMembers()) return atStep(refusal, kMemberEntry);
    // The slot keeps the place that the spare had when it was dedicated, and so does the copy in
    // the spare's own record: a spare that has moved since is still the one that the slot names, a
    // spare that another host put in the slot since is not.
    const int slot = record.spareSlot();
    if (!record.hasSpareSlot() || getEntry(record, slot) != getEntry(own, slot)) {
        return atStep(refusal, kSpareSlot);
    }
    return Ret();
}

const VelkBasicLogicalDrive* findArrayOf(const VelkHardDrive& spare) {
    for (const auto* array : allOf<VelkBasicLogicalDrive>(&spare.controller())) {
        if (array->getUniqueID() == spare.getArrayUniqueID()) return array;
    }
    return nullptr;
}

/// Of a spare that the controller has given up. One that is not ready keeps its record.
Ret wipeRecord(const VelkHardDrive& spare, std::uint32_t step) {
    if (!spare.isUnitReady()) return Ret();
    const Ret wiped = writeRecord(spare, spare.controller().blankMetaData());
    return failed(wiped) ? atStep(wiped, step) : Ret();
}

}  // namespace

Ret VelkHardDrive::createAssignedHotSpare(VelkBasicLogicalDrive* array) {
    if (!hasDedicatedSpares(controller())) return notSupported();
    if (!array || array->getAdapter() != getAdapter()) return badParameter(Refusal::NoSuchDrive);

    // The array first: a record that another host has made anew is no reason for a refusal of its
    // own, but a sign that the tree is old.
    Confirmation confirmation(controller());
    if (Ret ret = confirmation.logicalDrive(*array).check(); failed(ret)) return ret;

    ArrayRecord record(*array);
    if (failed(record.read())) return badParameter(Refusal::RecordUnreadable);
    if (Ret refusal = checkCreation(*this, record); failed(refusal)) return refusal;
    confirmation.toUse(*this);
    if (Ret ret = confirmMembers(confirmation, record); failed(ret)) return ret;

    return dedicateSpare(*this, record, [&] { confirmation.restoreRecords(); });
}

Ret dedicateSpare(const VelkHardDrive& spare, ArrayRecord& record,
                  const std::function<void()>& restoreRecords) {
    IoBlock block(spare.getAdapterID(), spare.getLogicalPath());
    if (!block.taken()) return atStep(block.getRet(), kBlock);

    // Until the controller has taken the spare, a failure gives every drive back its own record.
    const auto undo = [&](Ret ret) {
        restoreRecords();
        return ret;
    };
    record.setSD_SpareCnt(record.getSD_SpareCnt() + 1);
    setEntry(record, record.spareSlot(), spareEntry(spare));
    if (Ret ret = record.writeToMembersInService(kEnterInFirstMember); failed(ret))
        return undo(ret);

    record.setSH_SpareFlag(1);
    if (Ret ret = writeMemberRecord(spare, record, record.spareSlot()); failed(ret)) {
        return undo(atStep(ret, kWriteSpare));
    }

    const Ret ret = sendCreateSpare(spare, record);
    if (failed(ret)) return undo(ret);
    block.keep();
    return ret;
}

Ret VelkHardDrive::deleteAssignedHotSpare() {
    if (!hasDedicatedSpares(controller())) return notSupported();
    if (!isSpare(*this)) return badParameter(Refusal::DriveInUse);

    Confirmation confirmation(controller());
    confirmation.asInTree(*this);
    const VelkBasicLogicalDrive* array = findArrayOf(*this);
    if (array) confirmation.logicalDrive(*array);
    if (Ret ret = confirmation.check(); failed(ret)) return ret;
    if (!array) {
        if (Ret ret = sendDeleteSpare(*this); failed(ret)) return atStep(ret, kRetireOrphan);
        return wipeRecord(*this, kRetireOrphan + 1);
    }

    ArrayRecord record(*array);
    if (failed(record.read())) return badParameter(Refusal::RecordUnreadable);
    if (Ret refusal = checkDeletion(*this, record); failed(refusal)) return refusal;
    if (Ret ret = confirmMembers(confirmation, record); failed(ret)) return ret;

    if (Ret ret = sendDeleteSpare(*this); failed(ret)) return atStep(ret, kRetire);
    // The controller has given the spare up, so the members forget it whatever else fails: a slot
    // that names a drive which is no spare would hold the array's one slot for nothing.
    const Ret wiped = wipeRecord(*this, kRetire + 1);
    record.setSD_SpareCnt(record.getSD_SpareCnt() - 1);
    setEntry(record, record.spareSlot(), {});
    const Ret forgotten =
        record.writeToMembersInService(kRemoveFromFirstMember, ArrayRecord::AfterAFailure::GoOn);
    return failed(wiped) ? wiped : forgotten;
}
