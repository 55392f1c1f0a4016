#include <algorithm>

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/query/FilterCollection.h"

namespace {

constexpr std::uint32_t kHoleGroup = 2;

std::vector<FreeSpace> gapsBetween(std::vector<Chunk*> used, std::uint64_t driveSize) {
    std::ranges::sort(used, {}, &Chunk::getStartSector);

    std::vector<FreeSpace> gaps;
    std::uint64_t position = 0;
    for (const Chunk* chunk : used) {
        const std::uint64_t start = chunk->getStartSector();
        if (start >= driveSize) break;
        if (start > position) gaps.emplace_back(position, start - position);
        position = std::max(position, endOfSectors(start, chunk->getNumSector()));
    }
    if (position < driveSize) gaps.emplace_back(position, driveSize - position);
    return gaps;
}

Chunk* newHole(const HardDrive& drive, const FreeSpace& gap) {
    const Channel* channel = drive.getChannel();
    return new (std::nothrow)
        Chunk(channel ? channel->getChannelID() : MAX_LONG, drive.getDeviceID(), gap.startSector,
              gap.numSectors, 0, kHoleGroup, EnumChunkType::Data, EnumChunkState::Okay, MAX_LONG,
              MAX_LONG);
}

}  // namespace

void HardDrive::InitFreeSpace(std::uint64_t numSectors) {
    if (numSectors == 0) numSectors = size;
    freeSpace = FreeSpaceVector();
    freeSpace.SetNumSectors(numSectors);

    if (adapter) {
        const std::uint32_t head = adapter->getReservedInBeginning();
        const std::uint32_t tail = adapter->getReservedInEnd();
        freeSpace.SubtractUsedSpace(0, head);
        if (tail <= numSectors) freeSpace.SubtractUsedSpace(numSectors - tail, tail);
    }
    for (const RaidObject* child : children()) {
        if (const Chunk* chunk = objectCast<Chunk>(child)) {
            freeSpace.SubtractUsedSpace(chunk->getStartSector(), chunk->getNumSector());
        }
    }
}

std::vector<Chunk*> HardDrive::getChunks() const {
    std::vector<Chunk*> used;
    for (const LogicalDrive* logicalDrive : allOf<LogicalDrive>(adapter)) {
        for (Chunk* chunk : logicalDrive->enumerateChunks()) {
            if (chunk->getProviderHardDrive() == this) used.push_back(chunk);
        }
    }
    return used;
}

std::vector<Chunk*> HardDrive::enumerateHoles() const {
    const std::vector<FreeSpace> gaps = gapsBetween(getChunks(), size);
    std::vector<Chunk*> holes;
    holes.reserve(gaps.size());
    for (const FreeSpace& gap : gaps) {
        if (Chunk* hole = newHole(*this, gap)) holes.push_back(hole);
    }
    return holes;
}

Chunk* HardDrive::getLargestHole() const {
    const std::vector<FreeSpace> gaps = gapsBetween(getChunks(), size);
    if (gaps.empty()) return nullptr;
    return newHole(*this, *std::ranges::max_element(gaps, {}, &FreeSpace::numSectors));
}
