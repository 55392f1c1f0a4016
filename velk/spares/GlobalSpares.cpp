// Global hot spares, and the operations that take spares of either kind.

#include <algorithm>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "transport/identity/ZyrTestUnitReady.h"
#include "velk/changes/Aftermath.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/IoBlock.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/spares/SpareRules.h"

namespace {

constexpr std::string_view kGlobalSpareAlias = "GlobalSpare";

enum Step : std::uint32_t { kBlock = 1, kWriteRecord = 2 };

bool isGlobalSpare(const VelkHardDrive* drive) {
    return isSpare(*drive) && drive->getArrayUniqueID() == VelkHardDrive::kGlobalSpare;
}

// Counted as the controller has them now: another host may have made or deleted some since the
// build.
Ret checkRoomForGlobalSpare(VelkAdapter& adapter, const Confirmation& confirmation) {
    const std::uint32_t limit = adapter.getLimit(Limit::GlobalSpares);
    return confirmation.sparesFor(VelkHardDrive::kGlobalSpare) < limit ? Ret()
                                                                       : Ret(Ret::kParameterLimit);
}

ZyrMetaData globalSpareRecord(const VelkHardDrive& drive) {
    const RecordEntry entry = spareEntry(drive);
    ZyrMetaData record = signedRecord(drive.controller());
    record.setSH_SpareFlag(1);
    record.setSD_Alias(kGlobalSpareAlias);
    record.setSD_ArrayId(VelkHardDrive::kGlobalSpare);
    record.setSD_TotalBlocks(entry.capacity);
    setEntry(record, 0, entry);
    return record;
}

_LDTree pathForWiping(const VelkHardDrive& spare) {
    return isOnSAS(spare) ? spare.getLogicalPath() : spare.getPhysicalPath();
}

bool reportsNotReady(const VelkHardDrive& drive) {
    const ZyrTestUnitReady probe(drive.getAdapterID(), drive.getPhysicalPath());
    return probe.isCommandOK() && !probe.isUnitReady();
}

}  // namespace

Ret VelkHardDrive::createGlobalHotSpare() {
    if (controller().getLimit(Limit::GlobalSpares) == 0) return notSupported();
    if (Ret refusal = checkUsable(*this); failed(refusal)) return refusal;
    // A spare is moved by deleting it first: its array's record names it.
    if (isMember(*this) || isSpare(*this)) return badParameter(Refusal::DriveInUse);

    Confirmation confirmation(controller());
    if (Ret ret = confirmation.toUse(*this).check(); failed(ret)) return ret;
    if (Ret refusal = checkRoomForGlobalSpare(controller(), confirmation); failed(refusal)) {
        return refusal;
    }

    IoBlock block(getAdapterID(), logicalPath_);
    if (!block.taken()) return atStep(block.getRet(), kBlock);

    // Until the controller has taken the drive, a failure gives it back its own record.
    const ZyrMetaData record = globalSpareRecord(*this);
    if (Ret ret = writeRecord(*this, record); failed(ret)) {
        confirmation.restoreRecords();
        return atStep(ret, kWriteRecord);
    }

    // An answer that was lost may follow a spare that the controller took.
    const Ret ret = sendCreateSpare(*this, record);
    if (failed(ret) &&
        !isMadeAfterAll(Aftermath(controller()).hasSpareAt(logicalPath_, kGlobalSpare),
                        [&] { confirmation.restoreRecords(); })) {
        return ret;
    }
    block.keep();
    return failed(ret) ? Ret() : ret;
}

Ret VelkHardDrive::deleteGlobalHotSpare() {
    if (controller().getLimit(Limit::GlobalSpares) == 0) return notSupported();
    // Its reserved sectors may hold anything else: a member's record, or a partition table.
    if (!isSpare(*this)) return badParameter(Refusal::DriveInUse);
    if (!isUnitReady()) return badParameter(Refusal::DriveNotReady);

    Confirmation confirmation(controller());
    if (Ret ret = confirmation.asInTree(*this).check(); failed(ret)) return ret;
    ZyrMetaData held = controller().blankMetaData();
    if (Ret ret = readMetaData(held); failed(ret)) return ret;
    // A spare that the controller lists is deleted whatever record it holds, but for a member's,
    // which the port may reach in its place.
    if (held.hasOwnSignature() && !isSpareRecord(held)) return badParameter(Refusal::DriveInUse);

    // A spare that the controller keeps must keep its record too, also where the answer of the
    // wipe was lost after the drive took it.
    const _LDTree recordPath = pathForWiping(*this);
    const Ret wiped = writeRecord(getAdapterID(), recordPath, controller().blankMetaData());
    if (failed(wiped)) {
        writeRecord(getAdapterID(), recordPath, held);
        return atStep(wiped, kWriteRecord);
    }
    const Ret ret = retireSpare(*this);
    if (failed(ret)) writeRecord(getAdapterID(), recordPath, held);
    return ret;
}

Ret VelkHardDrive::deleteHotSpare() {
    if (!isSpare(*this)) return badParameter(Refusal::DriveInUse);
    return namesAnArray(*this) ? deleteAssignedHotSpare() : deleteGlobalHotSpare();
}

Ret VelkAdapter::testAllSpares() {
    std::uint32_t removals = 0;
    for (VelkHardDrive* drive : allOf<VelkHardDrive>(this)) {
        if (!isSpare(*drive) || !reportsNotReady(*drive)) continue;

        if (isGlobalSpare(drive)) {
            drive->deleteGlobalHotSpare();
        } else {
            drive->deleteAssignedHotSpare();
        }
        ++removals;
    }

    Ret ret;
    ret.setUnsignedReturn(removals);
    return ret;
}
