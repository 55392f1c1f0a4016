#pragma once

#include <string_view>
#include <vector>

#include "RaidModel/Interface/logical/BasicLogicalDrive.h"
#include "foundation/LDTree.h"
#include "velk/VelkNode.h"

class Chunk;
class VelkAdapter;
class VelkHardDrive;
class ZyrDeviceConfigPage;
class ZyrMetaData;

/// An array of RAID level 0, 1 or 10, or a configured single drive, as it was when the tree was
/// built. It has a chunk for each member that is present, and each chunk knows its drive.
class VelkBasicLogicalDrive : public VelkNode<VelkBasicLogicalDrive, BasicLogicalDrive> {
public:
    static constexpr char kTypeName[] = "VelkBasicLogicalDrive";

    struct Description {
        std::uint32_t logicalDriveID = 0;
        _LDTree path{};
        EnumRaidLevel raidLevel = EnumRaidLevel::Raid0;
        EnumLogicalDeviceState state = EnumLogicalDeviceState::Optimal;
        EnumLogicalDeviceSubState subState = EnumLogicalDeviceSubState::Unset;
        std::uint64_t dataSpace = 0;  ///< In MiB, as the parity space is.
        std::uint64_t paritySpace = 0;
        bool blockedAccess = false;
        bool osPartition = false;
        std::uint32_t uniqueID = 0;
        std::uint16_t reportedID = 0;
        std::uint16_t reportedBus = 0;
    };

    /// A member whose drive did not say where it is, which was found where its array's record
    /// says. It waits until the build has put every other drive of the controller in the tree:
    /// another drive may be at that place now.
    class HeldMember {
    public:
        /// `tellsPartitions`: whether the array takes its partitions from this member once it
        /// joins, since no member before it told them.
        HeldMember(VelkBasicLogicalDrive& array, Owned<VelkHardDrive> drive, Owned<Chunk> chunk,
                   bool tellsPartitions);
        HeldMember(HeldMember&&) noexcept;
        HeldMember& operator=(HeldMember&&) noexcept;
        ~HeldMember();

    private:
        friend class VelkBasicLogicalDrive;

        VelkBasicLogicalDrive* array_;
        Owned<VelkHardDrive> drive_;
        Owned<Chunk> chunk_;
        /// Among the array's chunks, when it was held.
        std::uint32_t position_;
        bool tellsPartitions_;
    };

    /// How the arrays of one controller find their members, and those that wait.
    struct MemberSearch {
        /// By the drive's ID on the bus, as on SCSI and SATA controllers; else by its SAS address.
        bool byTrueID = false;
        std::vector<HeldMember> held{};
    };

    using BasicLogicalDrive::build;
    /// Builds an array, and adds the member drives that are where they say to their channels; the
    /// others wait in `search`. Null if its metadata cannot be read. The caller adds it to the
    /// controller's configuration.
    static Owned<VelkBasicLogicalDrive> build(VelkAdapter* adapter, const ZyrDeviceConfigPage* unit,
                                              MemberSearch& search);
    /// Once every drive but the held members is in the tree: a held member whose place another
    /// drive has is missing, and the others join their arrays and channels, and tell the array's
    /// partitions as they would have at once. A drive is listed once.
    static void settle(VelkAdapter& adapter, MemberSearch& search);
    /// The same for a configured single drive that is in the tree already. Without its metadata it
    /// only lacks a name.
    static Owned<VelkBasicLogicalDrive> buildSingle(VelkAdapter* adapter, VelkHardDrive* drive,
                                                    const ZyrDeviceConfigPage* unit);

    /// These two leave the family's fields empty.
    VelkBasicLogicalDrive() = default;
    VelkBasicLogicalDrive(const VelkBasicLogicalDrive& other) : VelkNode(other) {}
    VelkBasicLogicalDrive(VelkAdapter* adapter, const Description& description);

    void writeTo(Writer* writer) const override;

    // Operations on the logical drive. They start from the last build, and change it not: build
    // again after a change to see it. Before its first write each one has the controller confirm
    // that the logical drive, its members and its spares are still what the tree says, and answers
    // kBadParameter with Refusal::DriveInUse, writing nothing, where another host or the firmware
    // has changed them since.

