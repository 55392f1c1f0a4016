/*
 * Turns down a request for a logical drive at the first test that it fails. checkCreation() keeps
 * a fixed order: a chunk must exist before checkMembers() and totalBlocks() take the first one,
 * and checkMembers() holds the chunks to one size before totalBlocks() multiplies it by their
 * number. Accepted drives gather in `members` in chunk order, and the same list shows whether a
 * later chunk names a drive again. After a refusal it may hold the drives accepted until then.
 */
#include "velk/changes/CreationChecks.h"

#include <algorithm>
#include <optional>

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/LogicalDriveSpec.h"
#include "transport/config/ZyrControllerFuncPage.h"
#include "transport/metadata/ZyrMetaData.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/RaidLevels.h"

namespace {

using Members = std::vector<VelkHardDrive*>;

struct LevelRule {
    FeatureEnum feature;
    int minMembers;
    int maxMembers;
};

// The RAID levels take their limits from the controller's page, a simple volume has exactly one
// member whatever the page says, and a level not listed here gets no rule.
std::optional<LevelRule> ruleFor(EnumRaidLevel level, const ZyrControllerFuncPage& page) {
    switch (level) {
        case EnumRaidLevel::Raid0:
            return {{FeatureEnum::featRaid0, page.getCF_MinMemberPerRAID0(),
                     page.getCF_MaxMemberPerRAID0()}};
        case EnumRaidLevel::Raid1:
            return {{FeatureEnum::featRaid1, page.getCF_MinMemberPerRAID1(),
                     page.getCF_MaxMemberPerRAID1()}};
        case EnumRaidLevel::Raid10:
            return {{FeatureEnum::featRaid10, page.getCF_MinMemberPerRAID10(),
                     page.getCF_MaxMemberPerRAID10()}};
        case EnumRaidLevel::SimpleVolume: return {{FeatureEnum::featSimpleVolume, 1, 1}};
        default: return std::nullopt;
    }
}

Ret checkLevel(VelkAdapter& adapter, const LogicalDriveSpec& spec) {
    const ZyrControllerFuncPage capabilities(adapter.getAdapterID(), adapter.getPath());
    // Without the page there are no limits to hold the request to, so it is refused rather than
    // let through.
    if (!capabilities.isCommandOK()) return badParameter(Refusal::Unspecified);

    const EnumRaidLevel level = spec.getRaidLevel();
    const std::optional<LevelRule> rule = ruleFor(level, capabilities);
    if (!rule || adapter.getFeature(rule->feature) <= 0) {
        return badParameter(Refusal::LevelNotSupported);
    }

    // The controller may allow more members than its record has entries for.
    const int most = std::min(rule->maxMembers, adapter.maxMembersInRecord());
    const auto count = std::ssize(spec.getChunks());
    // The odd member of a RAID 10 would hold data that has no copy.
    const bool isUnpaired = level == EnumRaidLevel::Raid10 && count % kCopiesInMirror != 0;
    // Both limits are inclusive: with 2 to 16 on the page and room for 8 in the record, 8 members
    // pass and 9 are refused.
    if (count < rule->minMembers || count > most || isUnpaired) {
        return badParameter(Refusal::MemberCount);
    }
    return Ret();
}

// The null test comes first because the others use the drive. `taken` holds the drives of earlier
// chunks, so a request that names one drive twice is refused as if the drive were in use.
Ret checkDrive(const VelkHardDrive* drive, const ChunkSpec& chunk, const Members& taken) {
    if (!drive) return badParameter(Refusal::NoSuchDrive);
    if (drive->getState() != EnumPhysicalDeviceState::Ready ||
        std::ranges::find(taken, drive) != taken.end()) {
        return badParameter(Refusal::DriveInUse);
    }
    // An array over the reserved sectors would overwrite the drive's record with its data.
    if (!holdsExtent(*drive, chunk.getStartBlock(), chunk.getNumBlocks())) {
        return badParameter(Refusal::DriveTooSmall);
    }
    return checkUsable(*drive);
}

// `members` must come in empty, or a drive already in it is refused as taken.
Ret checkMembers(VelkAdapter& adapter, const LogicalDriveSpec& spec, Members& members) {
    const std::uint64_t blocks = spec.getChunks().front().getNumBlocks();
    if (blocks == 0 || blocks > UINT32_MAX) return badParameter(Refusal::ChunkSize);

    for (const ChunkSpec& chunk : spec.getChunks()) {
        if (chunk.getNumBlocks() != blocks) return badParameter(Refusal::ChunkSize);

        VelkHardDrive* drive = objectCast<VelkHardDrive>(adapter.getObject(
            Addr::ofDevice(adapter.getAdapterID(), chunk.getChannelID(), chunk.getDeviceID())));
        if (Ret refusal = checkDrive(drive, chunk, members); failed(refusal)) return refusal;
        members.push_back(drive);
    }
    return Ret();
}

Ret checkStripeSize(const LogicalDriveSpec& spec) {
    using enum EnumStripeSize;
    const EnumStripeSize size = spec.getStripeSize();
    const bool isOffered = size == KiB16 || size == KiB32 || size == KiB64;
    if (isOffered || !isStriped(spec.getRaidLevel())) return Ret();

    Ret refusal = badParameter(Refusal::StripeSize);
    refusal.setUnsignedReturn(codeOf(size));
    return refusal;
}

// Four RAID 0 chunks of 0x40000000 blocks make 0x100000000, one more than 32 bits hold, and then
// both the controller's feature and a high part in its record are needed.
bool recordHoldsSize(VelkAdapter& adapter, const LogicalDriveSpec& spec) {
    if (totalBlocks(spec) <= UINT32_MAX) return true;

    ZyrMetaData record = adapter.blankMetaData();
    record.setSD_NumMembers(spec.getChunks().size());
    return adapter.hasFeature(FeatureEnum::feat64BitLBA) && record.hasTotalBlocksHigh();
}

}  // namespace

Ret checkCreation(VelkAdapter& adapter, const LogicalDriveSpec& spec, Members& members) {
    if (spec.getChunks().empty()) return badParameter(Refusal::NoChunks);
    if (Ret refusal = checkLevel(adapter, spec); failed(refusal)) return refusal;
    if (Ret refusal = checkMembers(adapter, spec, members); failed(refusal)) return refusal;
    if (Ret refusal = checkStripeSize(spec); failed(refusal)) return refusal;
    return recordHoldsSize(adapter, spec) ? Ret() : badParameter(Refusal::ChunkSize);
}

// Three RAID 0 chunks of 1000 blocks give 3000. The product stays within 64 bits for a request
// that passed checkMembers(), since a chunk is then at most UINT32_MAX blocks.
std::uint64_t totalBlocks(const LogicalDriveSpec& spec) {
    const std::uint64_t chunk = spec.getChunks().front().getNumBlocks();
    const EnumRaidLevel level = spec.getRaidLevel();
    if (!isStriped(level)) return chunk;
    return chunk * spec.getChunks().size() / (isMirrored(level) ? kCopiesInMirror : 1);
}
