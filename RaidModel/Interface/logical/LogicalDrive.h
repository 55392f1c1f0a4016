#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/FixedText.h"
#include "foundation/Ret.h"

class Adapter;
class Array;
class Chunk;
class ChunkSpec;
class HardDrive;
class LogicalDriveSpec;
class Progress;
class ProgressCollection;

/// A unit that a controller presents to the host, as it was when the tree was built. Its children
/// are its chunks and its member logical drives; its ID is the logical-drive ID of its address.
class LogicalDrive : public RaidObject {
public:
    static constexpr char kTypeName[] = "LogicalDrive";

    LogicalDrive();
    LogicalDrive(Adapter* adapter, Array* array, std::uint32_t logicalDriveID,
                 EnumLogicalDeviceState state, EnumRaidLevel raidLevel, std::uint64_t dataSpace,
                 std::uint64_t paritySpace, bool blockedAccess,
                 EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray, bool osPartition);
    LogicalDrive(Adapter* adapter, std::uint32_t logicalDriveID);
    /// Carries neither the members, the name nor the read-cache mode.
    LogicalDrive(const LogicalDrive& other);
    /// Also keeps this drive's own texts, boot flags, missing-member count and morph fields.
    LogicalDrive& operator=(const LogicalDrive& other);
    ~LogicalDrive() override;

    /// Compares what the value constructor takes.
    bool operator==(const LogicalDrive& other) const;

