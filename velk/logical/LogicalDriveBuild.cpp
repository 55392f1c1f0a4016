// From a unit page and the metadata to a logical drive, its chunks and its member drives.

#include <algorithm>
#include <unordered_set>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/task/Progress.h"
#include "foundation/LDPathUtils.h"
#include "transport/LinuxVelkConfigBuilder.h"
#include "transport/config/ZyrDeviceConfigPage.h"
#include "transport/config/ZyrDeviceFuncPage.h"
#include "transport/metadata/ZyrMetaData.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/RaidLevels.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using Unit = ZyrDeviceConfigPage;

constexpr std::uint32_t kBlocksPerMiB = 2048;

EnumRaidLevel raidLevelOf(const Unit& array) {
    switch (array.getDT_AccessType()) {
        case Unit::kRaid1: return EnumRaidLevel::Raid1;
        case Unit::kRaid10: return EnumRaidLevel::Raid10;
        default: return EnumRaidLevel::Raid0;
    }
}

EnumLogicalDeviceState stateOf(const Unit& unit) {
    if (unit.getDT_SubStatus() == Unit::kUnrecoverable) return EnumLogicalDeviceState::Offline;
    switch (unit.getDT_Status()) {
        case Unit::kOffline: return EnumLogicalDeviceState::Offline;
        case Unit::kDegraded: return EnumLogicalDeviceState::Degraded;
        default: return EnumLogicalDeviceState::Optimal;
    }
}

EnumLogicalDeviceSubState subStateOf(const Unit& unit, EnumRaidLevel level) {
    using enum EnumLogicalDeviceSubState;
    switch (unit.getDT_SubStatus()) {
        case Unit::kNotice: return Notice;
        case Unit::kUnrecoverable: return Unrecoverable;
        case Unit::kArrayNotice: return level == EnumRaidLevel::SimpleVolume ? Unset : ArrayNotice;
        default: return Unset;
    }
}

VelkBasicLogicalDrive::Description describe(const Unit& unit, const _LDTree& path,
                                            EnumRaidLevel level, std::uint64_t blocks) {
    const std::uint64_t space = blocks / kBlocksPerMiB;
    return {.path = path,
            .raidLevel = level,
            .state = stateOf(unit),
            .subState = subStateOf(unit, level),
            .dataSpace = space,
            .paritySpace = isMirrored(level) ? space : 0,
            .uniqueID = unit.getDT_UniqueId(),
            .reportedID = unit.getDT_ReportedId(),
            .reportedBus = unit.getDT_ReportedBus()};
}

std::uint64_t blocksOfArray(const VelkAdapter& adapter, const Unit& unit,
                            const ZyrMetaData& record) {
    const std::uint32_t high =
        record.hasTotalBlocksHigh() ? record.getSD_TotalBlocksHigh() : unit.getDT_nBlocksHigh();
    return adapter.blockCount(record.getSD_TotalBlocks(), high);
}

// A chunk needs its provider before it is added, or the logical drive would not list the drive.
Owned<Chunk> makeChunk(VelkHardDrive& drive, std::uint64_t start, std::uint64_t count,
                       std::uint32_t group) {
    auto chunk = makeOwned<Chunk>(drive.getChannel()->getChannelID(), drive.getDeviceID(), start,
                                  count, /*reserved=*/0, group, EnumChunkType::Data,
                                  EnumChunkState::Okay, MAX_LONG, MAX_LONG);
    if (chunk) chunk->setProvider(&drive);
    return chunk;
}

}  // namespace

