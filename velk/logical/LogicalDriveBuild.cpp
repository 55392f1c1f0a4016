// From a unit page and the metadata to a logical drive, its chunks and its member drives.

#include <algorithm>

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
/// those drives below their channels.
class VelkBasicLogicalDrive::MemberBuilder {
public:
    MemberBuilder(VelkBasicLogicalDrive& array, const Unit& unit, ZyrMetaData& record,
                  const ZyrDeviceFuncPage& task)
        : array_(array),
          adapter_(array.controller()),
          record_(record),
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
    std::optional<int> findRebuildingMember(const ZyrDeviceFuncPage& task) const;
    void addMember(int index, const ZyrBasicStoredMember& entry);
    VelkHardDrive* addDrive(int index, const ZyrBasicStoredMember& entry,
                            EnumPhysicalDeviceState state);
    bool belongsToArray(const VelkHardDrive& drive) const;
    void judgeRebuild(int index, VelkHardDrive& drive);
    void takePartitions(int index, const VelkHardDrive& drive);

    VelkBasicLogicalDrive& array_;
    VelkAdapter& adapter_;
    ZyrMetaData& record_;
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
    switch (entry.getSM_State()) {
        case ZyrStoredMember::kInService:
            if (VelkHardDrive* drive = addDrive(index, entry, EnumPhysicalDeviceState::Online)) {
                takePartitions(index, *drive);
            }
            break;
        case ZyrStoredMember::kOutOfService:
            if (VelkHardDrive* drive = addDrive(index, entry, EnumPhysicalDeviceState::Failed)) {
                judgeRebuild(index, *drive);
            }
            break;
        case ZyrStoredMember::kMissing: ++array_.numMissingMembers; break;
    }
}

VelkHardDrive* VelkBasicLogicalDrive::MemberBuilder::addDrive(int index,
                                                              const ZyrBasicStoredMember& entry,
                                                              EnumPhysicalDeviceState state) {
    const auto path = LDPathUtils::concat(array_.path_, {static_cast<std::uint8_t>(index)});
    if (!path) return nullptr;
    Channel* channel = adapter_.getChannel(entry.getPU_SCSIBusIndex());
    auto drive = VelkHardDrive::build(&adapter_, channel, entry.getPU_Device(), 0, *path, state);
    if (!drive) return nullptr;

    const std::uint32_t blocks = entry.getPD_End() - entry.getPD_Start() + 1;
    const int group = array_.raidLevel == EnumRaidLevel::Raid10 ? index / kCopiesInMirror : 0;
    auto chunk = makeChunk(*drive, entry.getPD_Start(), blocks, group);
    if (!chunk || !belongsToArray(*drive)) return nullptr;

    drive->setLogicalPath(*path);
    drive->setArrayUniqueID(array_.arrayUniqueID_);
    drive->updateState(state);
    array_.addChild(chunk.release());
    VelkHardDrive* const member = drive.release();
    channel->addChild(member);
    return member;
}

// Another drive may have taken the member's place on the bus.
bool VelkBasicLogicalDrive::MemberBuilder::belongsToArray(const VelkHardDrive& drive) const {
    ZyrMetaData own = adapter_.blankMetaData();
    return succeeded(drive.readMetaData(own)) && own.getSD_ArrayId() == record_.getSD_ArrayId();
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

// The array's first sectors lie on its first member, and in a mirror on the second as well.
void VelkBasicLogicalDrive::MemberBuilder::takePartitions(int index, const VelkHardDrive& drive) {
    const bool holdsFirstSectors = index == 0 || (index == 1 && isMirrored(array_.raidLevel));
    if (partitionsKnown_ || !holdsFirstSectors) return;
    if (array_.state == EnumLogicalDeviceState::Offline) return;

    array_.OSPartition = drive.getOSPartitionInfo();
    array_.hasPartition = drive.getHasPartition();
    partitionsKnown_ = true;
}

Owned<VelkBasicLogicalDrive> VelkBasicLogicalDrive::build(VelkAdapter* adapter, const Unit* unit) {
    const std::optional<_LDTree> path = adapter->pathOf(unit->getDT_Path());
    if (!path) return nullptr;

    const ZyrDeviceFuncPage task(adapter->getAdapterID(), *path);
    ZyrMetaData record = adapter->blankMetaData();
    if (failed(adapter->readArrayMetaData(*path, record))) return nullptr;

    const std::uint64_t blocks = blocksOfArray(*adapter, *unit, record);
    auto array = create(adapter, describe(*unit, *path, raidLevelOf(*unit), blocks), record);
    if (array) MemberBuilder(*array, *unit, record, task).addMembers();
    return array;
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
