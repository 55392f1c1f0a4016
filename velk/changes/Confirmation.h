#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"
#include "transport/metadata/ZyrMetaData.h"

class VelkAdapter;
class VelkBasicLogicalDrive;
class VelkHardDrive;

/// Has the controller confirm, before a change writes anything, that what the change is about to
/// write is still what the tree says. The tree is a picture of an earlier build: another host, or
/// the firmware itself, may have made, deleted or rebuilt arrays since, put spares in or swapped
/// drives.
///
/// A change names what it relies on, then calls check() before its first write: a record, a
/// sector, a block request or any request that defines, deletes, initialises, rebuilds or changes
/// a state. It reads the controller's list of units once, and the records of the drives whose
/// record is to be written or must name their array. A build and an idle event poll send none of
/// these reads.
///
/// A drive is confirmed at its logical path, which the firmware moves with the drive, but on SCSI
/// and SATA controllers its record, partition table and sectors are reached by its port. So for
/// every drive named whose two paths differ, check() first asks the controller for the ID on the
/// bus of the drive at the logical path, and takes the drive only if its port has that ID: after
/// drives traded ports, the port may reach another drive, which must not be read as this one's or
/// written. Where the paths are one, as on SAS, this costs nothing; there a drive's record is
/// reached by its unit, but the records that a change writes name drives by the tree's channel and
/// ID, so a free disk, a spare or a single drive is taken only if its unit is listed at that place.
///
///     Confirmation confirmation(controller());
///     confirmation.logicalDrive(*this);
///     if (Ret ret = confirmation.check(); failed(ret)) return ret;
class Confirmation {
public:
    explicit Confirmation(VelkAdapter& adapter) : adapter_(adapter) {}

    /// A drive that the tree has free, which the change makes a member or a spare. The controller
    /// must list it as a disk of no array, in service and of the same size, and its partition
    /// table must still be unused. A record that it holds, of an array or a spare, is a leftover
    /// and claims nothing. Its record is kept, for restoreRecords().
    Confirmation& toUse(const VelkHardDrive& drive);

    /// A drive as the tree has it: a free disk, a spare for the same array (or a global one), a
    /// configured single drive with the same unique ID, or a member whose own record names its
    /// array. A member's record is kept.
    Confirmation& asInTree(const VelkHardDrive& drive);

    /// A member whose record is to be rewritten or wiped, if it can be read at all: one whose
    /// record, or whose ID on the bus, cannot be read, or whose record does not name its array, is
    /// not refused but left unconfirmed, and the change must pass it over.
    Confirmation& memberIfReadable(const VelkHardDrive& drive);

    /// A logical drive: the controller has a unit at its path, of its kind, with its unique ID.
    Confirmation& logicalDrive(const VelkBasicLogicalDrive& drive);

    /// Sends the reads. Success when the controller agrees with everything named; -2 with
    /// Refusal::DriveInUse when it does not, also where it names no drive, or another, at the
    /// logical path of a drive whose port is read or written; otherwise the Ret of the read that
    /// failed. Called again after more has been named, it checks only that, against the units it
    /// has read already.
    Ret check();

    /// Whether check() found the drive as the tree has it.
    bool isConfirmed(const VelkHardDrive& drive) const;
    /// The record that the drive held when checked, if check() read it.
    const ZyrMetaData* recordOf(const VelkHardDrive& drive) const;
    /// How reading the drive's record went; success if it was not read.
    Ret readingOf(const VelkHardDrive& drive) const;

    /// After check(): whether the controller has a logical drive at `path` now, and where the tree
    /// has one there (`inTree`), whether it is that one. For a change that a firmware event asks
    /// for, which names no more than a path.
    bool hasLogicalDriveAt(const _LDTree& path, const VelkBasicLogicalDrive* inTree) const;

    /// What a unit of the controller's list is.
    enum class UnitKind { Array, Spare, Disk };
    struct ListedUnit {
        _LDTree path;
        UnitKind kind;
    };
    /// After check(): the units that the controller lists now with `uniqueID`: an array's or a
    /// configured single drive's own, a spare's that of the array it stands by for (all ones for a
    /// global spare). For a change that must not make again what the controller has.
    std::vector<ListedUnit> unitsWith(std::uint32_t uniqueID) const;

    /// After check(): how many configured single drives the controller lists now.
    std::size_t singleDrives() const;
    /// After check(): how many spares the controller lists now that stand by for `arrayID`, or
    /// with VelkHardDrive::kGlobalSpare for every array.
    std::size_t sparesFor(std::uint32_t arrayID) const;
    /// After check(): whether the controller reports the logical drive degraded now, at its path
    /// and with its unique ID, so that one made anew at that path is not taken for it.
    bool isDegraded(const VelkBasicLogicalDrive& logicalDrive) const;

    /// Writes back every record that check() read, for a change that failed after writing records
    /// and before the controller took them. What cannot be written back stays as the change left
    /// it.
    void restoreRecords() const;

private:
    enum class Purpose { ToUse, AsInTree, MemberIfReadable };

    /// A device unit of the controller's list, as it is now.
    struct Unit {
        _LDTree path;
        std::uint32_t uniqueID = 0;
        std::uint8_t accessType = 0;
        std::uint16_t status = 0;
        std::uint16_t reportedBus = 0;
        std::uint16_t reportedID = 0;
        std::uint64_t blocks = 0;
    };

    struct Claim {
        const VelkHardDrive* drive;
        Purpose purpose;
        std::optional<ZyrMetaData> record;
        Ret reading;
        bool confirmed = false;
    };

    Confirmation& claim(const VelkHardDrive& drive, Purpose purpose);
    Ret readUnits();
    const Unit* unitAt(const _LDTree& path) const;

    /// Success if it agrees, a refusal if not, or the failed read.
    Ret checkDrive(Claim& claim);
    /// Whether the controller lists the drive's own unit by the channel and ID that the tree has.
    static bool isListedAtItsPlace(const Unit& unit, const VelkHardDrive& drive);
    Ret checkFree(Claim& claim, const Unit* unit);
    Ret checkMember(Claim& claim);
    bool agrees(const VelkBasicLogicalDrive& logicalDrive) const;

    VelkAdapter& adapter_;
    std::vector<Claim> claims_;
    std::vector<const VelkBasicLogicalDrive*> logicalDrives_;
    std::vector<Unit> units_;
    bool hasUnits_ = false;
    std::size_t checkedClaims_ = 0;
    std::size_t checkedLogicalDrives_ = 0;
};

/// For a change that sends requests on the logical drive's own path and writes no drive itself.
Ret confirmLogicalDrive(const VelkBasicLogicalDrive& logicalDrive);
