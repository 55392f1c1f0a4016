// Global hot spares, and the operations that take spares of either kind.

#include <algorithm>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "transport/identity/ZyrTestUnitReady.h"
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

Ret checkRoomForGlobalSpare(VelkAdapter& adapter) {
    const std::uint32_t limit = adapter.getLimit(Limit::GlobalSpares);
    if (limit == 0) return notSupported();

    const std::uint32_t count =
        std::ranges::count_if(allOf<VelkHardDrive>(&adapter), isGlobalSpare);
    return count < limit ? Ret() : Ret(Ret::kParameterLimit);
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
    if (Ret refusal = checkRoomForGlobalSpare(controller()); failed(refusal)) return refusal;
    if (Ret refusal = checkUsable(*this); failed(refusal)) return refusal;
    // A spare is moved by deleting it first: its array's record names it.
    if (isMember(*this) || isSpare(*this)) return badParameter(Refusal::DriveInUse);

    Confirmation confirmation(controller());
    if (Ret ret = confirmation.toUse(*this).check(); failed(ret)) return ret;

    IoBlock block(getAdapterID(), logicalPath_);
    if (!block.taken()) return atStep(block.getRet(), kBlock);

    // Until the controller has taken the drive, a failure gives it back its own record.
    const ZyrMetaData record = globalSpareRecord(*this);
    if (Ret ret = writeRecord(*this, record); failed(ret)) {
        confirmation.restoreRecords();
        return atStep(ret, kWriteRecord);
    }

    const Ret ret = sendCreateSpare(*this, record);
    if (failed(ret)) {
        confirmation.restoreRecords();
        return ret;
    }
    block.keep();
    return ret;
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
    if (!isSpareRecord(held)) return badParameter(Refusal::DriveInUse);

    const Ret wiped =
        writeRecord(getAdapterID(), pathForWiping(*this), controller().blankMetaData());
    if (failed(wiped)) return atStep(wiped, kWriteRecord);
    // A spare that the controller keeps must keep its record too.
    const Ret ret = sendDeleteSpare(*this);
    if (failed(ret)) writeRecord(getAdapterID(), pathForWiping(*this), held);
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
