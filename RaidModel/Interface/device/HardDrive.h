#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "RaidModel/Interface/device/FreeSpaceVector.h"
#include "RaidModel/Interface/device/PhysicalDevice.h"

class AddrCollection;
class Chunk;
class LogicalDrive;
class Progress;
class ProgressCollection;
struct DISK_DIAGNOSTIC_STATE;

/// A disk: its size and flags, the space in use on it, and the logical drives it is a spare for.
class HardDrive : public PhysicalDevice {
public:
    static constexpr char kTypeName[] = "HardDrive";

    HardDrive();
    HardDrive(Adapter* adapter, Channel* channel, std::uint32_t deviceID, std::uint64_t size,
              EnumPhysicalDeviceState state, const char* vendor, const char* model,
              const char* serialNumber, const char* firmwareLevel, bool pfaError,
              EnumHardDriveCacheMode writeCacheEnable, bool writeCacheEnableSupported,
              bool selfTestSupported, bool osPartition, const char* fruNumber, bool pfaSupported);
    /// Rebuilds the drive, its chunks and its phys, and leaves the parser on the element's end.
    HardDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    /// Carries the drive's identity, its settings and its spare IDs; no speeds, WWN or chunks.
    HardDrive(const HardDrive& other);
    /// Keeps this drive's lists, its task and candidate flags and its power-management state.
    HardDrive& operator=(const HardDrive& other);
    ~HardDrive() override;

    bool operator==(const HardDrive& other) const;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || PhysicalDevice::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* added) override;

    // Operations on the drive itself. A controller family overrides those it supports.

    virtual Ret readSector(std::uint32_t, std::uint32_t, char**) { return notSupported(); }
    virtual Ret spin(bool) { return notSupported(); }
    virtual Ret format() { return notSupported(); }
    virtual Ret setWriteCacheEnable(bool) { return notSupported(); }
    virtual Ret setPhysicalDriveCache(EnumHardDriveCacheMode) { return notSupported(); }
    virtual Ret initializeHardDrive() { return notSupported(); }
    virtual Ret downHardDrive(bool) { return notSupported(); }
    virtual Ret startDiskDiagnostic(EnumDiskDiagType) { return notSupported(); }
    virtual Ret abortDiskDiagnostic() { return notSupported(); }
    virtual Ret getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE&) { return notSupported(); }
    virtual Ret getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE&) { return notSupported(); }
    virtual Ret startTask(EnumHardDriveTask, char*) { return notSupported(); }
    virtual Ret getProgress(Progress&) { return notSupported(); }
    /// Adds what getProgress(Progress&) reports, if it succeeds.
    virtual Ret getProgress(ProgressCollection& tasks);
    virtual bool getPfaWarn() { return false; }
    virtual Ret createGlobalHotSpare() { return notSupported(); }
    virtual Ret createAssignedHotSpare(const AddrCollection&) { return notSupported(); }
    virtual Ret createAssignedHotSpare(LogicalDrive*) { return notSupported(); }
    virtual Ret createCandidateHotSpare() { return notSupported(); }
    virtual Ret deleteHotSpare() { return notSupported(); }
    virtual Ret deleteAssignedHotSpare(const AddrCollection&) { return notSupported(); }
    virtual Ret createJBOD() { return notSupported(); }
    virtual Ret deleteJBOD() { return notSupported(); }
    virtual void build(SimpleXmlParser& parser);
    virtual Ret upgradeSATADriveFirmware(const char* /*path*/, std::uint32_t, std::uint8_t) {
        return notSupported();
    }
    virtual Ret GetSataIdentifyWord(std::uint32_t, std::uint32_t*) { return notSupported(); }
    virtual Ret upgradeSASDriveFirmware(const char* /*path*/, std::uint32_t, std::uint8_t) {
        return notSupported();
    }
    virtual Ret setATASecurePassword(const char*) { return notSupported(); }
    virtual Ret clearATASecurePassword(const char*) { return notSupported(); }
    virtual Ret getSmartInfoById(char*, char*, std::uint32_t&) { return notSupported(); }

    Ret createDedicatedHotSpare(const AddrCollection& logicalDrives) {
        return createAssignedHotSpare(logicalDrives);
    }

    /// In sectors.
    std::uint64_t getSize() const { return size; }
    bool getPfaError() const { return pfaError; }
    bool getPfaSupported() const { return pfaSupported; }
    bool getPfaEnabled() const { return pfaEnabled; }
    EnumHardDriveCacheMode getWriteCacheEnable() const { return writeCacheEnable; }
    bool getWriteCacheEnableSupported() const { return writeCacheEnableSupported; }
    bool getOSPartitionInfo() const { return OSPartition; }
    bool getSelfTestSupported() const { return selfTestSupported; }
    EnumSpareType getSpareType() const { return spareType; }
    std::uint32_t getEnclosureID() const { return enclosureID; }
    std::uint32_t getSlotID() const { return slotID; }
    bool isJBOD() const { return jbod; }
    std::uint32_t getPMState() const { return pmState; }
    std::uint32_t getPMSupportedStates() const { return pmSupportedStates; }
    /// The chunks below this drive in the tree.
    Chunk* getChunk(std::uint32_t index) const { return entryAt(chunks, index); }
    LogicalDrive* getAssignedLogicalDrive(std::uint32_t index) const {
        return entryAt(assignedLogicalDrives, index);
    }

    // These change the object only, never the drive.

    void setSpareTypeProperty(EnumSpareType type) { spareType = type; }
    void setEnclosureID(std::uint32_t id) { enclosureID = id; }
    void setSlotID(std::uint32_t id) { slotID = id; }

    // Space

    /// Makes `freeSpace` afresh: `numSectors`, or the drive's size for 0, less the controller's
    /// reserved areas and the drive's own chunks.
    void InitFreeSpace(std::uint64_t numSectors);
    /// The chunks that the controller's logical drives hold on this drive. A member's chunk is
    /// listed again for each logical drive above the member.
    std::vector<Chunk*> getChunks() const;
    /// The gaps between those chunks, ascending, as new chunks that the caller deletes.
    std::vector<Chunk*> enumerateHoles() const;
    /// The first of the largest gaps, which the caller deletes, or null.
    Chunk* getLargestHole() const;

    // Dedicated spares

    /// Records this drive as a dedicated spare of `logicalDrive`, on both sides and only once, and
    /// reserves its space with a chunk below each of the two.
    void addAssignedLogical(LogicalDrive* logicalDrive);
    /// After a rebuild the assigned logical drives are placeholders that hold only an ID. This
    /// deletes them and gives their IDs; otherwise they go with the drive.
    std::vector<std::uint32_t> takePlaceholderIDs();

