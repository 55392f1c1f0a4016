// Putting a hot spare in a lost member's place, for controllers that do not do it themselves.

#include <optional>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/LDPathUtils.h"
#include "transport/arrays/ZyrRecreateDevice.h"
#include "transport/drives/ZyrChangeDrive.h"
#include "velk/changes/Aftermath.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"
#include "velk/spares/ArrayRecord.h"
#include "velk/spares/SpareRules.h"

namespace {

constexpr std::uint32_t kWriteMembersStep = 10;

/// The place of the member that an array has lost.
struct Vacancy {
    std::uint8_t index = 0;
    /// Of the extent that the spare is to carry: its last block less its first, as a healthy
    /// member's entry has it.
    std::uint32_t span = 0;
};

/// Where the spare is to carry the lost member's data.
struct Extent {
    std::uint32_t firstBlock = 0;
    std::uint32_t lastBlock = 0;
};

bool hasSpares(const VelkAdapter& adapter) {
    return adapter.getLimit(Limit::AssignedSparesPerArray) != 0 ||
           adapter.getLimit(Limit::GlobalSpares) != 0;
}

/// The array's dedicated spares, and then the global ones.
std::vector<VelkHardDrive*> sparesFor(const VelkBasicLogicalDrive& array,
                                      const std::vector<VelkHardDrive*>& spares) {
    std::vector<VelkHardDrive*> found;
    for (VelkHardDrive* spare : spares) {
        if (spare->getArrayUniqueID() == array.getUniqueID()) found.push_back(spare);
    }
    for (VelkHardDrive* spare : spares) {
        if (!namesAnArray(*spare)) found.push_back(spare);
    }
    return found;
}

bool isLost(const RecordEntry& entry) {
    return entry.state == ZyrStoredMember::kOutOfService ||
           entry.state == ZyrStoredMember::kMissing;
}

Ret findVacancy(ArrayRecord& record, Vacancy& vacancy) {
    if (!record.holdsItsMembers()) return badParameter(Refusal::NoSuchDrive);

    int lost = 0;
    std::optional<RecordEntry> healthy;
    for (int index = 0; index < record.getSD_NumMembers(); ++index) {
        const RecordEntry entry = getEntry(record, index);
        if (isLost(entry)) {
            ++lost;
            vacancy.index = index;
        } else if (!record.memberAt(index)) {
            return badParameter(Refusal::NoSuchDrive);
        } else if (entry.state == ZyrStoredMember::kInService) {
            healthy = entry;
        }
    }
    if (lost != 1) return badParameter(Refusal::NotOneMemberLost);
    if (!healthy) return badParameter(Refusal::NoSuchDrive);

    vacancy.span = healthy->lastBlock - healthy->firstBlock;
    return Ret();
}

// The unit alone does not prove that the port reaches this spare: a unit may be listed with
// another drive's ID, and an answer may carry no data. Its own record, which the activation writes
// over, must make it the spare that the tree has.
Ret checkOwnRecord(const VelkHardDrive& spare) {
    ZyrMetaData record = spare.controller().blankMetaData();
    if (Ret ret = spare.readMetaData(record); failed(ret)) return ret;
    return isOwnRecord(record, spare) ? Ret() : badParameter(Refusal::DriveInUse);
}

// As creation places an extent: after the sectors reserved at the start, which hold the drive's
// record on controllers that keep one there. The rebuild writes all of the extent.
std::optional<Extent> extentOn(const VelkHardDrive& spare, const Vacancy& vacancy) {
    const std::uint32_t firstBlock = spare.controller().getReservedInBeginning();
    if (!holdsExtent(spare, firstBlock, std::uint64_t{vacancy.span} + 1)) return std::nullopt;
    // Within the blocks that a record addresses, as the check has just proved.
    return Extent{firstBlock, firstBlock + vacancy.span};
}

// The controller no longer lists the drive as a spare, and the array's record as it has it now
// names the drive in the member's place; a spare that was pulled meanwhile is not named there.
bool isTakenAfterAll(const VelkHardDrive& spare, const VelkBasicLogicalDrive& array, int index) {
    const std::optional<bool> standsBy =
        Aftermath(spare.controller()).hasSpareAt(spare.getLogicalPath(), spare.getArrayUniqueID());
    if (standsBy.value_or(true)) return false;
    ArrayRecord now(array);
    return succeeded(now.read()) && namesDrive(getEntry(now, index), spare);
}

void enterAsMember(ArrayRecord& record, const VelkHardDrive& spare, const Vacancy& vacancy,
                   const Extent& extent) {
    const std::uint32_t now = recordTime();
    record.setSH_SpareFlag(0);
    record.setSD_Timestamp(now);
    record.setSD_CheckpointLba(0);
    record.setSD_VerifyDate(0);
    record.setSD_RecreateDate(now);
    // Only the array's own spare leaves its slot: where a global spare stands in, the array's
    // own, which could not be put in, still stands by and stays counted.
    if (namesAnArray(spare)) record.setSD_SpareCnt(0);

    RecordEntry entry = spareEntry(spare);
    entry.state = ZyrStoredMember::kOutOfService;
    entry.firstBlock = extent.firstBlock;
    entry.lastBlock = extent.lastBlock;
    setEntry(record, vacancy.index, entry);
}

// The controller has the spare in the member's place by now, so a failure does not stop the
// others from learning it: members whose records disagree would each describe another array.
Ret writeToAllMembers(ArrayRecord& record, const VelkHardDrive& spare, const Vacancy& vacancy) {
    Ret first;
    for (int index = 0; index < record.getSD_NumMembers(); ++index) {
        const VelkHardDrive& drive = index == vacancy.index ? spare : *record.memberAt(index);
        const Ret ret = writeMemberRecord(drive, record, index);
        if (failed(ret) && succeeded(first)) first = ret;
    }
    return first;
}

}  // namespace

