#pragma once

#include <vector>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"
#include "velk/changes/Records.h"

class VelkAdapter;
class VelkBasicLogicalDrive;

/// An array's record while a spare operation changes it, and the drives that its entries name. The
/// entry after the members is the spare slot. The array, or the controller and the drives, must
/// outlive it.
class ArrayRecord : public ZyrMetaData {
public:
    explicit ArrayRecord(const VelkBasicLogicalDrive& array);
    /// Of an array that the tree does not show yet, one that the caller has just made at `path`:
    /// `members` in the order of their entries.
    ArrayRecord(const VelkAdapter& adapter, const _LDTree& path,
                std::vector<VelkHardDrive*> members);

    /// Fetches it as the controller has it now, which may be newer than the tree.
    Ret read();

    /// The array's drives in the tree. A missing member has none.
    const std::vector<VelkHardDrive*>& members() const { return members_; }
    /// The member of entry `index`: the one at the array's path and `index`, or null. Of an array
    /// that the tree does not show yet, the one given for that entry.
    VelkHardDrive* memberAt(int index);

    /// False for a damaged record, which claims more members than it has entries for.
    bool holdsItsMembers() const;
    /// Whether it holds its members, and memberAt() finds every one.
    bool namesOnlyMembers();

    int spareSlot() const { return getSD_NumMembers(); }
    /// False where the slot lies outside the record, or on the high half of the array's size.
    bool hasSpareSlot();

    /// Marks the members that are not ready as Failed, in the tree only.
    void probeMembers();

    /// The members that writeToMembersInService() would write, as the tree has them now.
    std::vector<const VelkHardDrive*> membersInService();

    /// What writeToMembersInService() does after a member's write fails.
    enum class AfterAFailure { Stop, GoOn };

    /// Stamps the record, notes which members have failed, and writes it to those still in service.
    /// A failure at entry i answers step `firstStep` + i; after the first, `after` says whether the
    /// other members are still written. Only after namesOnlyMembers().
    Ret writeToMembersInService(std::uint32_t firstStep, AfterAFailure after = AfterAFailure::Stop);

private:
    ArrayRecord(const VelkAdapter& adapter, const _LDTree& path,
                std::vector<VelkHardDrive*> members, bool isInTree);

    void noteFailedMembers();
    /// Whether the tree has the member of a named entry out of service.
    static bool isOutOfService(const VelkHardDrive& drive);

    const VelkAdapter& adapter_;
    _LDTree path_;
    std::vector<VelkHardDrive*> members_;
    bool isInTree_;
};
