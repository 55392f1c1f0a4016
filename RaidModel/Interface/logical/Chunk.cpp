/*
 * Ties a run of sectors to what provides it and what consumes it, and resolves the physical device
 * behind it. The links are plain pointers, while the address is kept separately and is filled by
 * the constructors. LogicalDrive::descendantAdded() later reads both to decide where the chunk is
 * listed, so address and provider should be settled before the chunk is added to a tree.
 */
#include "RaidModel/Interface/logical/Chunk.h"

#include "RaidModel/Interface/channel/Channel.h"
#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"

Chunk::Chunk() { const auto scope = traceScope("Chunk::Chunk()"); }

Chunk::Chunk(std::uint32_t channelID, std::uint32_t deviceID, std::uint64_t startSector,
             std::uint64_t numSectors, std::uint32_t reserved, std::uint32_t group,
             EnumChunkType chunkType, EnumChunkState chunkState, std::uint32_t groupPosition,
             std::uint32_t groupSize)
    : extent_{startSector,   numSectors, reserved,  group,
              groupPosition, groupSize,  chunkType, chunkState} {
    const auto scope = traceScope("Chunk::Chunk(ULONG channelIDIN, ...) *** DEPRECATED ***");
    addr.setChannelID(channelID);
    addr.setDeviceID(deviceID);
    // The start sector tells apart chunks that share one drive's channel and device.
    addr.setChunkID(startSector);
}

Chunk::Chunk(RaidObject* provider, LogicalDrive* consumer, std::uint64_t startSector,
             std::uint64_t numSectors, EnumChunkType chunkType, std::uint32_t group,
             EnumChunkState chunkState, std::uint32_t groupPosition, std::uint32_t groupSize)
    : extent_{startSector, numSectors, 0, group, groupPosition, groupSize, chunkType, chunkState} {
    const auto scope = traceScope("Chunk::Chunk( RaidObject *, ...)");
    // Comes before the address is filled, because the typed provider links read below are set in
    // here.
    setProvider(provider);
    setConsumer(consumer);
    addr.setChunkID(startSector);

    if (HardDrive* drive = getProviderHardDrive()) {
        if (const Channel* channel = drive->getChannel()) {
            // A drive without a channel leaves the chunk's channel ID unset, but the device ID is
            // still taken.
            addr.setChannelID(channel->getChannelID());
        }
        addr.setDeviceID(drive->getDeviceID());
        // Only a ready drive is promoted, so a drive in another state keeps it, as does a drive
        // whose chunk has no consumer.
        if (consumer && drive->getState() == EnumPhysicalDeviceState::Ready) {
            drive->setStateProperty(EnumPhysicalDeviceState::Online);
        }
    } else if (const LogicalDrive* logicalDrive = getProviderLogical()) {
        // With a logical drive ID and no device ID, the chunk is later filed among the logical
        // drive chunks.
        addr.setLogicalDriveID(logicalDrive->getLogicalDriveID());
    }
}

// The copy points to the same provider and consumer, and neither of them is informed.
Chunk::Chunk(const Chunk& other) : RaidObject(), links_(other.links_), extent_(other.extent_) {
    const auto scope = traceScope("Chunk::Chunk(const Chunk &)");
}

Chunk& Chunk::operator=(const Chunk& other) {
    links_ = other.links_;
    extent_ = other.extent_;
    return *this;
}

Chunk::~Chunk() { const auto scope = traceScope("Chunk::~Chunk()"); }

bool Chunk::operator==(const Chunk& other) const {
    return getStartSector() == other.getStartSector() && getNumSector() == other.getNumSector() &&
           getReserved() == other.getReserved() && getGroup() == other.getGroup();
}

void Chunk::setProvider(RaidObject* provider) {
    // The untyped link follows each call, while a typed link changes only when the provider is of
    // its kind.
    links_.provider = provider;
    if (HardDrive* drive = objectCast<HardDrive>(provider)) {
        links_.providerHardDrive = drive;
    } else if (LogicalDrive* logicalDrive = objectCast<LogicalDrive>(provider)) {
        links_.providerLogical = logicalDrive;
    }
}

PhysicalDevice* Chunk::getPhysicalDevice() const {
    if (links_.providerHardDrive) return links_.providerHardDrive;

    // Climbs the parents until it meets the controller. A chunk that has not been added below one
    // ends at null.
    RaidObject* above = getParent();
    while (above && !above->isInstanceOf(Adapter::kTypeName)) above = above->getParent();
    if (!above) return nullptr;

    // Without a device ID this address names the controller itself or one of its channels.
    const Addr device = Addr::ofDevice(above->getAdapterID(), getChannelID(), getDeviceID());
    return objectCast<PhysicalDevice>(above->getObject(device));
}
