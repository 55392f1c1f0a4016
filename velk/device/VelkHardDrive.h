#pragma once

#include "RaidModel/Interface/device/HardDrive.h"
#include "foundation/LDTree.h"
#include "velk/VelkNode.h"
#include "velk/device/DeviceTexts.h"

class EnclosureRound;
class VelkAdapter;
class VelkBasicLogicalDrive;
class ZyrDeviceDef;
class ZyrMetaData;

/// A disk on a Velk controller, as it was when the tree was built.
///
/// It has two paths. The physical one reaches the drive itself: its identity, its sectors and its
/// metadata. The logical one names it as a unit of the controller, for states, caches, spares and
/// events.
class VelkHardDrive : public VelkNode<VelkHardDrive, HardDrive> {
public:
    static constexpr char kTypeName[] = "VelkHardDrive";

    /// The array unique IDs that name no array.
    static constexpr std::uint32_t kNoArray = 0, kGlobalSpare = 0xFFFFFFFF;

    struct Description {
        std::uint32_t deviceID = 0;
        std::uint64_t size = 0;
        EnumPhysicalDeviceState state = EnumPhysicalDeviceState::Ready;
        DeviceTexts texts{};
        bool pfaError = false;
        bool pfaSupported = false;
        EnumHardDriveCacheMode writeCacheMode = EnumHardDriveCacheMode::Unknown;
        bool writeCacheSupported = false;
        bool osPartition = false;
        EnumLogicalDriveHasPartition hasPartition = EnumLogicalDriveHasPartition::Unknown;
        _LDTree physicalPath{};
        bool configuredSingle = false;
    };

    using HardDrive::build;
    /// Asks a drive for its identity and its partitions. Null if the controller has no record of it
    /// or it does not answer. The caller adds it to `channel` and gives it its logical path.
    static Owned<VelkHardDrive> build(VelkAdapter* adapter, Channel* channel,
                                      std::uint32_t deviceID, std::uint32_t lun,
                                      const _LDTree& path, EnumPhysicalDeviceState state);

    /// Where an array's record says that a member is.
    struct Place {
        std::uint32_t channelID = 0;
        std::uint32_t deviceID = 0;
    };
    /// Whence a member's place was taken.
    enum class Placing {
        ByDrive,   ///< the drive at the member's path said where it is
        ByRecord,  ///< the drive said nothing that the list finds, and the place is the record's
        Nowhere,   ///< the controller lists no device at the place
    };
    struct Member {
        /// Null also where the drive did not answer.
        Owned<VelkHardDrive> drive;
        Placing placing;
    };
    /// Builds the drive that the controller reaches at `path`, a member's path, which follows a
    /// drive that moves between ports and IDs. The drive's record is that of the place where it
    /// says it is now: `byTrueID`, on SCSI and SATA controllers, by its ID on the bus; otherwise by
    /// the SAS address of its identification page, which is the one it has in the controller's
    /// list. Only where the drive says nothing, or gives an address that the list has for none or
    /// for two devices, is the record taken from `recorded`. The caller adds the drive to its
    /// channel and gives it its logical path.
    static Member buildMember(VelkAdapter& adapter, const _LDTree& path, const Place& recorded,
                              bool byTrueID, EnumPhysicalDeviceState state);

    /// What a drive at a member's path has told of itself; its build asks no more of that.
    struct SelfReport;

    /// Whether the drive's partition table, MBR or GPT, is in use. No is only answered for a table
    /// that was read whole and understood, because it offers the drive for overwriting.
    static EnumLogicalDriveHasPartition hasOSPartition(std::uint32_t adapterID,
                                                       const _LDTree& path);

    /// MB/s, from a bus's rate in tenths of a million transfers a second and its width in bits.
    static int translateSpeed(int rate, int busWidth, int synchronousOffset);
    /// Unset for a speed that such a channel does not have.
    static EnumSpeed getEnumeratedSpeed(int speed, EnumChannelType channelType);
    /// The two together, for one of the rates in a device's record.
    static Speed busSpeed(const ZyrDeviceDef& record, int rate, EnumChannelType channelType);

    VelkHardDrive() = default;
    VelkHardDrive(VelkAdapter* adapter, Channel* channel, const Description& description);
    /// Also takes the array unique ID, the rebuild flag and the size before coercion; no path.
    VelkHardDrive(const VelkHardDrive& other);

    void writeTo(Writer* writer) const override;

    // Operations on the drive

