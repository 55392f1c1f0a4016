#include <algorithm>
#include <initializer_list>

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "foundation/log/Log.h"

namespace {

/// The sectors at the start of a drive that its spare chunks leave out.
constexpr std::uint64_t kSpareStartSector = 128;

bool outranksHotSpare(EnumPhysicalDeviceState state) {
    using enum EnumPhysicalDeviceState;
    return state == Failed || state == Rebuilding || state == Partitioned;
}

bool hasSpareChunkOn(const LogicalDrive& logicalDrive, const HardDrive& drive) {
    return std::ranges::any_of(logicalDrive.children(), [&](const RaidObject* child) {
        const Chunk* chunk = objectCast<Chunk>(child);
        return chunk && chunk->getChunkType() == EnumChunkType::Spare &&
               chunk->getPhysicalDevice() == &drive;
    });
}

}  // namespace

void HardDrive::addAssignedLogical(LogicalDrive* logicalDrive) {
    const MebraDebugTracer scope(getMebraLibType(), MEBRA_DEBUG_TRACE,
                                 "HardDrive::addAssignedLogical(LogicalDrive *pLogicalDriveIN)");
    if (!appendIfNewAddress(assignedLogicalDrives, logicalDrive)) return;
    appendIfNewAddress(logicalDrive->assignedSpares, this);

    if (!outranksHotSpare(state)) state = EnumPhysicalDeviceState::HotSpare;
    spareType = EnumSpareType::Dedicated;

    // A tree that was rebuilt from a document has its spare chunks already.
    if (!hasSpareChunkOn(*logicalDrive, *this) && !addSpareChunks(*logicalDrive)) return;
    const std::int32_t id = logicalDrive->getLogicalDriveID();
    appendSpareIDs({&id, 1});
}

bool HardDrive::addSpareChunks(LogicalDrive& logicalDrive) {
    const std::uint64_t numSectors = size - std::min(size, kSpareStartSector);
    for (RaidObject* parent : std::initializer_list<RaidObject*>{this, &logicalDrive}) {
        auto chunk =
            makeOwned<Chunk>(this, &logicalDrive, kSpareStartSector, numSectors,
                             EnumChunkType::Spare, 0, EnumChunkState::Okay, MAX_LONG, MAX_LONG);
        if (!chunk) return false;
        parent->addChild(chunk.release());
    }
    return true;
}

std::vector<std::uint32_t> HardDrive::takePlaceholderIDs() {
    std::vector<std::uint32_t> ids;
    for (const auto& placeholder : placeholders_) {
        ids.push_back(placeholder->getLogicalDriveID());
        std::erase(assignedLogicalDrives, placeholder.get());
    }
    placeholders_.clear();
    return ids;
}

std::span<const std::int32_t> HardDrive::spareIDs() const {
    if (!pSpareList) return {};
    return {pSpareList.get(), static_cast<std::size_t>(spareListSize)};
}

void HardDrive::appendSpareIDs(std::span<const std::int32_t> ids) {
    if (ids.empty()) return;

    const std::size_t count = spareIDs().size() + ids.size();
    std::unique_ptr<std::int32_t[]> list(new (std::nothrow) std::int32_t[count]);
    if (!list) {
        MebraErrorPrintf(getMebraLibType(), __FILE__, __LINE__, "*** Resource Error: %s ***",
                         "pSpareList = new int[spareListSize];");
        return;
    }
    std::ranges::copy(ids, std::ranges::copy(spareIDs(), list.get()).out);
    pSpareList = std::move(list);
    spareListSize = count;
}
