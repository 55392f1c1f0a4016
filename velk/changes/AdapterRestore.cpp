// VelkAdapter: restoring a saved configuration.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/Buffer.h"
#include "foundation/LogicalDriveSpec.h"
#include "foundation/log/Log.h"
#include "transport/tasks/ZyrSetPriority.h"
#include "velk/changes/ArrayID.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/DriveIdentity.h"
#include "velk/changes/Initialisation.h"
#include "velk/changes/LogicalDriveCreation.h"
#include "velk/changes/Records.h"
#include "velk/changes/Refusal.h"
#include "velk/changes/Snapshot.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/RaidLevels.h"
#include "velk/logical/VelkBasicLogicalDrive.h"
#include "velk/spares/ArrayRecord.h"
#include "velk/spares/SpareRules.h"

namespace {

using Records = std::vector<SnapshotRecord>;
using UnitKind = Confirmation::UnitKind;

/// Why a record was not brought back: what it is, and what stood in the way. An empty reason means
/// that it was brought back, that the controller had it already, or that it describes nothing.
struct Unrestored {
    std::string what;
    std::string why;
};

[[gnu::format(printf, 1, 2)]] std::string text(const char* format, ...) {
    va_list arguments, again;
    va_start(arguments, format);
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string result(std::max(length, 0), '\0');
    std::vsnprintf(result.data(), result.size() + 1, format, again);
    va_end(again);
    return result;
}

std::string failureOf(const char* step, const Ret& ret) {
    return text("%s answered %d (API code %d, step %u)", step, ret.getReturn(), ret.getAPIReturn(),
                ret.getUnsignedReturn());
}

void logUnrestored(std::size_t index, std::size_t count, const Unrestored& failure) {
    VelkErrorPrintf(__FILE__, __LINE__,
                    "*** Restore Error: record %zu of %zu, %s, was not restored: %s ***", index + 1,
                    count, failure.what.c_str(), failure.why.c_str());
}

// Restores what it can: a record that fails does not stop those after it. Each failure has its
// entry, so that a host can tell a record that cannot come back from one worth another try.
template <typename Restore>
Ret restoreEach(const Records& records, Restore restore) {
    Ret ret;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Unrestored failure = restore(records[i]);
        if (failure.why.empty()) continue;
        logUnrestored(i, records.size(), failure);
        ret = Ret(Ret::kGeneralFailure);
    }
    return ret;
}

bool isStale(const Ret& refusal) {
    return refusal.getReturn() == Ret::kBadParameter &&
           refusal.getAPIReturn() == codeOf(Refusal::DriveInUse);
}

// Where the restore cannot begin, none of its records comes back, and each says so as one that
// fails later would: the host learns what the image held from the entries alone.
template <typename Name>
Ret refuseEach(const Records& records, Name name, const Ret& refusal) {
    const std::string why =
        isStale(refusal)
            ? "the controller has changed since the last build; build again, and try again"
            : failureOf("reading what the controller has", refusal);
    for (std::size_t i = 0; i < records.size(); ++i) {
        logUnrestored(i, records.size(), {name(records[i]), why});
    }
    return refusal;
}

// Drive records

std::string driveRecordName(const SnapshotRecord& saved) {
    return "the record saved from the drive at path " + pathText(saved.path);
}

const VelkHardDrive* driveAt(const _LDTree& path, const std::vector<VelkHardDrive*>& drives) {
    const auto drive =
        std::ranges::find(drives.rbegin(), drives.rend(), path, &VelkHardDrive::getPhysicalPath);
    return drive != drives.rend() ? *drive : nullptr;
}

// In the length that it was saved in, which may be another controller's.
ZyrMetaData metadataOf(const SnapshotRecord& saved) {
    ZyrMetaData metadata(saved.metadata.size(), ZyrMetaData::kMaxEntries);
    metadata.copyFrom(saved.metadata);
    return metadata;
}

// The record of the same unit, in the same place in it: the firmware keeps a member's record
// current (its time, the states of the members), so a copy that has moved on is still that record.
bool isSameRecord(const ZyrMetaData& held, const ZyrMetaData& saved) {
    return held.hasOwnSignature() && saved.hasOwnSignature() &&
           held.getSD_ArrayId() == saved.getSD_ArrayId() &&
           held.getSD_MemberIndex() == saved.getSD_MemberIndex() &&
           held.getSH_SpareFlag() == saved.getSH_SpareFlag();
}

