#include "velk/changes/Confirmation.h"

#include <algorithm>
#include <set>

#include "RaidModel/Interface/channel/Channel.h"
#include "transport/config/ZyrDeviceConfigPage.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/Records.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/UnitList.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using Page = ZyrDeviceConfigPage;

Ret disagreement() { return badParameter(Refusal::DriveInUse); }

/// The access type that the controller gives a logical drive's unit. A configured single drive
/// stays a disk.
std::uint8_t accessTypeOf(const VelkBasicLogicalDrive& logicalDrive) {
    switch (logicalDrive.getRaidLevel()) {
        case EnumRaidLevel::Raid0: return Page::kRaid0;
        case EnumRaidLevel::Raid1: return Page::kRaid1;
        case EnumRaidLevel::Raid10: return Page::kRaid10;
        default: return Page::kDisk;
    }
}

bool isArrayUnit(std::uint8_t accessType) {
    return accessType == Page::kRaid0 || accessType == Page::kRaid1 || accessType == Page::kRaid10;
}

// A drive coerced to a smaller size in the tree still reports its whole size to the controller.
bool hasSizeOf(std::uint64_t unitBlocks, const VelkHardDrive& drive) {
    return unitBlocks == 0 || unitBlocks == drive.getNonCoercedSize();
}

}  // namespace

Confirmation& Confirmation::toUse(const VelkHardDrive& drive) {
    return claim(drive, Purpose::ToUse);
}

Confirmation& Confirmation::asInTree(const VelkHardDrive& drive) {
    return claim(drive, Purpose::AsInTree);
}

Confirmation& Confirmation::memberIfReadable(const VelkHardDrive& drive) {
    return claim(drive, Purpose::MemberIfReadable);
}

Confirmation& Confirmation::logicalDrive(const VelkBasicLogicalDrive& drive) {
    logicalDrives_.push_back(&drive);
    return *this;
}

Confirmation& Confirmation::claim(const VelkHardDrive& drive, Purpose purpose) {
    claims_.push_back(
        {.drive = &drive, .purpose = purpose, .record = std::nullopt, .reading = Ret()});
    return *this;
}

Ret Confirmation::check() {
    if (!hasUnits_) {
        if (Ret ret = readUnits(); failed(ret)) return ret;
        hasUnits_ = true;
    }
    for (; checkedLogicalDrives_ < logicalDrives_.size(); ++checkedLogicalDrives_) {
        if (!agrees(*logicalDrives_[checkedLogicalDrives_])) return disagreement();
    }
    for (; checkedClaims_ < claims_.size(); ++checkedClaims_) {
        if (Ret ret = checkDrive(claims_[checkedClaims_]); failed(ret)) return ret;
    }
    return Ret();
}

bool Confirmation::isConfirmed(const VelkHardDrive& drive) const {
    return std::ranges::any_of(
        claims_, [&](const Claim& claim) { return claim.drive == &drive && claim.confirmed; });
}

const ZyrMetaData* Confirmation::recordOf(const VelkHardDrive& drive) const {
    for (const Claim& claim : claims_) {
        if (claim.drive == &drive && claim.record) return &*claim.record;
    }
    return nullptr;
}

Ret Confirmation::readingOf(const VelkHardDrive& drive) const {
    for (const Claim& claim : claims_) {
        if (claim.drive == &drive) return claim.reading;
    }
    return Ret();
}

bool Confirmation::hasLogicalDriveAt(const _LDTree& path,
                                     const VelkBasicLogicalDrive* inTree) const {
    if (inTree) return agrees(*inTree);
    const Unit* unit = unitAt(path);
    return unit && isArrayUnit(unit->accessType);
}

std::vector<Confirmation::ListedUnit> Confirmation::unitsWith(std::uint32_t uniqueID) const {
    std::vector<ListedUnit> found;
    for (const Unit& unit : units_) {
        if (unit.uniqueID != uniqueID) continue;
        if (isArrayUnit(unit.accessType)) found.push_back({unit.path, UnitKind::Array});
        if (unit.accessType == Page::kSpare) found.push_back({unit.path, UnitKind::Spare});
        if (unit.accessType == Page::kDisk) found.push_back({unit.path, UnitKind::Disk});
    }
    return found;
}

