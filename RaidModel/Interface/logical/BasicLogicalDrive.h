#pragma once

#include "RaidModel/Interface/logical/LogicalDrive.h"

/// The logical drive of a controller's tree: what a controller family derives from, and what the
/// rebuild makes of every "LogicalDrive" element.
class BasicLogicalDrive : public LogicalDrive {
public:
    static constexpr char kTypeName[] = "BasicLogicalDrive";

    BasicLogicalDrive() = default;
    BasicLogicalDrive(Adapter* adapter, Array* array, std::uint32_t logicalDriveID,
                      EnumLogicalDeviceState state, EnumRaidLevel raidLevel,
                      std::uint64_t dataSpace, std::uint64_t paritySpace, bool blockedAccess,
                      EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray,
                      bool osPartition);
    /// Rebuilds the logical drive with its chunks and members, and leaves the parser on the
    /// element's end. The chunks are linked to the hard drives that `adapter` already has; if the
    /// parser throws, those drives are left as they were.
    BasicLogicalDrive(Adapter* adapter, SimpleXmlParser& parser);
    BasicLogicalDrive(const BasicLogicalDrive&) = default;
    BasicLogicalDrive& operator=(const BasicLogicalDrive&) = default;
    ~BasicLogicalDrive() override;

    bool isInstanceOf(const char* className) const override {
        return sameName(className, kTypeName) || LogicalDrive::isInstanceOf(className);
    }
    const char* typeName() const override { return kTypeName; }

    virtual void build(SimpleXmlParser& parser);

private:
    class ChunkLinker;

    // `depth` counts the levels below the logical drive that build() was called on.
    void read(SimpleXmlParser& parser, ChunkLinker& linker, int depth);
    void readMember(SimpleXmlParser& parser, ChunkLinker& linker, int depth);
    void readChunk(SimpleXmlParser& parser, ChunkLinker& linker);
};