// Where the confirmation did not read the drive's record, the controller's list has confirmed the
// unit that the drive is, a spare or a single drive, and the unique ID that it carries.
bool holdsAlready(const VelkHardDrive& drive, const Confirmation& confirmation,
                  const ZyrMetaData& saved) {
    if (const ZyrMetaData* held = confirmation.recordOf(drive)) return isSameRecord(*held, saved);
    if (!saved.hasOwnSignature() || saved.getSD_ArrayId() != drive.getArrayUniqueID()) return false;
    if (isSpare(drive)) return saved.getSH_SpareFlag() != 0;
    return drive.isConfiguredSingle() && !saved.getSH_SpareFlag();
}

// What makes a drive not free, as the controller has confirmed the tree: a record of a unit that
// it lists, or a partition table. Empty for a free drive.
std::string claimOn(const VelkHardDrive& drive) {
    if (isSpare(drive)) {
        return drive.getArrayUniqueID() == VelkHardDrive::kGlobalSpare
                   ? "the drive at that path is a global spare now"
                   : text("the drive at that path is the spare of the array 0x%08X now",
                          drive.getArrayUniqueID());
    }
    if (drive.isConfiguredSingle()) {
        return text("the drive at that path is the configured single drive 0x%08X now",
                    drive.getArrayUniqueID());
    }
    if (isMember(drive)) {
        return text("the drive at that path is a member of the array 0x%08X now",
                    drive.getArrayUniqueID());
    }
    if (drive.getState() == EnumPhysicalDeviceState::Partitioned || drive.getOSPartitionInfo()) {
        return "the drive at that path holds a partition table";
    }
    return {};
}

// The record goes back only to the drive that it was saved from, and only where nothing else
// claims that drive now: the port may hold another drive by now, and the drive another array,
// which the record would overwrite. A drive that holds the record already is left alone.
std::string writeBack(const SnapshotRecord& saved, const std::vector<VelkHardDrive*>& drives,
                      const Confirmation& confirmation) {
    const VelkHardDrive* drive = driveAt(saved.path, drives);
    if (!drive) return "the controller has no drive at that path";

    ZyrMetaData metadata = drive->controller().blankMetaData();
    if (saved.metadata.size() < metadata.getMD().size()) {
        return text("its record has %zu bytes, and this controller's records %zu",
                    saved.metadata.size(), metadata.getMD().size());
    }
    if (!drive->isUnitReady()) return "the drive at that path is not ready";
    // Also the proof of a drive whose identity the snapshot could not learn.
    if (holdsAlready(*drive, confirmation, metadataOf(saved))) return {};
    if (std::string claim = claimOn(*drive); !claim.empty()) return claim;

    if (saved.isIdentityUnread) {
        return "the snapshot could not learn which drive it was saved from, and the drive at that "
               "path holds another record";
    }
    if (!saved.identity.empty()) {
        const std::string present = identityAt(drive->getAdapterID(), saved.path);
        if (present.empty()) return "the drive at that path does not say what it is";
        if (present != saved.identity) {
            return text("that path reaches \"%s\" now, and the record is of \"%s\"",
                        present.c_str(), saved.identity.c_str());
        }
    }
    metadata.copyFrom(saved.metadata);
    if (Ret ret = writeRecord(*drive, metadata); failed(ret)) return failureOf("its write", ret);
    return {};
}

bool isFreeInTree(const VelkHardDrive& drive) {
    return drive.getState() == EnumPhysicalDeviceState::Ready && !drive.getOSPartitionInfo();
}

using Drives = std::vector<const VelkHardDrive*>;

/// The drives that a restore writes, confirmed, and those that it passes over unconfirmed.
struct DriveClaims {
    explicit DriveClaims(VelkAdapter& adapter) : confirmation(adapter) {}

    Confirmation confirmation;
    Drives holding;
};

// Every drive that a record goes to must be as the tree has it before the first is written, and a
// free one still free: its record claimed by no unit, its partition table unused.
Ret confirmDrives(DriveClaims& claims, const Records& records,
                  const std::vector<VelkHardDrive*>& drives) {
    for (const SnapshotRecord& saved : records) {
        const VelkHardDrive* drive = driveAt(saved.path, drives);
        if (!drive || std::ranges::count(claims.holding, drive)) continue;
        if (isFreeInTree(*drive)) {
            claims.confirmation.toUse(*drive);
        } else {
            claims.confirmation.asInTree(*drive);
        }
    }
    return claims.confirmation.check();
}