    /// Makes an array or a configured single drive, which the next build shows. A refusal writes
    /// nothing. A request that fails before the controller has taken the new records (unsigned
    /// return value 20 for a record, 30 for the definition) gives every member back the record it
    /// held, and unblocks the drives; after a later failure (40, or a later step) the logical drive
    /// exists. The name is cut to 15 characters. Where the level has no stripes, the stripe size of
    /// `spec` becomes None.
    static Ret createLogicalDrive(VelkAdapter* adapter, Addr address, LogicalDriveSpec& spec);
    /// Sends each drive an unblock request, whatever the others answer.
    static void unblockDrives(VelkAdapter* adapter, VelkHardDrive* const* drives, int count);

    /// Aborts a running task, wipes the members' records and boot sectors, and only then has the
    /// controller delete it: if that fails, the members are wiped all the same. Then it frees the
    /// dedicated spares, and answers the first that could not be freed, at its step.
    Ret deleteLogicalDrive() override;

    /// Writes up to 16 characters to the dedicated spares and the members, and passes over those
    /// that cannot be read. The old name stays if no member can. Refused while a task runs.
    Ret setName(const char* newName) override;
    Ret setWriteCacheEnable(bool on);
    /// Marks it as the boot drive, and takes the mark from any other. kNotSupported for false: the
    /// mark can be moved, but not removed.
    Ret setBootable(bool flag) override;
    using LogicalDrive::setState;
    /// Optimal reactivates an offline or degraded array. No other state can be asked for.
    virtual Ret setState(EnumLogicalDeviceState target);
    /// Switches the light of every member, and succeeds if one of them took the request.
    Ret identifyDevice(bool on) override;

    using LogicalDrive::initialize;
    /// Destroys the data. The host's I/O stays blocked until an event query sees the task complete.
    virtual Ret initialize(EnumInitMethod method, EnumPriorityLevel priority);
    Ret verify() override;
    Ret synchronize() override;
    /// A logical drive has one task at most, so these two ignore the ID.
    Ret setTaskPriority(std::uint32_t taskID, EnumPriorityLevel priority) override;
    /// Waits for the task to end: kTimedOut after 30 seconds. It does not lift the I/O block of an
    /// initialisation.
    virtual Ret abortTask(std::uint32_t taskID);

    using LogicalDrive::getProgress;
    /// Asks for the task that runs now. A failure leaves `progress` as it was.
    Ret getProgress(Progress& progress) override;

    /// Reads an array's record as the controller has it now. A failure leaves `record` as it was.
    Ret readMetaData(ZyrMetaData& record) const;

    // What the build found

    /// Not for a logical drive that was made without one.
    VelkAdapter& controller() const;
    /// Those that are present, in member order.
    std::vector<VelkHardDrive*> getMemberDrives() const;
    _LDTree getPath() const { return path_; }
    bool isSingleDrive() const { return raidLevel == EnumRaidLevel::SimpleVolume; }
    /// What its members and dedicated spares carry as their array unique ID. The model's getter of
    /// this name, and the document's "uniqueID", stay 0.
    std::uint32_t getUniqueID() const { return arrayUniqueID_; }
    std::uint16_t getReportedID() const { return reportedID_; }
    std::uint16_t getReportedBus() const { return reportedBus_; }
    /// These controllers do not nest logical drives.
    bool isSubLogicalDrive() const { return false; }
    /// The operating system's device name, such as "/dev/sda", or empty.
    const char* getDescriptor() const { return descriptor_.c_str(); }

    // These change the object only, never the logical drive.

    /// Keeps at most 16 characters, with blanks for control characters.
    void updateName(std::string_view alias);
    void setDescriptor(const char* text) { descriptor_ = text; }

private:
    class MemberBuilder;

    // What the operations share, once the logical drive has been confirmed.
    Ret stopTask();
    Ret sendCacheSetting(bool on);

    static Owned<VelkBasicLogicalDrive> create(VelkAdapter* adapter, Description description,
                                               const ZyrMetaData& record);
    /// Takes the partitions of a member that holds the array's first sectors.
    void takePartitionsOf(const VelkHardDrive& member);

    _LDTree path_;
    std::uint32_t arrayUniqueID_ = 0;
    std::uint16_t reportedID_ = 0;
    std::uint16_t reportedBus_ = 0;
    FixedText<33> descriptor_;
};