    /// Failed takes the drive out of service, and Rebuilding starts the rebuild of a rebuild
    /// candidate. HotSpare makes a global spare, and Ready removes a spare of either kind.
    /// kBadParameter if the drive's state in the last build does not allow the change. Failed
    /// needs featDownDrive, which no controller reports, and is kNotSupported without it.
    Ret setState(EnumPhysicalDeviceState target) override;
    /// kNotSupported if the drive does not let the time be changed.
    Ret setITNexusLossTime(std::uint16_t time) override;
    Ret setWriteCacheEnable(bool on) override;
    /// Overwrites sector 0, and with it the partition table, with zeros.
    Ret clearMBR();
    /// Switches the light of its slot, through the first kind of enclosure that takes the request:
    /// SES-2, SES or SAF-TE. If none does, the answer is that of the last. The slot is the one that
    /// holds the drive now, by the enclosures' pages read in the call; a drive in no slot gets
    /// no light and a failure.
    Ret identifyDevice(bool on) override;
    /// The same with the pages that `round` has read, or reads.
    Ret identifyDevice(bool on, EnclosureRound& round);
    /// Switches the lights of all `drives`, and succeeds if at least one took the request; else
    /// the answer is the last drive's, and kBadParameter without drives.
    static Ret identifyEach(const std::vector<HardDrive*>& drives, bool on);

    bool isUnitReady() const;
    /// Reads the record in its reserved sectors. A failure leaves `record` as it was.
    Ret readMetaData(ZyrMetaData& record) const;

    // Hot spares. A refusal writes nothing; so does a controller that no longer has the drives as
    // the tree does (Refusal::DriveInUse). A creation that fails before the controller has taken
    // the spare gives every drive it wrote its record back; another failure leaves the earlier
    // writes in place. The Ret names the step. A new or removed spare shows in the next build.

    /// kParameterLimit if the controller has all the global spares it can have.
    Ret createGlobalHotSpare() override;
    /// Removes a spare of either kind.
    Ret deleteHotSpare() override;
    /// Wipes a spare's record, and has the controller give it up. A drive that is no spare, or
    /// whose record is no spare's, is refused with Refusal::DriveInUse.
    Ret deleteGlobalHotSpare();

    using HardDrive::createAssignedHotSpare;
    using HardDrive::deleteAssignedHotSpare;
    /// An array has one spare slot. A second spare takes it, and the first can then not be deleted
    /// while the array exists. Both operations mark the members that are not ready as Failed.
    Ret createAssignedHotSpare(VelkBasicLogicalDrive* array);
    Ret deleteAssignedHotSpare();

    /// Puts this spare in the place of the array's one lost member and starts the rebuild. It is
    /// Rebuilding from the moment the controller has taken it, even if a later step fails.
    Ret activateHotSpare(VelkBasicLogicalDrive* array);

    // What the build found

    /// Not for a drive that was made without one.
    VelkAdapter& controller() const;
    _LDTree getPhysicalPath() const { return physicalPath_; }
    _LDTree getLogicalPath() const { return logicalPath_; }
    /// The array that it is a member or a dedicated spare of, or kGlobalSpare, or kNoArray.
    std::uint32_t getArrayUniqueID() const { return arrayUniqueID_; }
    bool isConfiguredSingle() const { return configuredSingle_; }
    /// Whether it is a failed member on which a rebuild may be started.
    bool isRebuildCandidate() const { return rebuildCandidate_; }
    EnumLogicalDriveHasPartition getHasPartition() const { return hasPartition_; }
    std::uint64_t getNonCoercedSize() const { return nonCoercedSize_; }
    /// Global for every hot spare. The document's "spareType" does not follow it.
    virtual EnumSpareType getSpareType() const;

    // These change the object only, never the drive.

    void setLogicalPath(const _LDTree& path) { logicalPath_ = path; }
    void setArrayUniqueID(std::uint32_t id) { arrayUniqueID_ = id; }
    void setRebuildCandidate(bool candidate) { rebuildCandidate_ = candidate; }
    void updateState(EnumPhysicalDeviceState newState) { state = newState; }
    /// Rounds the size down to whole 100 MB, so that drives of one class can replace each other.
    /// A Partitioned drive keeps its size.
    void coerce();

private:
    /// The build from the device's record. `report` is what the drive has told of itself already.
    static Owned<VelkHardDrive> build(VelkAdapter& adapter, Channel& channel,
                                      const ZyrDeviceDef& record, const _LDTree& path,
                                      EnumPhysicalDeviceState state, SelfReport* report);
    void takeLink(const ZyrDeviceDef& record);
    void readSASAttachment(const ZyrDeviceDef& record, const SelfReport* report);

    _LDTree physicalPath_;
    _LDTree logicalPath_;
    std::uint32_t arrayUniqueID_ = kNoArray;
    bool configuredSingle_ = false;
    bool rebuildCandidate_ = false;
    std::uint64_t nonCoercedSize_ = 0;
    EnumLogicalDriveHasPartition hasPartition_ = EnumLogicalDriveHasPartition::No;
};