// A record that an earlier run wrote back, and that the controller has taken in since the build,
// makes a unit of a drive that the tree still shows free. Such a drive is written nothing, and so
// needs no confirmation.
Drives holdingTheirRecords(const Records& records, const std::vector<VelkHardDrive*>& drives) {
    Drives holding;
    for (const SnapshotRecord& saved : records) {
        const VelkHardDrive* drive = driveAt(saved.path, drives);
        if (!drive || !isFreeInTree(*drive)) continue;
        ZyrMetaData held = drive->controller().blankMetaData();
        if (succeeded(drive->readMetaData(held)) && isSameRecord(held, metadataOf(saved))) {
            holding.push_back(drive);
        }
    }
    return holding;
}

Ret restoreDrives(VelkAdapter& adapter, const Records& records) {
    const std::vector<VelkHardDrive*> drives = allOf<VelkHardDrive>(&adapter);
    std::optional<DriveClaims> claims(std::in_place, adapter);
    Ret confirmed = confirmDrives(*claims, records, drives);
    if (isStale(confirmed)) {
        Drives holding = holdingTheirRecords(records, drives);
        if (!holding.empty()) {
            claims.emplace(adapter);
            claims->holding = std::move(holding);
            confirmed = confirmDrives(*claims, records, drives);
        }
    }
    if (failed(confirmed)) return refuseEach(records, driveRecordName, confirmed);
    return restoreEach(records, [&](const SnapshotRecord& saved) {
        const VelkHardDrive* drive = driveAt(saved.path, drives);
        if (drive && std::ranges::count(claims->holding, drive)) return Unrestored{};
        return Unrestored{driveRecordName(saved), writeBack(saved, drives, claims->confirmation)};
    });
}

// Records of arrays, spares and single drives

bool describesUnit(const SnapshotRecord& saved) {
    ZyrMetaData metadata = metadataOf(saved);
    return metadata.getStoredMember(0) && metadata.getSD_NumMembers() <= ZyrMetaData::kMaxEntries;
}

EnumRaidLevel levelOf(const ZyrMetaData& array) {
    using enum EnumRaidLevel;
    switch (array.getLR_RedundancyType()) {
        case ZyrMetaData::kPlain: return Raid0;
        case ZyrMetaData::kMirrored:
            return array.getSD_NumMembers() == kCopiesInMirror ? Raid1 : Raid10;
        default: return Unset;
    }
}

EnumPriorityLevel priorityOf(const ZyrMetaData& array) {
    switch (array.getSD_IVRPriority()) {
        case ZyrSetPriority::kHigh: return EnumPriorityLevel::High;
        case ZyrSetPriority::kLow: return EnumPriorityLevel::Low;
        default: return EnumPriorityLevel::Medium;
    }
}

EnumLogicalDriveCacheMode cacheModeFor(EnumHardDriveCacheMode member) {
    const bool isOff =
        member >= EnumHardDriveCacheMode::Disabled && member <= EnumHardDriveCacheMode::Unknown;
    return isOff ? EnumLogicalDriveCacheMode::Off : EnumLogicalDriveCacheMode::On;
}

LogicalDriveSpec arraySpec(const SnapshotRecord& saved, const ZyrMetaData& array) {
    const EnumRaidLevel level = levelOf(array);
    const auto stripe =
        static_cast<EnumStripeSize>(array.getSD_DataStripe() / ZyrMetaData::kBlocksPerKiB);

    LogicalDriveSpec spec(level, level == EnumRaidLevel::Raid1 ? EnumStripeSize::None : stripe,
                          ShortText(array.getSD_Alias()).c_str());
    spec.setWriteCacheMode(cacheModeFor(saved.writeCache));
    spec.setInitMethod(level == EnumRaidLevel::Raid0 ? EnumInitMethod::None
                                                     : EnumInitMethod::Normal);
    spec.setPriority(priorityOf(array));
    return spec;
}

LogicalDriveSpec singleDriveSpec() {
    LogicalDriveSpec spec(EnumRaidLevel::SimpleVolume, EnumStripeSize::None, "");
    spec.setWriteCacheMode(EnumLogicalDriveCacheMode::Off);
    spec.setPriority(EnumPriorityLevel::Medium);
    return spec;
}

/// In the record of an array or single drive that a restore makes, until its write cache is set and
/// its initialisation started: a retry finds the array, and finishes what the earlier run left. No
/// clock gives this date, and a rebuild or a creation clears it.
constexpr std::uint32_t kSetUpPending = 0xFFFFFFFF;

void markSetUpPending(ZyrMetaData& record) { record.setSD_VerifyDate(kSetUpPending); }

bool isMark(std::uint32_t id) {
    return id == VelkHardDrive::kNoArray || id == VelkHardDrive::kGlobalSpare;
}