/// Gives an array a chunk for each member that its record names and that is really there, and puts
/// those drives below their channels; a member found only where the record says waits in the
/// search, for settle().
class VelkBasicLogicalDrive::MemberBuilder {
public:
    MemberBuilder(VelkBasicLogicalDrive& array, const Unit& unit, ZyrMetaData& record,
                  const ZyrDeviceFuncPage& task, MemberSearch& search)
        : array_(array),
          adapter_(array.controller()),
          record_(record),
          search_(search),
          // A damaged record may count more members than it has room for.
          count_(std::min<int>(record.getSD_NumMembers(), adapter_.maxMembersInRecord())),
          isDegraded_(unit.getDT_Status() == Unit::kDegraded),
          rebuildingMember_(findRebuildingMember(task)) {}

    void addMembers() {
        for (int index = 0; index < count_; ++index) {
            const ZyrStoredMember* entry = record_.getStoredMember(index);
            if (entry) addMember(index, ZyrBasicStoredMember(*entry));
        }
    }

private:
    /// A member's drive and chunk, which are in no tree yet.
    struct Found {
        Owned<VelkHardDrive> drive;
        Owned<Chunk> chunk;
        /// Whether it is only where the record says, and must wait.
        bool isHeld = false;
    };

    std::optional<int> findRebuildingMember(const ZyrDeviceFuncPage& task) const;
    void addMember(int index, const ZyrBasicStoredMember& entry);
    Found findDrive(int index, const ZyrBasicStoredMember& entry, EnumPhysicalDeviceState state);
    bool belongsToArray(const VelkHardDrive& drive, int index) const;
    void judgeRebuild(int index, VelkHardDrive& drive);
    bool holdsFirstSectors(int index) const;

    VelkBasicLogicalDrive& array_;
    VelkAdapter& adapter_;
    ZyrMetaData& record_;
    MemberSearch& search_;
    const int count_;
    const bool isDegraded_;
    const std::optional<int> rebuildingMember_;
    bool partitionsKnown_ = false;
};

std::optional<int> VelkBasicLogicalDrive::MemberBuilder::findRebuildingMember(
    const ZyrDeviceFuncPage& task) const {
    if (!isDegraded_ || !task.isCommandOK()) return std::nullopt;
    for (int index = 0; index < count_; ++index) {
        if (task.getDF_PhysState(index) == ZyrDeviceFuncPage::kRebuilding) return index;
    }
    return std::nullopt;
}

void VelkBasicLogicalDrive::MemberBuilder::addMember(int index, const ZyrBasicStoredMember& entry) {
    using enum EnumPhysicalDeviceState;
    const std::uint16_t stored = entry.getSM_State();
    if (stored == ZyrStoredMember::kMissing) {
        ++array_.numMissingMembers;
        return;
    }
    const bool inService = stored == ZyrStoredMember::kInService;
    if (!inService && stored != ZyrStoredMember::kOutOfService) return;

    Found found = findDrive(index, entry, inService ? Online : Failed);
    if (!found.drive) return;
    if (!inService) judgeRebuild(index, *found.drive);
    const bool tellsPartitions = inService && holdsFirstSectors(index) && !partitionsKnown_;

    // A held member may yet prove to be another drive, so it tells the partitions only once it
    // has joined.
    if (found.isHeld) {
        search_.held.emplace_back(array_, std::move(found.drive), std::move(found.chunk),
                                  tellsPartitions);
        return;
    }
    if (tellsPartitions) {
        array_.takePartitionsOf(*found.drive);
        partitionsKnown_ = true;
    }
    Channel* channel = found.drive->getChannel();
    array_.addChild(found.chunk.release());
    channel->addChild(found.drive.release());
}

