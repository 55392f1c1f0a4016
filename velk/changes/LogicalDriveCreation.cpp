// Making a new array or configured single drive.

#include "velk/changes/LogicalDriveCreation.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/LogicalDriveSpec.h"
#include "transport/arrays/ZyrDefineArray.h"
#include "transport/arrays/ZyrDefineLogicalDevice.h"
#include "transport/drives/ZyrBlockUnblockIO.h"
#include "transport/drives/ZyrConfigureSingleDrive.h"
#include "transport/drives/ZyrDriveCacheSettings.h"
#include "transport/tasks/ZyrSetPriority.h"
#include "velk/changes/Aftermath.h"
#include "velk/changes/ArrayID.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/CreationChecks.h"
#include "velk/changes/Initialisation.h"
#include "velk/changes/Records.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/RaidLevels.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using Members = std::vector<VelkHardDrive*>;

enum Step : std::uint32_t { kWriteRecords = 20, kDefineDevice = 30, kDefineArray = 40 };

// A new alias keeps room for its NUL.
constexpr std::size_t kMaxNameLength = ZyrMetaData::kTextSize - 1;

/// Unblocks every member on every way out, unless told to keep() the block.
class MembersBlock {
public:
    /// Asks for every member, also after a failure.
    MembersBlock(VelkAdapter& adapter, const Members& members)
        : adapter_(adapter), members_(members) {
        // These drives are about to be overwritten, so even a success with a remark will not do.
        for (const VelkHardDrive* member : members) {
            ZyrBlockUnblockIO request(adapter.getAdapterID(), member->getLogicalPath());
            if (request.block() != Ret()) taken_ = false;
        }
    }
    ~MembersBlock() {
        if (kept_) return;
        VelkBasicLogicalDrive::unblockDrives(&adapter_, members_.data(), members_.size());
    }
    MembersBlock(const MembersBlock&) = delete;
    MembersBlock& operator=(const MembersBlock&) = delete;

    bool taken() const { return taken_; }
    void keep() { kept_ = true; }

private:
    VelkAdapter& adapter_;
    const Members& members_;
    bool taken_ = true;
    bool kept_ = false;
};

std::uint32_t lastBlockOf(const ChunkSpec& chunk) {
    return chunk.getStartBlock() + chunk.getNumBlocks() - 1;
}

std::uint8_t storedPriority(EnumPriorityLevel level) {
    switch (level) {
        case EnumPriorityLevel::High: return ZyrSetPriority::kHigh;
        case EnumPriorityLevel::Low: return ZyrSetPriority::kLow;
        default: return ZyrSetPriority::kMedium;
    }
}

std::vector<std::uint32_t> arrayIDsOf(VelkAdapter& adapter) {
    std::vector<std::uint32_t> ids;
    for (const auto* drive : allOf<VelkBasicLogicalDrive>(&adapter)) {
        ids.push_back(drive->getUniqueID());
    }
    return ids;
}

ZyrMetaData newRecord(VelkAdapter& adapter, const LogicalDriveSpec& spec, std::string_view alias,
                      std::uint32_t arrayID) {
    const EnumRaidLevel level = spec.getRaidLevel();
    const std::uint64_t blocks = totalBlocks(spec);
    const std::uint16_t stripeBlocks = codeOf(spec.getStripeSize()) * ZyrMetaData::kBlocksPerKiB;

    ZyrMetaData record = signedRecord(adapter);
    record.setSD_Alias(alias);
    record.setSD_ArrayId(arrayID != 0 ? arrayID : newArrayID(arrayIDsOf(adapter)));
    record.setSD_Timestamp(recordTime());
    record.setSD_NumMembers(spec.getChunks().size());
    record.setSD_TotalBlocks(static_cast<std::uint32_t>(blocks));
    record.setSD_TotalBlocksHigh(blocks >> 32);
    record.setSD_DataStripe(isStriped(level) ? stripeBlocks : 0);
    record.setSD_IVRPriority(storedPriority(spec.getPriority()));
    record.setLR_RedundancyStripe(stripeBlocks);
    record.setLR_RedundancyType(isMirrored(level) ? ZyrMetaData::kMirrored : ZyrMetaData::kPlain);

    int index = 0;
    for (const ChunkSpec& chunk : spec.getChunks()) {
        setEntry(record, index++,
                 {.capacity = static_cast<std::uint32_t>(chunk.getNumBlocks()),
                  .firstBlock = static_cast<std::uint32_t>(chunk.getStartBlock()),
                  .lastBlock = lastBlockOf(chunk),
                  .channelID = static_cast<std::uint16_t>(chunk.getChannelID()),
                  .deviceID = static_cast<std::uint16_t>(chunk.getDeviceID())});
    }
    return record;
}