std::string noDriveFor(const char* role, std::uint64_t blocks, std::uint32_t interfaceType) {
    return text("no ready drive of interface type %u with %llu blocks or more is left for %s",
                interfaceType, static_cast<unsigned long long>(blocks), role);
}

std::string noMemberFor(std::size_t member, const RecordEntry& extent,
                        std::uint32_t interfaceType) {
    return text(
        "no ready drive of interface type %u without a partition table and with room for "
        "blocks %u to %u besides its record is left for member %zu",
        interfaceType, extent.firstBlock, extent.firstBlock + extent.capacity - 1, member);
}

// The array that was saved, as far as the controller's record of it can tell. A restore keeps the
// unique IDs of its image, and drives move between controllers, so another array may well carry the
// same one: it has another level, member count or stripe. A rename or a rebuild since changes none.
bool isSameArray(const ZyrMetaData& present, const ZyrMetaData& saved) {
    return present.hasOwnSignature() && !present.getSH_SpareFlag() &&
           present.getSD_NumMembers() == saved.getSD_NumMembers() &&
           present.getLR_RedundancyType() == saved.getLR_RedundancyType() &&
           present.getSD_DataStripe() == saved.getSD_DataStripe();
}

enum class SavedUnit { DedicatedSpare, Array, GlobalSpare, SingleDrive, Nothing };

SavedUnit kindOf(const ZyrMetaData& metadata) {
    const bool isGlobalSpare = metadata.getSD_ArrayId() == VelkHardDrive::kGlobalSpare;
    const int members = metadata.getSD_NumMembers();
    if (metadata.getSH_SpareFlag() && !isGlobalSpare) return SavedUnit::DedicatedSpare;
    if (members > 1) return SavedUnit::Array;
    if (isGlobalSpare) return SavedUnit::GlobalSpare;
    const bool isSingle = members == 1 && metadata.getLR_RedundancyType() == ZyrMetaData::kPlain;
    return isSingle ? SavedUnit::SingleDrive : SavedUnit::Nothing;
}

std::string unitName(const SnapshotRecord& saved) {
    const ZyrMetaData metadata = metadataOf(saved);
    const std::uint32_t id = metadata.getSD_ArrayId();
    const std::string alias(ShortText(metadata.getSD_Alias()).c_str());
    switch (kindOf(metadata)) {
        case SavedUnit::DedicatedSpare:
            return text("the dedicated spare of array 0x%08X \"%s\"", id, alias.c_str());
        case SavedUnit::Array:
            return text("the array 0x%08X \"%s\" of %d members", id, alias.c_str(),
                        metadata.getSD_NumMembers());
        case SavedUnit::GlobalSpare: return "a global spare";
        case SavedUnit::SingleDrive: return text("the configured single drive 0x%08X", id);
        case SavedUnit::Nothing: break;
    }
    return text("the record of unit 0x%08X", id);
}

/// Makes saved units anew on the drives that were ready at the start, and passes over those that
/// the controller has already, so that a restore run again after a partial success makes only what
/// is still missing. A drive is offered once, whatever becomes of the unit that it was taken for.
class UnitRestorer {
public:
    explicit UnitRestorer(VelkAdapter& adapter) : adapter_(adapter), confirmation_(adapter) {
        for (VelkHardDrive* drive : allOf<VelkHardDrive>(&adapter)) {
            if (drive->getState() != EnumPhysicalDeviceState::Ready) continue;
            pool_.push_back(drive);
            confirmation_.asInTree(*drive);
        }
    }

    /// Whether every drive on offer is still free, and what the controller has now. Where a drive
    /// is not free, the units would land on other drives than on a tree built now, so nothing is
    /// restored.
    Ret confirm() {
        if (Ret ret = confirmation_.check(); failed(ret)) return ret;
        for (const auto& [path, kind] : confirmation_.unitsWith(VelkHardDrive::kGlobalSpare)) {
            if (kind == UnitKind::Spare) globalSpares_.push_back(interfaceAt(path));
        }
        return Ret();
    }

    Unrestored operator()(const SnapshotRecord& saved) {
        ZyrMetaData metadata = metadataOf(saved);
        const std::uint32_t id = metadata.getSD_ArrayId();
        const std::string what = unitName(saved);
        switch (kindOf(metadata)) {
            // A dedicated spare's record is a copy of its array's, and must not make a second
            // array.
            case SavedUnit::DedicatedSpare: return {what, restoreDedicatedSpare(saved, id)};
            case SavedUnit::Array: return {what, restoreArray(saved, metadata)};
            case SavedUnit::GlobalSpare: return {what, restoreGlobalSpare(saved)};
            case SavedUnit::SingleDrive: return {what, restoreSingleDrive(saved, metadata)};
            case SavedUnit::Nothing: return {};
        }
        return {};
    }

private:
    /// The interface type of the tree's drive at a unit's path; none if the tree lacks it.
    std::optional<EnumChannelType> interfaceAt(const _LDTree& path) const {
        for (const VelkHardDrive* drive : allOf<VelkHardDrive>(&adapter_)) {
            if (drive->getLogicalPath() == path) return drive->getInterfaceType();
        }
        return std::nullopt;
    }

