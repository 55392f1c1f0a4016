// Hot spares that stand by for one array.

#include <functional>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "velk/changes/Aftermath.h"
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

Ret checkCreation(const VelkHardDrive& spare, ArrayRecord& record,
                  const Confirmation& confirmation) {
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
    // The record has one spare slot: a second spare would leave the first named by no array. The
    // controller's list says whether a spare holds it: a count and an entry that a dead host or a
    // failed undo left in the record, of a spare that the controller does not have, are written
    // over.
    const std::uint32_t id = record.getSD_ArrayId();
    return confirmation.sparesFor(id) == 0 ? Ret() : Ret(Ret::kParameterLimit);
}

/// Every member whose record the operation rewrites.
Ret confirmMembers(Confirmation& confirmation, ArrayRecord& record) {
    for (const VelkHardDrive* member : record.membersInService()) confirmation.asInTree(*member);
    return confirmation.check();
}

Ret checkOwnRecord(const VelkHardDrive& spare, const ZyrMetaData& own) {
    const Ret refusal = badParameter(Refusal::NotThisSpare);
    if (!own.getSH_SpareFlag()) return atStep(refusal, kNoSpareFlag);
    if (own.getSD_ArrayId() != spare.getArrayUniqueID()) return atStep(refusal, kOtherArray);
    return Ret();
}

/// Whether the records describe the spare, so that its deletion rewrites the members': a refusal
/// says why not.
Ret checkDeletion(const VelkHardDrive& spare, ArrayRecord& record, ZyrMetaData& own) {
    if (record.getSD_SpareCnt() == 0) {
        return atStep(badParameter(Refusal::NotThisSpare), kNoSpareCounted);
    }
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

/// Whether the array's spare slot, which a count keeps, names the drive by its place.
bool slotNames(ArrayRecord& record, const VelkHardDrive& spare) {
    return record.getSD_SpareCnt() != 0 && record.namesOnlyMembers() && record.hasSpareSlot() &&
           namesDrive(getEntry(record, record.spareSlot()), spare);
}

const VelkBasicLogicalDrive* findArrayOf(const VelkHardDrive& spare) {
    for (const auto* array : allOf<VelkBasicLogicalDrive>(&spare.controller())) {
        if (array->getUniqueID() == spare.getArrayUniqueID()) return array;
    }
    return nullptr;
}

/// Of a spare that the controller has given up, whose record could not be wiped (`wiped`) or whose
/// members could not all forget it (`forgotten`): done in part.
Ret answerGivenUp(Ret wiped, Ret forgotten) {
    constexpr const char* kChange = "release of a dedicated spare";
    if (failed(wiped)) return doneInPart(wiped, kChange, "wiping its record");
    if (failed(forgotten)) return doneInPart(forgotten, kChange, "rewriting a member's record");
    return Ret();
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
    if (Ret refusal = checkCreation(*this, record, confirmation); failed(refusal)) return refusal;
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
    // The controller lists no spare for the array: a count that the record keeps is a leftover.
    record.setSD_SpareCnt(1);
    setEntry(record, record.spareSlot(), spareEntry(spare));
    if (Ret ret = record.writeToMembersInService(kEnterInFirstMember); failed(ret))
        return undo(ret);

    record.setSH_SpareFlag(1);
    if (Ret ret = writeMemberRecord(spare, record, record.spareSlot()); failed(ret)) {
        return undo(atStep(ret, kWriteSpare));
    }

    // An answer that was lost may follow a spare that the controller took.
    const Ret ret = sendCreateSpare(spare, record);
    if (failed(ret) &&
        !isMadeAfterAll(Aftermath(spare.controller())
                            .hasSpareAt(spare.getLogicalPath(), record.getSD_ArrayId()),
                        [&] { undo(ret); })) {
        return ret;
    }
    block.keep();
    return failed(ret) ? Ret() : ret;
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
        if (Ret ret = retireSpare(*this); failed(ret)) return atStep(ret, kRetireOrphan);
        return answerGivenUp(wipeRecord(*this, kRetireOrphan + 1), Ret());
    }

    ArrayRecord record(*array);
    ZyrMetaData own = controller().blankMetaData();
    if (failed(record.read()) || failed(readMetaData(own))) {
        return badParameter(Refusal::RecordUnreadable);
    }
    // The controller lists the drive as the array's spare whatever the records say, as a host
    // that died or an undo that failed may have left them, so it is given up all the same. Where
    // the records do not describe it, the members forget it only if their slot names it, and its
    // own record is wiped only where it is a spare's. An array whose record names a member that
    // the tree cannot find keeps the spare: its members' records could not be rewritten.
    const Ret described = checkDeletion(*this, record, own);
    if (described == atStep(badParameter(Refusal::NoSuchDrive), kMemberEntry)) return described;
    const bool isNamed = succeeded(described) || slotNames(record, *this);
    if (isNamed) {
        if (Ret ret = confirmMembers(confirmation, record); failed(ret)) return ret;
    }

    if (Ret ret = retireSpare(*this); failed(ret)) return atStep(ret, kRetire);
    const Ret wiped = isSpareRecord(own) ? wipeRecord(*this, kRetire + 1) : Ret();
    if (!isNamed) return answerGivenUp(wiped, Ret());
    // The controller has given the spare up, so the members forget it whatever else fails: a slot
    // that names a drive which is no spare would hold the array's one slot for nothing.
    record.setSD_SpareCnt(record.getSD_SpareCnt() - 1);
    setEntry(record, record.spareSlot(), {});
    const Ret forgotten =
        record.writeToMembersInService(kRemoveFromFirstMember, ArrayRecord::AfterAFailure::GoOn);
    return answerGivenUp(wiped, forgotten);
}