// A member, where the controller lists it as a disk, carries its array's unique ID.
std::size_t Confirmation::singleDrives() const {
    std::set<std::uint32_t> arrays;
    for (const Unit& unit : units_) {
        if (isArrayUnit(unit.accessType)) arrays.insert(unit.uniqueID);
    }
    return std::ranges::count_if(units_, [&arrays](const Unit& unit) {
        return unit.accessType == Page::kDisk && unit.uniqueID != VelkHardDrive::kNoArray &&
               !arrays.contains(unit.uniqueID);
    });
}

std::size_t Confirmation::sparesFor(std::uint32_t arrayID) const {
    return std::ranges::count_if(units_, [arrayID](const Unit& unit) {
        return unit.accessType == Page::kSpare && unit.uniqueID == arrayID;
    });
}

bool Confirmation::isDegraded(const VelkBasicLogicalDrive& logicalDrive) const {
    const Unit* unit = unitAt(logicalDrive.getPath());
    return unit && unit->uniqueID == logicalDrive.getUniqueID() && unit->status == Page::kDegraded;
}

void Confirmation::restoreRecords() const {
    for (const Claim& claim : claims_) {
        if (claim.record) writeRecord(*claim.drive, *claim.record);
    }
}

Ret Confirmation::readUnits() {
    const ZyrControllerConfig firstPortion(adapter_.getAdapterID(), adapter_.getPath(), 0);
    if (!firstPortion.isCommandOK()) return firstPortion.getRet();

    units_.clear();
    const bool isWhole = forEachUnit(
        adapter_, firstPortion, adapter_.getUnitsPerPage(), [this](const ZyrConfigPage& page) {
            if (page.getUT_Qualifier() != ZyrConfigPage::kDevice) return;
            const Page unit(page.getUTPage());
            const std::optional<_LDTree> path = adapter_.pathOf(unit.getDT_Path());
            if (!path) return;
            units_.push_back(
                {.path = *path,
                 .uniqueID = unit.getDT_UniqueId(),
                 .accessType = unit.getDT_AccessType(),
                 .status = unit.getDT_Status(),
                 .reportedBus = unit.getDT_ReportedBus(),
                 .reportedID = unit.getDT_ReportedId(),
                 .blocks = adapter_.blockCount(unit.getDT_nBlocks(), unit.getDT_nBlocksHigh())});
        });
    // Without the whole list, a unit that is missing from it proves nothing.
    return isWhole ? Ret() : Ret(Ret::kGeneralFailure);
}

const Confirmation::Unit* Confirmation::unitAt(const _LDTree& path) const {
    const auto found = std::ranges::find(units_, path, &Unit::path);
    return found != units_.end() ? &*found : nullptr;
}

bool Confirmation::agrees(const VelkBasicLogicalDrive& logicalDrive) const {
    const Unit* unit = unitAt(logicalDrive.getPath());
    return unit && unit->accessType == accessTypeOf(logicalDrive) &&
           unit->uniqueID == logicalDrive.getUniqueID() &&
           logicalDrive.getUniqueID() != VelkHardDrive::kNoArray;
}