protected:
    std::vector<Chunk*> chunks;
    std::vector<LogicalDrive*> assignedLogicalDrives;
    FreeSpaceVector freeSpace;
    std::uint64_t size = 0;
    bool pfaError = false;
    EnumHardDriveCacheMode writeCacheEnable = EnumHardDriveCacheMode::Unknown;
    bool writeCacheEnableSupported = false;
    bool selfTestSupported = false;
    bool OSPartition = false;
    bool pfaSupported = false;
    bool pfaEnabled = false;
    bool taskInProgress = false;
    EnumSpareType spareType = EnumSpareType::None;
    bool isCandidateSpare = false;
    bool jbod = false;
    std::uint32_t enclosureID = MAX_LONG;
    std::uint32_t slotID = MAX_LONG;
    std::int32_t spareListSize = 0;
    /// The IDs of the logical drives that this drive is a dedicated spare for.
    std::unique_ptr<std::int32_t[]> pSpareList;
    std::uint32_t pmState = 0;
    std::uint32_t pmSupportedStates = 0;

private:
    static auto comparedFields(auto& drive);
    static auto assignedFields(auto& drive);

    /// The attributes that are both written and read back.
    static void forEachField(auto& drive, auto visit) {
        visit("size", drive.size);
        visit("pfaError", drive.pfaError);
        visit("pfaSupported", drive.pfaSupported);
        visit("pfaEnabled", drive.pfaEnabled);
        visit("writeCacheEnable", drive.writeCacheEnable);
        visit("writeCacheEnableSupported", drive.writeCacheEnableSupported);
        visit("selfTestSupported", drive.selfTestSupported);
        visit("OSPartition", drive.OSPartition);
        visit("spareType", drive.spareType);
    }

    std::span<const std::int32_t> spareIDs() const;
    /// Without memory, logs an error and leaves the list as it is.
    void appendSpareIDs(std::span<const std::int32_t> ids);
    void writeSpareIDs(Writer* writer) const;
    void makePlaceholders(const char* idList);
    bool addSpareChunks(LogicalDrive& logicalDrive);

    std::vector<Owned<RaidObject>> placeholders_;
};
