#pragma once

#include <cstdint>

#include "RaidModel/Interface/RaidObject.h"

class HardDrive;
class LogicalDrive;
class PhysicalDevice;

/// A run of sectors on a provider (a hard drive or a logical drive) that a logical drive consumes.
/// Its address names the provider, with the start sector as chunk ID. It owns nothing.
class Chunk : public RaidObject {
public:
    static constexpr char kTypeName[] = "Chunk";

    Chunk();
    /// A chunk that knows its drive by address only. A logical drive lists that drive as a member
    /// only if setProvider() is called before the chunk is added.
    Chunk(std::uint32_t channelID, std::uint32_t deviceID, std::uint64_t startSector,
          std::uint64_t numSectors, std::uint32_t reserved, std::uint32_t group,
          EnumChunkType chunkType, EnumChunkState chunkState, std::uint32_t groupPosition,
          std::uint32_t groupSize);
    /// With a consumer, a providing hard drive that is ready becomes online.
    Chunk(RaidObject* provider, LogicalDrive* consumer, std::uint64_t startSector,
          std::uint64_t numSectors, EnumChunkType chunkType, std::uint32_t group,
          EnumChunkState chunkState, std::uint32_t groupPosition, std::uint32_t groupSize);
    /// Rebuilds the chunk with the element's address, and leaves the parser on the element's end.
    Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser);
    /// Copies carry every field, but not the address.
    Chunk(const Chunk& other);
    Chunk& operator=(const Chunk& other);
    ~Chunk() override;

    /// Compares start, length, reserved value and group, wherever the two lie.
    bool operator==(const Chunk& other) const;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    void build(SimpleXmlParser& parser);
    /// Whether two chunks rebuilt from one document are the same chunk, seen from its provider and
    /// from its consumer. A spare's chunks for two logical drives share their address; the consumer
    /// that each element names tells them apart.
    bool isTwinOf(const Chunk& other) const;

    std::uint64_t getStartSector() const { return extent_.startSector; }
    std::uint64_t getNumSector() const { return extent_.numSectors; }
    std::uint32_t getReserved() const { return extent_.reserved; }
    std::uint32_t getGroup() const { return extent_.group; }
    std::uint32_t getGroupPosition() const { return extent_.groupPosition; }
    std::uint32_t getGroupSize() const { return extent_.groupSize; }
    EnumChunkType getChunkType() const { return extent_.chunkType; }
    EnumChunkState getChunkState() const { return extent_.chunkState; }
    RaidObject* getProvider() const { return links_.provider; }
    HardDrive* getProviderHardDrive() const { return links_.providerHardDrive; }
    LogicalDrive* getProviderLogical() const { return links_.providerLogical; }
    LogicalDrive* getConsumer() const { return links_.consumer; }

    void setGroup(std::uint32_t group) { extent_.group = group; }
    void setConsumer(LogicalDrive* consumer) { links_.consumer = consumer; }
    /// Keeps the address, and the link to a provider of the other kind.
    void setProvider(RaidObject* provider);

    /// The providing hard drive, or else the device at the chunk's address on the controller above
    /// it. Null when there is none, as for a chunk that lies on a logical drive.
    PhysicalDevice* getPhysicalDevice() const;

private:
    struct Links {
        RaidObject* provider = nullptr;
        HardDrive* providerHardDrive = nullptr;
        LogicalDrive* providerLogical = nullptr;
        LogicalDrive* consumer = nullptr;
    };

    struct Extent {
        std::uint64_t startSector = 0;
        std::uint64_t numSectors = 0;
        std::uint32_t reserved = 0;
        std::uint32_t group = 0;
        std::uint32_t groupPosition = MAX_LONG;
        std::uint32_t groupSize = MAX_LONG;
        EnumChunkType chunkType = EnumChunkType::Unspecified;
        EnumChunkState chunkState = EnumChunkState::Okay;
    };

    Links links_;
    Extent extent_;
};