Ret VelkAdapter::activateSpares() {
    if (!hasSpares(*this)) return badParameter(Refusal::NoSpareSupport);

    std::vector<VelkHardDrive*> spares = allOf<VelkHardDrive>(this);
    std::erase_if(spares, [](const VelkHardDrive* drive) { return !isSpare(*drive); });
    // Without a spare there is nothing to put in, and nothing to ask.
    if (spares.empty()) return Ret();
    // A member may have failed or gone since the tree was built, and a host that only polls never
    // builds again: the controller's list says which arrays are degraded now. A partial one proves
    // nothing.
    Confirmation units(*this);
    if (failed(units.check())) return Ret();

    for (VelkBasicLogicalDrive* array : allOf<VelkBasicLogicalDrive>(this)) {
        if (!units.isDegraded(*array)) continue;

        // An attempt that failed half way has used its spare up all the same.
        std::erase_if(spares, [](const VelkHardDrive* drive) { return !isSpare(*drive); });
        for (VelkHardDrive* spare : sparesFor(*array, spares)) {
            if (Ret ret = spare->activateHotSpare(array); succeeded(ret)) return ret;
        }
    }
    return Ret();
}

Ret VelkHardDrive::activateHotSpare(VelkBasicLogicalDrive* array) {
    if (!hasSpares(controller())) return notSupported();

    ArrayRecord record(*array);
    if (failed(record.read())) return badParameter(Refusal::RecordUnreadable);
    if (Ret refusal = checkUsable(*this); failed(refusal)) return refusal;

    Vacancy vacancy;
    if (Ret refusal = findVacancy(record, vacancy); failed(refusal)) return refusal;
    const std::optional<_LDTree> memberPath =
        LDPathUtils::concat(array->getPath(), {vacancy.index});
    if (!memberPath) return badParameter(Refusal::NoSuchDrive);
    const std::optional<Extent> extent = extentOn(*this, vacancy);
    if (!extent) return badParameter(Refusal::DriveTooSmall);

    // The spare must still stand by, and the others still be the array's members.
    Confirmation confirmation(controller());
    confirmation.asInTree(*this).logicalDrive(*array);
    for (int index = 0; index < record.getSD_NumMembers(); ++index) {
        if (index != vacancy.index) confirmation.asInTree(*record.memberAt(index));
    }
    if (Ret ret = confirmation.check(); failed(ret)) return ret;
    if (Ret refusal = checkOwnRecord(*this); failed(refusal)) return refusal;

    const _ChangeDriveBlock change{
        .path = logicalPath_, .firstBlock = extent->firstBlock, .lastBlock = extent->lastBlock};
    // An answer that was lost may follow a spare that the controller has put in the member's
    // place: the activation then goes on, as the members must learn of it and the rebuild be
    // started.
    if (Ret ret = ZyrChangeDrive(getAdapterID(), *memberPath).send(change);
        failed(ret) && !isTakenAfterAll(*this, *array, vacancy.index)) {
        return ret;
    }
    // This tree may serve another pass, which must not give the drive to a second array.
    updateState(EnumPhysicalDeviceState::Rebuilding);

    enterAsMember(record, *this, vacancy, *extent);
    if (Ret ret = writeToAllMembers(record, *this, vacancy); failed(ret)) {
        return atStep(ret, kWriteMembersStep);
    }
    return ZyrRecreateDevice(getAdapterID(), *memberPath).send();
}