Ret Confirmation::checkDrive(Claim& claim) {
    const VelkHardDrive& drive = *claim.drive;
    // Before anything is read through the port, or written by the change. Where the controller
    // names no drive at the logical path, a member is passed over as unreadable.
    const std::optional<bool> isOneDrive = portReachesDrive(drive);
    if (!isOneDrive && claim.purpose == Purpose::MemberIfReadable) {
        claim.reading = Ret(Ret::kGeneralFailure);
        return Ret();
    }
    if (!isOneDrive.value_or(false)) return disagreement();
    if (claim.purpose == Purpose::MemberIfReadable) return checkMember(claim);

    const Unit* unit = unitAt(drive.getLogicalPath());
    const bool isUnitOfItsOwn = isSpare(drive) || drive.isConfiguredSingle() || !isMember(drive);
    if (isUnitOfItsOwn && unit && !isListedAtItsPlace(*unit, drive)) return disagreement();
    if (isSpare(drive)) {
        claim.confirmed = unit && unit->accessType == Page::kSpare &&
                          unit->uniqueID == drive.getArrayUniqueID() &&
                          hasSizeOf(unit->blocks, drive);
    } else if (drive.isConfiguredSingle()) {
        claim.confirmed = unit && unit->accessType == Page::kDisk &&
                          unit->uniqueID == drive.getArrayUniqueID() &&
                          drive.getArrayUniqueID() != VelkHardDrive::kNoArray;
    } else if (isMember(drive)) {
        return checkMember(claim);
    } else {
        return checkFree(claim, unit);
    }
    return claim.confirmed ? Ret() : disagreement();
}

// On SAS a drive's paths are one and follow the drive, so its port proves nothing of its place.
// But the records that a change writes name a drive by the tree's channel and ID, and by those the
// controller would take another drive into an array, or find none. There the unit is listed by the
// drive's own place; on SCSI and SATA it may name another drive's ID, and the port is proved
// instead.
bool Confirmation::isListedAtItsPlace(const Unit& unit, const VelkHardDrive& drive) {
    return !isOnSAS(drive) || (unit.reportedBus == drive.getChannel()->getChannelID() &&
                               unit.reportedID == drive.getDeviceID());
}

Ret Confirmation::checkFree(Claim& claim, const Unit* unit) {
    const VelkHardDrive& drive = *claim.drive;
    const bool isInService = drive.getState() != EnumPhysicalDeviceState::Failed;
    if (!unit || unit->accessType != Page::kDisk || !hasSizeOf(unit->blocks, drive) ||
        isInService != (unit->status != Page::kOffline)) {
        return disagreement();
    }

    ZyrMetaData record = adapter_.blankMetaData();
    claim.reading = drive.readMetaData(record);
    if (failed(claim.reading)) return claim.reading;
    claim.record.emplace(record);
    // The controller's list says whether an array, a spare or a single drive has the drive. A
    // record on a drive that it lists as free is left over, from a host that died in a change or
    // an undo that failed, and the change writes over it.
    if (unit->uniqueID != VelkHardDrive::kNoArray) return disagreement();

    // A drive put in since the build may hold a file system.
    if (claim.purpose == Purpose::ToUse &&
        VelkHardDrive::hasOSPartition(drive.getAdapterID(), drive.getPhysicalPath()) !=
            EnumLogicalDriveHasPartition::No) {
        return disagreement();
    }
    claim.confirmed = true;
    return Ret();
}

Ret Confirmation::checkMember(Claim& claim) {
    const VelkHardDrive& drive = *claim.drive;
    ZyrMetaData record = adapter_.blankMetaData();
    claim.reading = drive.readMetaData(record);
    if (failed(claim.reading)) {
        return claim.purpose == Purpose::MemberIfReadable ? Ret() : claim.reading;
    }
    claim.record.emplace(record);

    // The array must still be there too: a deletion that could not wipe its members leaves their
    // records behind.
    const std::uint32_t id = drive.getArrayUniqueID();
    const bool hasArray = std::ranges::any_of(units_, [id](const Unit& unit) {
        return unit.uniqueID == id && unit.accessType != Page::kSpare;
    });
    claim.confirmed = hasArray && record.hasOwnSignature() && !record.getSH_SpareFlag() &&
                      record.getSD_ArrayId() == id;
    // A member whose record no longer names the array, as a dead host or a failed wipe leaves it,
    // stands in the way of no change to the array that the controller confirms: the change passes
    // it over.
    const bool isPassedOver = claim.purpose == Purpose::MemberIfReadable && hasArray;
    return claim.confirmed || isPassedOver ? Ret() : disagreement();
}

Ret confirmLogicalDrive(const VelkBasicLogicalDrive& logicalDrive) {
    return Confirmation(logicalDrive.controller()).logicalDrive(logicalDrive).check();
}