Ret writeRecords(const Members& members, ZyrMetaData record) {
    int index = 0;
    for (const VelkHardDrive* member : members) {
        if (Ret ret = writeMemberRecord(*member, record, index++); failed(ret)) return ret;
    }
    return Ret();
}

// The data of ZyrDefineArray: the number of members, then each one's path and extent.
std::vector<std::uint8_t> arrayDefinition(const VelkAdapter& adapter, const Members& members,
                                          const LogicalDriveSpec& spec) {
    constexpr std::size_t kCount = 0, kMembers = 4, kMemberSize = 60;
    constexpr std::size_t kPath = 0, kFirstBlock = 52, kLastBlock = 56;

    std::vector<std::uint8_t> definition(adapter.getDefineArrayBlockSize());
    const MutableByteView bytes(definition);
    bytes.setLe16(kCount, members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const MutableByteView member = bytes.sub(kMembers + i * kMemberSize, kMemberSize);
        member.setBytes(kPath, members[i]->getLogicalPath().bytes());
        member.setLe32(kFirstBlock, spec.getChunks()[i].getStartBlock());
        member.setLe32(kLastBlock, lastBlockOf(spec.getChunks()[i]));
    }
    return definition;
}

// Both definitions give the new logical drive's path in `path`.

Ret defineSingleDrive(const VelkHardDrive& drive, _LDTree& path) {
    path = drive.getLogicalPath();
    const Ret ret = ZyrConfigureSingleDrive(drive.getAdapterID(), path).send(true);
    return failed(ret) ? atStep(ret, kDefineDevice) : ret;
}

Ret defineArray(const VelkAdapter& adapter, const Members& members, const LogicalDriveSpec& spec,
                const ZyrMetaData& record, _LDTree& path) {
    ZyrDefineLogicalDevice device(adapter.getAdapterID(), members.front()->getLogicalPath(),
                                  record.getMD().size());
    if (Ret ret = device.send(record); failed(ret)) return atStep(ret, kDefineDevice);

    // The device is defined by now, so this counts as a failure of the array's definition.
    const std::optional<_LDTree> joined = adapter.pathOf(device.getNewPath());
    if (!joined) return atStep(badParameter(), kDefineArray);
    path = *joined;

    const std::vector<std::uint8_t> definition = arrayDefinition(adapter, members, spec);
    const Ret ret =
        ZyrDefineArray(adapter.getAdapterID(), path, definition.size()).send(definition);
    return failed(ret) ? atStep(ret, kDefineArray) : ret;
}

Ret applyWriteCache(VelkAdapter& adapter, const _LDTree& path, EnumLogicalDriveCacheMode mode) {
    using enum EnumLogicalDriveCacheMode;
    const bool isAsked = mode == Off || mode == On || mode == Alternate;
    if (!isAsked || !adapter.hasFeature(FeatureEnum::featEnableHDDCache)) return Ret();
    return ZyrDriveCacheSettings(adapter.getAdapterID(), path, mode).send();
}

// A definition whose answer was lost may have been carried out. Where the controller has the new
// logical drive, the creation goes on as after a success; where it cannot tell, the records stay,
// and a leftover that the next change writes over is all that they can be.
std::optional<bool> isDefined(VelkAdapter& adapter, const LogicalDriveSpec& spec,
                              const Members& members, std::uint32_t arrayID) {
    const Aftermath after(adapter);
    return spec.getRaidLevel() == EnumRaidLevel::SimpleVolume
               ? after.hasSingleAt(members.front()->getLogicalPath(), arrayID)
               : after.hasArray(arrayID);
}