// The record's place is only where the member was when the record was written: a drive that has
// moved since is found by what it says of itself. Where it says nothing and the record's place
// holds another drive, or none, the member cannot be found.
VelkBasicLogicalDrive::MemberBuilder::Found VelkBasicLogicalDrive::MemberBuilder::findDrive(
    int index, const ZyrBasicStoredMember& entry, EnumPhysicalDeviceState state) {
    using enum VelkHardDrive::Placing;
    const auto path = LDPathUtils::concat(array_.path_, {static_cast<std::uint8_t>(index)});
    if (!path) return {};
    const VelkHardDrive::Place recorded{entry.getPU_SCSIBusIndex(), entry.getPU_Device()};
    auto [drive, placing] =
        VelkHardDrive::buildMember(adapter_, *path, recorded, search_.byTrueID, state);
    // A drive at the member's path that does not prove to be this member leaves the member
    // unfound: the document lists it nowhere, and the array must not look whole.
    const bool isMember = drive && belongsToArray(*drive, index);
    if (placing == Nowhere || !isMember) {
        ++array_.numMissingMembers;
        return {};
    }

    const std::uint32_t blocks = entry.getPD_End() - entry.getPD_Start() + 1;
    const int group = array_.raidLevel == EnumRaidLevel::Raid10 ? index / kCopiesInMirror : 0;
    auto chunk = makeChunk(*drive, entry.getPD_Start(), blocks, group);
    if (!chunk) return {};

    drive->setLogicalPath(*path);
    drive->setArrayUniqueID(array_.arrayUniqueID_);
    drive->updateState(state);
    return {std::move(drive), std::move(chunk), placing == ByRecord};
}

// The drive that the controller has at the member's path names the array and the place in it.
bool VelkBasicLogicalDrive::MemberBuilder::belongsToArray(const VelkHardDrive& drive,
                                                          int index) const {
    ZyrMetaData own = adapter_.blankMetaData();
    return succeeded(drive.readMetaData(own)) && own.getSD_ArrayId() == record_.getSD_ArrayId() &&
           own.getSD_MemberIndex() == index;
}

// The record calls a member that is being rebuilt out of service, just like a failed one.
void VelkBasicLogicalDrive::MemberBuilder::judgeRebuild(int index, VelkHardDrive& drive) {
    if (!rebuildingMember_ && record_.getSD_CheckpointActivity() == ZyrMetaData::kRebuildActivity) {
        drive.updateState(EnumPhysicalDeviceState::Rebuilding);
    }
    if (!isDegraded_ || !drive.isUnitReady()) return;

    Progress progress;
    array_.getProgress(progress);
    if (progress.getType() == EnumTaskType::Rebuild && index == rebuildingMember_) {
        drive.updateState(EnumPhysicalDeviceState::Rebuilding);
    } else {
        drive.setRebuildCandidate(true);
    }
}

// The array's first sectors lie on its first member, and in a mirror on the second as well. An
// offline array's are not to be had.
bool VelkBasicLogicalDrive::MemberBuilder::holdsFirstSectors(int index) const {
    if (array_.state == EnumLogicalDeviceState::Offline) return false;
    return index == 0 || (index == 1 && isMirrored(array_.raidLevel));
}

Owned<VelkBasicLogicalDrive> VelkBasicLogicalDrive::build(VelkAdapter* adapter, const Unit* unit,
                                                          MemberSearch& search) {
    const std::optional<_LDTree> path = adapter->pathOf(unit->getDT_Path());
    if (!path) return nullptr;

    const ZyrDeviceFuncPage task(adapter->getAdapterID(), *path);
    ZyrMetaData record = adapter->blankMetaData();
    if (failed(adapter->readArrayMetaData(*path, record))) return nullptr;

    const std::uint64_t blocks = blocksOfArray(*adapter, *unit, record);
    auto array = create(adapter, describe(*unit, *path, raidLevelOf(*unit), blocks), record);
    if (array) MemberBuilder(*array, *unit, record, task, search).addMembers();
    return array;
}

VelkBasicLogicalDrive::HeldMember::HeldMember(VelkBasicLogicalDrive& array,
                                              Owned<VelkHardDrive> drive, Owned<Chunk> chunk,
                                              bool tellsPartitions)
    : array_(&array),
      drive_(std::move(drive)),
      chunk_(std::move(chunk)),
      position_(array.getChildCount()),
      tellsPartitions_(tellsPartitions) {}