    bool hadAtStart(std::uint32_t id, UnitKind kind) const {
        if (isMark(id)) return false;
        return std::ranges::any_of(confirmation_.unitsWith(id),
                                   [kind](const auto& unit) { return unit.kind == kind; });
    }

    /// The unit ID that a unit made anew takes: the saved one, unless it is a mark, this restore
    /// has given it already, or another unit of the controller carries it.
    std::uint32_t idFor(std::uint32_t saved) const {
        std::vector<std::uint32_t> taken;
        for (const auto& [savedID, madeID] : made_) taken.push_back(madeID);
        const bool isFree = !isMark(saved) && std::ranges::find(taken, saved) == taken.end() &&
                            confirmation_.unitsWith(saved).empty();
        if (isFree) return saved;
        for (const auto* drive : allOf<VelkBasicLogicalDrive>(&adapter_)) {
            taken.push_back(drive->getUniqueID());
        }
        return newArrayID(taken);
    }

    /// The closest fit of the pool that `fits`, which leaves it. A member's record holds its size
    /// in 32 bits, but a spare must be as large as drives that may be larger.
    template <typename Fits>
    VelkHardDrive* take(std::uint64_t sectors, std::uint32_t interfaceType, Fits fits) {
        std::vector<HardDrive*> offered;
        for (VelkHardDrive* drive : pool_) {
            if (drive->getSize() >= sectors && !drive->getOSPartitionInfo() && fits(*drive)) {
                offered.push_back(drive);
            }
        }
        const auto wanted =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, UINT32_MAX));
        const int index = VelkAdapter::getIndexOfClosestReadyDrive(offered, wanted, interfaceType);
        if (index < 0) return nullptr;
        const auto taken = std::ranges::find(pool_, offered[index]);
        VelkHardDrive* drive = *taken;
        pool_.erase(taken);
        return drive;
    }

    VelkHardDrive* takeSpare(std::uint64_t sectors, std::uint32_t interfaceType) {
        return take(sectors, interfaceType, [](const VelkHardDrive&) { return true; });
    }

    /// By creation's rule: the extent must lie clear of the sectors that hold the drive's record.
    VelkHardDrive* takeMember(const RecordEntry& extent, std::uint32_t interfaceType) {
        return take(extent.capacity, interfaceType, [&](const VelkHardDrive& drive) {
            return holdsExtent(drive, extent.firstBlock, extent.capacity);
        });
    }

    std::string restoreArray(const SnapshotRecord& saved, ZyrMetaData& metadata) {
        const std::uint32_t id = metadata.getSD_ArrayId();
        if (made_.contains(id) || found_.contains(id)) return {};
        if (hadAtStart(id, UnitKind::Array)) {
            const auto arrays = allOf<VelkBasicLogicalDrive>(&adapter_);
            const auto array = std::ranges::find(arrays, id, &VelkBasicLogicalDrive::getUniqueID);
            if (array == arrays.end()) return "the controller has it, but the tree does not yet";
            ArrayRecord record(**array);
            if (Ret ret = record.read(); failed(ret)) return failureOf("reading its record", ret);
            // Another array can carry the same unique ID; then this one is made anew beside it.
            if (isSameArray(record, metadata)) {
                found_.insert(id);
                return finishSetUp(arraySpec(saved, metadata), **array, record);
            }
        }
        return create(arraySpec(saved, metadata), saved, metadata);
    }

    std::string restoreSingleDrive(const SnapshotRecord& saved, ZyrMetaData& metadata) {
        const std::uint32_t id = metadata.getSD_ArrayId();
        if (made_.contains(id)) return {};
        if (hadAtStart(id, UnitKind::Disk)) return finishSingleSetUp(singleDriveSpec(), id);
        return create(singleDriveSpec(), saved, metadata);
    }

    std::string create(LogicalDriveSpec spec, const SnapshotRecord& saved, ZyrMetaData& metadata) {
        // A member that was once a spare records its own size, but all chunks must be alike.
        const RecordEntry extent = getEntry(metadata, 0);
        const std::size_t members = metadata.getSD_NumMembers();
        std::vector<VelkHardDrive*> taken;
        std::string missing;
        for (std::size_t i = 0; i < members; ++i) {
            if (VelkHardDrive* drive = takeMember(extent, saved.interfaceOf(i))) {
                spec.addChunk(drive->getChannelID(), drive->getDeviceID(), extent.firstBlock,
                              extent.capacity, 0, EnumChunkType::Data);
                taken.push_back(drive);
            } else if (missing.empty()) {
                missing = noMemberFor(i, extent, saved.interfaceOf(i));
            }
        }
        if (!missing.empty()) return missing;

        const std::uint32_t id = idFor(metadata.getSD_ArrayId());
        // A rename may have left one character more than a new name can have.
        if (Ret ret = createWithAlias(adapter_, spec, spec.getName(), id, markSetUpPending);
            failed(ret)) {
            return failureOf("its creation", ret);
        }
        made_[metadata.getSD_ArrayId()] = id;
        if (spec.getRaidLevel() == EnumRaidLevel::SimpleVolume) {
            return clearSingleSetUpMark(*taken.front());
        }
        membersMade_[id] = taken;
        return clearSetUpMark(id, taken);
    }

    /// Of an array that the controller has: where its record still has the mark of a restore that
    /// did not get through its set-up, that set-up is sent now. One that a creation finished, or
    /// that no restore made, is left as it is.
    std::string finishSetUp(LogicalDriveSpec spec, const VelkBasicLogicalDrive& array,
                            ArrayRecord& record) {
        if (record.getSD_VerifyDate() != kSetUpPending) return {};

        if (!record.namesOnlyMembers()) return "its record names drives that are not its members";
        Confirmation confirmation(adapter_);
        confirmation.logicalDrive(array);
        for (const VelkHardDrive* member : record.membersInService()) {
            confirmation.asInTree(*member);
        }
        if (Ret ret = confirmation.check(); failed(ret)) {
            return failureOf("confirming its members", ret);
        }
        // An initialisation that got through and still runs must not start again.
        if (isBeingInitialised(adapter_.getAdapterID(), array.getPath())) {
            spec.setInitMethod(EnumInitMethod::None);
        }
        if (Ret ret = setUpLogicalDrive(adapter_, array.getPath(), spec); failed(ret)) {
            return failureOf("finishing its set-up", ret);
        }
        record.setSD_VerifyDate(0);
        if (Ret ret = record.writeToMembersInService(0); failed(ret)) {
            return failureOf("clearing the mark of its set-up", ret);
        }
        return {};
    }

    /// The same for a configured single drive, whose record is its drive's own.
    std::string finishSingleSetUp(const LogicalDriveSpec& spec, std::uint32_t id) {
        const auto drives = allOf<VelkHardDrive>(&adapter_);
        const auto single = std::ranges::find_if(drives, [id](const VelkHardDrive* drive) {
            return drive->isConfiguredSingle() && drive->getArrayUniqueID() == id;
        });
        if (single == drives.end()) return "the controller has it, but the tree does not yet";
        Confirmation confirmation(adapter_);
        if (Ret ret = confirmation.asInTree(**single).check(); failed(ret)) {
            return failureOf("confirming its drive", ret);
        }
        ZyrMetaData record = adapter_.blankMetaData();
        if (Ret ret = (*single)->readMetaData(record); failed(ret)) {
            return failureOf("reading its record", ret);
        }
        if (record.getSD_VerifyDate() != kSetUpPending) return {};
        if (Ret ret = setUpLogicalDrive(adapter_, (*single)->getLogicalPath(), spec); failed(ret)) {
            return failureOf("finishing its set-up", ret);
        }
        return clearSingleSetUpMark(**single);
    }

    std::string clearSingleSetUpMark(const VelkHardDrive& drive) {
        ZyrMetaData record = adapter_.blankMetaData();
        if (Ret ret = drive.readMetaData(record); failed(ret)) {
            return failureOf("reading its record after its set-up", ret);
        }
        record.setSD_VerifyDate(0);
        if (Ret ret = writeRecord(drive, record); failed(ret)) {
            return failureOf("clearing the mark of its set-up", ret);
        }
        return {};
    }

    /// Once the new array is set up, as the controller now has its record.
    std::string clearSetUpMark(std::uint32_t id, const std::vector<VelkHardDrive*>& members) {
        Confirmation units(adapter_);
        if (Ret ret = units.check(); failed(ret)) {
            return failureOf("reading the controller's units after its creation", ret);
        }
        const auto listed = units.unitsWith(id);
        const auto array =
            std::ranges::find(listed, UnitKind::Array, &Confirmation::ListedUnit::kind);
        if (array == listed.end()) return "the controller does not list it after its creation";
        ArrayRecord record(adapter_, array->path, members);
        if (Ret ret = record.read(); failed(ret)) {
            return failureOf("reading its record after its creation", ret);
        }
        record.setSD_VerifyDate(0);
        if (Ret ret = record.writeToMembersInService(0); failed(ret)) {
            return failureOf("clearing the mark of its set-up", ret);
        }
        return {};
    }

    std::string restoreGlobalSpare(const SnapshotRecord& saved) {
        const auto type = static_cast<EnumChannelType>(saved.interfaceOf(0));
        const auto present = std::ranges::find_if(
            globalSpares_, [type](const auto& spare) { return !spare || *spare == type; });
        if (present != globalSpares_.end()) {
            globalSpares_.erase(present);
            return {};
        }
        VelkHardDrive* smallest = takeSpare(0, saved.interfaceOf(0));
        if (!smallest) return noDriveFor("it", 0, saved.interfaceOf(0));
        if (Ret ret = smallest->setState(EnumPhysicalDeviceState::HotSpare); failed(ret)) {
            return failureOf("making the drive a spare", ret);
        }
        return {};
    }

    std::string restoreDedicatedSpare(const SnapshotRecord& saved, std::uint32_t savedID) {
        std::uint32_t id = savedID;
        if (const auto made = made_.find(savedID); made != made_.end()) {
            id = made->second;
        } else if (!found_.contains(savedID)) {
            return "its array was not restored";
        } else if (hadAtStart(savedID, UnitKind::Spare)) {
            return {};
        }
        if (dedicated_.contains(id)) return {};

        std::string why = dedicate(saved, id);
        if (why.empty()) dedicated_.insert(id);
        return why;
    }

    std::string dedicate(const SnapshotRecord& saved, std::uint32_t id);

    VelkAdapter& adapter_;
    std::vector<VelkHardDrive*> pool_;
    Confirmation confirmation_;
    /// Of the global spares that the controller had, those that no record has been matched to
    /// yet, by the interface type of their drive where the tree knows it.
    std::vector<std::optional<EnumChannelType>> globalSpares_;
    /// The unit ID in the snapshot of each unit made, and the one that it was made with.
    std::map<std::uint32_t, std::uint32_t> made_;
    /// The unit IDs in the snapshot of the arrays that the controller has as they were saved.
    std::set<std::uint32_t> found_;
    /// Of each array made, by the unit ID that it was made with: its members by their entries.
    std::map<std::uint32_t, std::vector<VelkHardDrive*>> membersMade_;
    /// The arrays that have been given their spare.
    std::set<std::uint32_t> dedicated_;
};

