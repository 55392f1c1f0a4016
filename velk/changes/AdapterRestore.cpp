// VelkAdapter: restoring a saved configuration.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/Buffer.h"
#include "foundation/LogicalDriveSpec.h"
#include "transport/tasks/ZyrSetPriority.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/LogicalDriveCreation.h"
#include "velk/changes/Records.h"
#include "velk/changes/Refusal.h"
#include "velk/changes/Snapshot.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/RaidLevels.h"

namespace {

using Records = std::vector<SnapshotRecord>;

// Restores what it can: a record that fails does not stop those after it.
template <typename Restore>
Ret restoreEach(const Records& records, Restore restore) {
    Ret ret;
    for (const SnapshotRecord& record : records) {
        if (!restore(record)) ret = Ret(Ret::kGeneralFailure);
    }
    return ret;
}

// Drive records

const VelkHardDrive* driveAt(const _LDTree& path, const std::vector<VelkHardDrive*>& drives) {
    const auto drive =
        std::ranges::find(drives.rbegin(), drives.rend(), path, &VelkHardDrive::getPhysicalPath);
    return drive != drives.rend() ? *drive : nullptr;
}

bool writeBack(const SnapshotRecord& saved, const std::vector<VelkHardDrive*>& drives) {
    const VelkHardDrive* drive = driveAt(saved.path, drives);
    if (!drive) return false;

    ZyrMetaData metadata = drive->controller().blankMetaData();
    if (saved.metadata.size() < metadata.getMD().size() || !drive->isUnitReady()) return false;
    metadata.copyFrom(saved.metadata);
    return succeeded(writeRecord(*drive, metadata));
}

// Every drive that a record goes to must be as the tree has it before the first is written.
Ret restoreDrives(VelkAdapter& adapter, const Records& records) {
    const std::vector<VelkHardDrive*> drives = allOf<VelkHardDrive>(&adapter);
    Confirmation confirmation(adapter);
    for (const SnapshotRecord& saved : records) {
        if (const VelkHardDrive* drive = driveAt(saved.path, drives)) confirmation.asInTree(*drive);
    }
    if (Ret ret = confirmation.check(); failed(ret)) return ret;
    return restoreEach(records, [&](const auto& saved) { return writeBack(saved, drives); });
}

// Records of arrays, spares and single drives

// In the length that it was saved in, which may be another controller's.
ZyrMetaData metadataOf(const SnapshotRecord& saved) {
    ZyrMetaData metadata(saved.metadata.size(), ZyrMetaData::kMaxEntries);
    metadata.copyFrom(saved.metadata);
    return metadata;
}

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

/// Makes saved units anew on the drives that were ready at the start. A drive is offered once,
/// whatever becomes of the unit that it was taken for.
class UnitRestorer {
public:
    explicit UnitRestorer(VelkAdapter& adapter) : adapter_(adapter), confirmation_(adapter) {
        for (VelkHardDrive* drive : allOf<VelkHardDrive>(&adapter)) {
            if (drive->getState() != EnumPhysicalDeviceState::Ready) continue;
            pool_.push_back(drive);
            confirmation_.asInTree(*drive);
        }
    }

    /// Whether every drive on offer is still free. Where one is not, the units would land on other
    /// drives than on a tree built now, so nothing is restored.
    Ret confirmPool() { return confirmation_.check(); }

    bool operator()(const SnapshotRecord& saved) {
        ZyrMetaData metadata = metadataOf(saved);
        const bool isGlobalSpare = metadata.getSD_ArrayId() == VelkHardDrive::kGlobalSpare;
        const int members = metadata.getSD_NumMembers();

        // A dedicated spare's record is a copy of its array's, and must not make a second array.
        if (metadata.getSH_SpareFlag() && !isGlobalSpare) return false;
        if (members > 1) return create(arraySpec(saved, metadata), saved, metadata);
        if (isGlobalSpare) return createSpare(saved);

        const bool isSingle =
            members == 1 && metadata.getLR_RedundancyType() == ZyrMetaData::kPlain;
        return !isSingle || create(singleDriveSpec(), saved, metadata);
    }

private:
    HardDrive* take(std::uint32_t sectors, std::uint32_t interfaceType) {
        const int index = VelkAdapter::getIndexOfClosestReadyDrive(pool_, sectors, interfaceType);
        if (index < 0) return nullptr;
        HardDrive* drive = pool_[index];
        pool_.erase(pool_.begin() + index);
        return drive;
    }

    bool create(LogicalDriveSpec spec, const SnapshotRecord& saved, ZyrMetaData& metadata) {
        // A member that was once a spare records its own size, but all chunks must be alike.
        const RecordEntry extent = getEntry(metadata, 0);
        const std::size_t members = metadata.getSD_NumMembers();
        for (std::size_t i = 0; i < members; ++i) {
            if (const HardDrive* drive = take(extent.capacity, saved.interfaceOf(i))) {
                spec.addChunk(drive->getChannelID(), drive->getDeviceID(), extent.firstBlock,
                              extent.capacity, 0, EnumChunkType::Data);
            }
        }
        // A rename may have left one character more than a new name can have.
        return spec.getChunks().size() == members &&
               succeeded(createWithAlias(adapter_, spec, spec.getName()));
    }

    bool createSpare(const SnapshotRecord& saved) {
        HardDrive* smallest = take(0, saved.interfaceOf(0));
        return smallest && succeeded(smallest->setState(EnumPhysicalDeviceState::HotSpare));
    }

    VelkAdapter& adapter_;
    std::vector<HardDrive*> pool_;
    Confirmation confirmation_;
};

Ret restoreUnits(VelkAdapter& adapter, const Records& records) {
    if (!std::ranges::all_of(records, describesUnit)) return badParameter(Refusal::BadSnapshot);
    UnitRestorer restorer(adapter);
    if (Ret ret = restorer.confirmPool(); failed(ret)) return ret;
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