bool asksForInitialisation(const LogicalDriveSpec& spec) {
    const EnumInitMethod method = spec.getInitMethod();
    return method == EnumInitMethod::Normal || method == EnumInitMethod::Alternate;
}

// The definition's answer stands where nothing follows it.
Ret setUp(VelkAdapter& adapter, const _LDTree& path, const LogicalDriveSpec& spec, Ret defined) {
    if (Ret ret = applyWriteCache(adapter, path, spec.getWriteCacheMode()); failed(ret)) {
        return ret;
    }
    if (!asksForInitialisation(spec)) return defined;
    return startInitialisation(adapter.getAdapterID(), path, spec.getInitMethod(),
                               spec.getPriority());
}

}  // namespace

Ret createWithAlias(VelkAdapter& adapter, LogicalDriveSpec& spec, std::string_view alias,
                    std::uint32_t arrayID, const std::function<void(ZyrMetaData&)>& mark) {
    Members members;
    if (Ret refusal = checkCreation(adapter, spec, members); failed(refusal)) return refusal;
    if (!isStriped(spec.getRaidLevel())) spec.setStripeSize(EnumStripeSize::None);

    Confirmation confirmation(adapter);
    for (const VelkHardDrive* member : members) confirmation.toUse(*member);
    if (Ret ret = confirmation.check(); failed(ret)) return ret;
    // Counted as the controller has them now: another host may have made or deleted some.
    if (spec.getRaidLevel() == EnumRaidLevel::SimpleVolume &&
        std::cmp_greater_equal(confirmation.singleDrives(),
                               adapter.getLimit(Limit::SimpleVolumes))) {
        return badParameter(Refusal::TooManySingleDrives);
    }

    MembersBlock block(adapter, members);
    if (!block.taken()) return badParameter(Refusal::BlockFailed);

    // Until the controller has taken the records, a failure gives the members back as they were:
    // left behind, they would make an array of them at the next rescan.
    ZyrMetaData record = newRecord(adapter, spec, alias, arrayID);
    if (mark) mark(record);
    if (Ret ret = writeRecords(members, record); failed(ret)) {
        confirmation.restoreRecords();
        return atStep(ret, kWriteRecords);
    }

    _LDTree newPath;
    const Ret defined = spec.getRaidLevel() == EnumRaidLevel::SimpleVolume
                            ? defineSingleDrive(*members.front(), newPath)
                            : defineArray(adapter, members, spec, record, newPath);
    if (failed(defined)) {
        const bool isMade =
            isMadeAfterAll(isDefined(adapter, spec, members, record.getSD_ArrayId()),
                           [&] { confirmation.restoreRecords(); });
        if (!isMade || newPath.empty()) return defined;
    }
    block.keep();
    // A definition whose answer was lost, but which the controller carried out, is a success.
    return setUp(adapter, newPath, spec, failed(defined) ? Ret() : defined);
}

Ret setUpLogicalDrive(VelkAdapter& adapter, const _LDTree& path, const LogicalDriveSpec& spec) {
    return setUp(adapter, path, spec, Ret());
}

Ret VelkBasicLogicalDrive::createLogicalDrive(VelkAdapter* adapter, Addr, LogicalDriveSpec& spec) {
    return createWithAlias(*adapter, spec,
                           std::string_view(spec.getName()).substr(0, kMaxNameLength));
}

Ret VelkAdapter::createLogicalDrive(Addr address, LogicalDriveSpec& spec) {
    switch (spec.getRaidLevel()) {
        case EnumRaidLevel::Raid0:
        case EnumRaidLevel::Raid1:
        case EnumRaidLevel::Raid10:
        case EnumRaidLevel::SimpleVolume:
            return VelkBasicLogicalDrive::createLogicalDrive(this, address, spec);
        default: return notSupported();
    }
}

void VelkBasicLogicalDrive::unblockDrives(VelkAdapter* adapter, VelkHardDrive* const* drives,
                                          int count) {
    for (int i = 0; i < count; ++i) {
        ZyrBlockUnblockIO(adapter->getAdapterID(), drives[i]->getLogicalPath()).unblock();
    }
}