/// An array's record as the controller has it now, and its members as the build finds them, or,
/// for an array that this restore made, as it made them.
class SpareDedication {
public:
    /// `made` holds the members of an array that this restore made, in the order of their entries;
    /// null for one that the controller had.
    SpareDedication(VelkAdapter& adapter, std::uint32_t id, const std::vector<VelkHardDrive*>* made)
        : adapter_(adapter), id_(id), made_(made), confirmation_(adapter) {}

    /// Finds the array and its members, or says why not. Sends only reads.
    std::string prepare() {
        if (Ret ret = confirmation_.check(); failed(ret)) {
            return failureOf("reading the controller's units", ret);
        }
        const auto units = confirmation_.unitsWith(id_);
        if (std::ranges::any_of(units,
                                [](const auto& unit) { return unit.kind == UnitKind::Spare; })) {
            return "the controller lists a spare for its array already; delete that one first";
        }
        const auto array =
            std::ranges::find(units, UnitKind::Array, &Confirmation::ListedUnit::kind);
        if (array == units.end()) return "the controller does not have its array";
        if (made_) {
            record_.emplace(adapter_, array->path, *made_);
        } else {
            const auto arrays = allOf<VelkBasicLogicalDrive>(&adapter_);
            const auto inTree = std::ranges::find(arrays, id_, &VelkBasicLogicalDrive::getUniqueID);
            if (inTree == arrays.end())
                return "the controller has its array, but the tree does not";
            record_.emplace(**inTree);
        }
        if (Ret ret = record_->read(); failed(ret)) {
            return failureOf("reading its array's record", ret);
        }
        if (!record_->hasOwnSignature() || record_->getSH_SpareFlag() ||
            record_->getSD_ArrayId() != id_) {
            return "its array's record is not an array's";
        }
        // The controller lists no spare for it: a count that the record keeps is a leftover.
        if (!record_->namesOnlyMembers() || !record_->hasSpareSlot()) {
            return "its array's record has no room for a spare";
        }
        return confirmMembers();
    }