    bool isInstanceOf(const char* className) const override {
        return sameName(className, kTypeName) || RaidObject::isInstanceOf(className);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    /// Files each chunk, those of members too, with the provider that it has at this moment.
    void descendantAdded(RaidObject* added) override;

    // Operations on the logical drive itself. A controller family overrides those it supports.

    virtual EnumLogicalDriveCacheMode getReadCacheMode() const { return readCacheMode; }
    virtual Ret synchronize() { return notSupported(); }
    virtual Ret verify() { return notSupported(); }
    virtual Ret rebuild() { return notSupported(); }
    virtual Ret getProgress(Progress&) { return notSupported(); }
    /// Adds what getProgress(Progress&) reports, if it succeeds.
    virtual Ret getProgress(ProgressCollection& tasks);
    virtual Ret initialize() { return notSupported(); }
    /// Here it only names the object. A null name is refused.
    virtual Ret setName(const char* newName);
    virtual Ret setState(EnumLogicalDeviceState, EnumLogicalDeviceFOCmd, std::uint32_t) {
        return notSupported();
    }
    virtual Ret setBootable(bool) { return notSupported(); }
    virtual Ret setCache(EnumLogicalDriveCacheMode, EnumLogicalDriveCacheMode) {
        return notSupported();
    }
    virtual Ret initializeLogicalDrive(EnumInitMethod, EnumPriorityLevel) { return notSupported(); }
    virtual Ret deleteLogicalDrive() { return notSupported(); }
    virtual Ret identifyDevice(bool /*on*/) { return notSupported(); }
    virtual Ret setBlockedAccess(bool) { return notSupported(); }
    virtual Ret setTaskPriority(std::uint32_t /*taskID*/, EnumPriorityLevel) {
        return notSupported();
    }
    virtual const char* getName() const { return name.c_str(); }
    virtual Ret increaseSize(const std::vector<ChunkSpec>&, EnumPriorityLevel) {
        return notSupported();
    }
    virtual Ret setStripeSize(EnumStripeSize) { return notSupported(); }
    virtual Ret modify(const LogicalDriveSpec&) { return notSupported(); }
    virtual Ret createSnapshot(const Addr&, bool) { return notSupported(); }
    virtual Ret removeSnapshot() { return notSupported(); }
    virtual Ret setPMEnabled(bool) { return notSupported(); }
    virtual Ret setPMTimers(std::uint32_t, std::uint32_t, std::uint32_t) { return notSupported(); }
    virtual Ret setTavroPreferredCache(EnumTavroCachePreferredSetting) { return notSupported(); }

    Adapter* getAdapter() const { return adapter; }
    Array* getArray() const { return array; }
    EnumLogicalDeviceState getState() const { return state; }
    EnumLogicalDeviceSubState getSubState() const { return subState; }
    EnumRaidLevel getRaidLevel() const { return raidLevel; }
    std::uint64_t getDataSpace() const { return dataSpace; }
    std::uint64_t getDataSpace64() const { return dataSpace; }
    std::uint64_t getParitySpace() const { return paritySpace; }
    std::uint64_t getParitySpace64() const { return paritySpace; }
    bool getBlockedAccess() const { return blockedAccess; }
    EnumLogicalDriveCacheMode getWriteCacheMode() const { return writeCacheMode; }
    std::int32_t getReadCacheSetting() const { return readCacheSetting; }
    std::int32_t getWriteCacheSetting() const { return writeCacheSetting; }
    bool getLastDriveInArray() const { return lastDriveInArray; }
    bool hasOSPartition() const { return OSPartition; }
    EnumLogicalDriveHasPartition getHasPartition() const { return hasPartition; }
    std::int32_t getStripeSize() const { return stripeSize; }
    const char* getDriveLetter() const { return driveLetter.c_str(); }
    std::int32_t getOsDiskNumber() const { return osDiskNumber; }
    std::uint32_t getUniqueID() const { return uniqueID; }
    std::int32_t getTaskPriority() const { return taskPriority; }
    bool getTaskInProgress() const { return bTaskInProgress; }
    std::int32_t getSnapshotType() const { return snapshotType; }
    bool getSnapshotBUMode() const { return snapshotBUMode; }
    bool getSnapshotBUComplete() const { return snapshotBUComplete; }
    std::uint32_t getSnapshotPartnerID() const { return snapshotPartnerID; }
    std::uint32_t getSnapshotCapacityUsed() const { return snapshotCapacityUsed; }
    bool isBootDrive() const { return bootDrive; }
    bool isBootable() const { return bootable; }
    std::int32_t getNumMissingMembers() const { return numMissingMembers; }
    const char* getUnixMountPoint() const { return unixMountPoint.c_str(); }
    const char* getSecondaryLogicals() const { return secondaryLogicals.c_str(); }
    std::int32_t getRaid5EEState() const { return raid5EEState; }

    // These change the object only, never the logical drive.

    /// Also decides hasOSPartition().
    void setHasPartitionProperty(EnumLogicalDriveHasPartition value);
    void setMorphTypeProperty(EnumLDMorphType value) { morphType = value; }
    void addToParitySpace(std::uint64_t blocks) { paritySpace += blocks; }
    /// Combines a state that a part of the logical drive reports with the state so far.
    void mergeStateProperty(EnumLogicalDeviceState reported);

    // Members. A provider is listed once for each of its chunks; an index past the end gives null.

    void getHardDrives(std::vector<HardDrive*>& drives) const { drives = hardDrives; }
    std::vector<Chunk*> enumerateChunks() const { return hardDriveChunks; }
    Chunk* getHardDriveChunk(std::uint32_t index) const { return entryAt(hardDriveChunks, index); }
    Chunk* getLogicalDriveChunk(std::uint32_t index) const {
        return entryAt(logicalDriveChunks, index);
    }
    HardDrive* getHardDrive(std::uint32_t index) const { return entryAt(hardDrives, index); }
    HardDrive* getAssignedSpare(std::uint32_t index) const {
        return entryAt(assignedSpares, index);
    }
    LogicalDrive* getLogicalDrive(std::uint32_t index) const {
        return entryAt(logicalDrives, index);
    }
    /// The first of the hard-drive chunks with the fewest sectors, or null.
    Chunk* getSmallestChunk() const;
    /// The same as HardDrive::addAssignedLogical(), from this side.
    void addAssignedSpare(HardDrive* drive);

protected:
    using LongText = FixedText<128>;

    /// Takes the address and the fields from the attributes that a rebuild has collected.
    void applyAttributes();

    std::vector<Chunk*> hardDriveChunks;
    std::vector<HardDrive*> hardDrives;
    std::vector<HardDrive*> assignedSpares;
    std::vector<Chunk*> logicalDriveChunks;
    std::vector<LogicalDrive*> logicalDrives;
    Adapter* adapter = nullptr;
    Array* array = nullptr;
    EnumLogicalDeviceState state = EnumLogicalDeviceState::Unknown;
    EnumLogicalDeviceSubState subState = EnumLogicalDeviceSubState::Unset;
    EnumRaidLevel raidLevel = EnumRaidLevel::Raid0;
    std::uint64_t dataSpace = 0;
    std::uint64_t paritySpace = 0;
    bool blockedAccess = false;
    EnumLogicalDriveCacheMode writeCacheMode = EnumLogicalDriveCacheMode::Unknown;
    EnumLogicalDriveCacheMode readCacheMode = EnumLogicalDriveCacheMode::Unknown;
    bool lastDriveInArray = false;
    bool OSPartition = false;
    EnumLogicalDriveHasPartition hasPartition = EnumLogicalDriveHasPartition::No;
    std::int32_t stripeSize = codeOf(EnumStripeSize::None);
    ShortText driveLetter;
    std::int32_t osDiskNumber = 0;
    std::uint32_t uniqueID = 0;
    std::int32_t taskPriority = 0;
    bool bTaskInProgress = false;
    std::int32_t snapshotType = 0;  ///< 0 for none; the next four fields then mean nothing.
    bool snapshotBUMode = false;
    bool snapshotBUComplete = false;
    std::uint32_t snapshotPartnerID = MAX_LONG;
    std::uint32_t snapshotCapacityUsed = 0;
    bool bootDrive = false;
    bool bootable = false;
    std::int32_t numMissingMembers = MAX_LONG;
    LongText unixMountPoint{"none"};
    LongText secondaryLogicals;
    std::int32_t readCacheSetting = 0;
    std::int32_t writeCacheSetting = 0;
    EnumLDMorphType morphType = EnumLDMorphType::None;
    std::int32_t morphPartnerID = MAX_LONG;
    std::int32_t raid5EEState = MAX_LONG;
    bool pmEnabled = false;
    std::uint32_t pmStandbyTimer = 0;
    std::uint32_t pmOffTimer = 0;
    std::uint32_t pmVerifyTimer = 0;
    std::uint32_t pmState = 0;
    std::uint32_t tavroCachePreferredSetting = 0;
    std::uint32_t tavroCacheSetting = 0;
    std::string name;

private:
    friend class HardDrive;  // addAssignedLogical() records an assignment on both sides.

    static auto comparedFields(auto& drive);
    static auto assignedFields(auto& drive);
    static auto copiedFields(auto& drive);
    template <typename Drive, typename Visitor>
    static void forEachField(Drive& drive, Visitor visit);
};
