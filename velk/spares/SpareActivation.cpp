// Putting a hot spare in a lost member's place, for controllers that do not do it themselves.

#include <optional>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/LDPathUtils.h"
#include "transport/arrays/ZyrRecreateDevice.h"
#include "transport/drives/ZyrChangeDrive.h"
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
    /// Of the extent that the spare is to carry, which starts at block 0.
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

    vacancy.lastBlock = healthy->lastBlock - healthy->firstBlock;
    return Ret();
}

void enterAsMember(ArrayRecord& record, const VelkHardDrive& spare, const Vacancy& vacancy) {
    const std::uint32_t now = recordTime();
    record.setSH_SpareFlag(0);
    record.setSD_Timestamp(now);
    record.setSD_CheckpointLba(0);
    record.setSD_VerifyDate(0);
    record.setSD_RecreateDate(now);
    record.setSD_SpareCnt(0);

    RecordEntry entry = spareEntry(spare);
    entry.state = ZyrStoredMember::kOutOfService;
    entry.lastBlock = vacancy.lastBlock;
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
    for (VelkBasicLogicalDrive* array : allOf<VelkBasicLogicalDrive>(this)) {
        if (array->getState() != EnumLogicalDeviceState::Degraded) continue;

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
    // The extent starts at block 0, as its entry records it; the rebuild writes all of it, and
    // must leave the spare's record where the controller looks for it.
    if (!holdsExtent(*this, 0, std::uint64_t{vacancy.lastBlock} + 1)) {
        return badParameter(Refusal::DriveTooSmall);
    }

    // The spare must still stand by, and the others still be the array's members.
    Confirmation confirmation(controller());
    confirmation.asInTree(*this).logicalDrive(*array);
    for (int index = 0; index < record.getSD_NumMembers(); ++index) {
        if (index != vacancy.index) confirmation.asInTree(*record.memberAt(index));
    }
    if (Ret ret = confirmation.check(); failed(ret)) return ret;

    const _ChangeDriveBlock change{.path = logicalPath_, .lastBlock = vacancy.lastBlock};
    if (Ret ret = ZyrChangeDrive(getAdapterID(), *memberPath).send(change); failed(ret)) return ret;
    // This tree may serve another pass, which must not give the drive to a second array.
    updateState(EnumPhysicalDeviceState::Rebuilding);

    enterAsMember(record, *this, vacancy);
    if (Ret ret = writeToAllMembers(record, *this, vacancy); failed(ret)) {
        return atStep(ret, kWriteMembersStep);
    }
    return ZyrRecreateDevice(getAdapterID(), *memberPath).send();
}