    /// The size of the largest member, which the spare must have at least.
    std::uint64_t largestMember() const {
        std::uint64_t largest = 0;
        for (const VelkHardDrive* member : record_->members()) {
            largest = std::max(largest, member->getSize());
        }
        return largest;
    }

    /// Makes `spare` the array's spare, as the creation of a dedicated spare does. Until the
    /// controller has taken it, a failure gives every drive back the record it held.
    std::string dedicate(const VelkHardDrive& spare) {
        if (Ret ret = confirmation_.toUse(spare).check(); failed(ret)) {
            return failureOf("confirming the drive", ret);
        }
        const Ret ret = dedicateSpare(spare, *record_, [&] {
            for (const auto& [member, held] : held_) writeRecord(*member, held);
            confirmation_.restoreRecords();
        });
        return failed(ret) ? failureOf("its dedication", ret) : "";
    }

private:
    // Those in service get the new record, and each must hold the array's record now. Where the
    // tree has the array, its members are confirmed as members; those of an array that this
    // restore made are free in the tree, and their records are read instead.
    std::string confirmMembers() {
        const std::vector<const VelkHardDrive*> members = record_->membersInService();
        if (members.empty()) return "its array has no member in service";
        if (!made_) {
            for (const VelkHardDrive* member : members) confirmation_.asInTree(*member);
            if (Ret ret = confirmation_.check(); failed(ret)) {
                return failureOf("confirming the members of its array", ret);
            }
            return {};
        }
        for (const VelkHardDrive* member : members) {
            ZyrMetaData held = adapter_.blankMetaData();
            if (Ret ret = member->readMetaData(held); failed(ret)) {
                return failureOf("reading a member of its array", ret);
            }
            if (!held.hasOwnSignature() || held.getSH_SpareFlag() || held.getSD_ArrayId() != id_) {
                return "a member of its array holds another record";
            }
            held_.emplace_back(member, held);
        }
        return {};
    }