VelkBasicLogicalDrive::HeldMember::HeldMember(HeldMember&&) noexcept = default;
VelkBasicLogicalDrive::HeldMember& VelkBasicLogicalDrive::HeldMember::operator=(
    HeldMember&&) noexcept = default;
VelkBasicLogicalDrive::HeldMember::~HeldMember() = default;

void VelkBasicLogicalDrive::settle(VelkAdapter& adapter, MemberSearch& search) {
    if (search.held.empty()) return;
    const auto placeOf = [](const VelkHardDrive& drive) {
        return std::uint64_t{drive.getChannel()->getChannelID()} << 32 | drive.getDeviceID();
    };
    std::unordered_set<std::uint64_t> taken;
    for (const VelkHardDrive* drive : adapter.descendants<VelkHardDrive>()) {
        taken.insert(placeOf(*drive));
    }

    // Each array's held members come together and in member order, and go in among its chunks
    // where they would have been. The first of them that joins and holds the first sectors tells
    // the partitions, over a member after it that told them at once.
    const VelkBasicLogicalDrive* array = nullptr;
    std::uint32_t admitted = 0;
    bool partitionsTold = false;
    for (HeldMember& member : search.held) {
        if (member.array_ != array) {
            array = member.array_;
            admitted = 0;
            partitionsTold = false;
        }
        if (!taken.insert(placeOf(*member.drive_)).second) {
            ++member.array_->numMissingMembers;
            continue;
        }
        if (member.tellsPartitions_ && !partitionsTold) {
            member.array_->takePartitionsOf(*member.drive_);
            partitionsTold = true;
        }
        Channel* channel = member.drive_->getChannel();
        member.array_->addChild(member.chunk_.release(), member.position_ + admitted++);
        channel->addChild(member.drive_.release());
    }
    search.held.clear();
}

void VelkBasicLogicalDrive::takePartitionsOf(const VelkHardDrive& member) {
    OSPartition = member.getOSPartitionInfo();
    hasPartition = member.getHasPartition();
}

Owned<VelkBasicLogicalDrive> VelkBasicLogicalDrive::buildSingle(VelkAdapter* adapter,
                                                                VelkHardDrive* drive,
                                                                const Unit* unit) {
    ZyrMetaData record = adapter->blankMetaData();
    drive->readMetaData(record);

    std::uint64_t blocks = adapter->blockCount(unit->getDT_nBlocks(), unit->getDT_nBlocksHigh());
    if (blocks == 0) blocks = drive->getSize();

    auto description =
        describe(*unit, drive->getLogicalPath(), EnumRaidLevel::SimpleVolume, blocks);
    description.blockedAccess = unit->getDT_SubStatus() == Unit::kAccessBlocked;
    description.osPartition = drive->getOSPartitionInfo();
    auto single = create(adapter, description, record);
    if (!single) return nullptr;
    single->hasPartition = drive->getHasPartition();

    if (auto chunk = makeChunk(*drive, 0, blocks, 0)) {
        single->addChild(chunk.release());
        drive->setArrayUniqueID(single->arrayUniqueID_);
        drive->updateState(drive->isUnitReady() ? EnumPhysicalDeviceState::Online
                                                : EnumPhysicalDeviceState::Failed);
    }
    return single;
}

Owned<VelkBasicLogicalDrive> VelkBasicLogicalDrive::create(VelkAdapter* adapter,
                                                           Description description,
                                                           const ZyrMetaData& record) {
    description.logicalDriveID = adapter->registerLogicalDrive(description.path);
    auto created = makeOwned<VelkBasicLogicalDrive>(adapter, description);
    if (!created) return nullptr;

    created->updateName(record.getSD_Alias());
    created->stripeSize = record.getSD_DataStripe() / ZyrMetaData::kBlocksPerKiB;
    created->setDescriptor(
        LinuxVelkConfigBuilder::getLogicalDriveDescriptor(adapter, created.get()).c_str());
    return created;
}