    VelkAdapter& adapter_;
    std::uint32_t id_;
    const std::vector<VelkHardDrive*>* made_;
    std::optional<ArrayRecord> record_;
    Confirmation confirmation_;
    /// The records that the members of an array made by this restore held.
    std::vector<std::pair<const VelkHardDrive*, ZyrMetaData>> held_;
};

// After its array, whether this restore made it or the controller had it, on a drive chosen as for
// a member.
std::string UnitRestorer::dedicate(const SnapshotRecord& saved, std::uint32_t id) {
    const auto made = membersMade_.find(id);
    SpareDedication dedication(adapter_, id, made != membersMade_.end() ? &made->second : nullptr);
    if (std::string why = dedication.prepare(); !why.empty()) return why;
    const std::uint64_t wanted = dedication.largestMember();
    VelkHardDrive* spare = takeSpare(wanted, saved.interfaceOf(0));
    if (!spare) return noDriveFor("it", wanted, saved.interfaceOf(0));
    return dedication.dedicate(*spare);
}

Ret restoreUnits(VelkAdapter& adapter, const Records& records) {
    if (!std::ranges::all_of(records, describesUnit)) return badParameter(Refusal::BadSnapshot);
    UnitRestorer restorer(adapter);
    if (Ret ret = restorer.confirm(); failed(ret)) return refuseEach(records, unitName, ret);
    return restoreEach(records, std::ref(restorer));
}

}  // namespace

Ret VelkAdapter::setConfiguration(Buffer& buffer) {
    const std::optional<Records> records = decodeSnapshot(buffer.view());
    if (!records) return badParameter(Refusal::BadSnapshot);
    if (records->empty()) return Ret();
    return records->front().type == SnapshotRecord::Type::Drive ? restoreDrives(*this, *records)
                                                                : restoreUnits(*this, *records);
}

int VelkAdapter::getIndexOfClosestReadyDrive(const std::vector<HardDrive*>& drives,
                                             std::uint32_t wantedSectors,
                                             std::uint32_t interfaceType) {
    int closest = -1;
    for (int i = 0; i < std::ssize(drives); ++i) {
        const std::uint64_t size = drives[i]->getSize();
        const bool fits = size >= wantedSectors && drives[i]->getInterfaceType() ==
                                                       static_cast<EnumChannelType>(interfaceType);
        if (fits && (closest < 0 || size < drives[closest]->getSize())) closest = i;
    }
    return closest;
}
