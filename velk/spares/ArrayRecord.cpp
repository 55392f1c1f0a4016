#include "velk/spares/ArrayRecord.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "RaidModel/Interface/controller/FeatureEnum.h"
#include "foundation/LDPathUtils.h"
#include "velk/changes/DriveChecks.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"
#include "velk/spares/SpareRules.h"

ArrayRecord::ArrayRecord(const VelkBasicLogicalDrive& array)
    : ArrayRecord(array.controller(), array.getPath(), array.getMemberDrives(), true) {}

ArrayRecord::ArrayRecord(const VelkAdapter& adapter, const _LDTree& path,
                         std::vector<VelkHardDrive*> members)
    : ArrayRecord(adapter, path, std::move(members), false) {}

ArrayRecord::ArrayRecord(const VelkAdapter& adapter, const _LDTree& path,
                         std::vector<VelkHardDrive*> members, bool isInTree)
    : ZyrMetaData(adapter.getReservedSectorLayoutSize(), adapter.getMaxSmpPages()),
      adapter_(adapter),
      path_(path),
      members_(std::move(members)),
      isInTree_(isInTree) {}

Ret ArrayRecord::read() { return adapter_.readArrayMetaData(path_, *this); }

// The firmware follows a member that moves, and so does the build, which gives the member of entry
// i the path of the array and i. The entry keeps the place that the member had when the record was
// written: after two members traded places, it names the other one.
VelkHardDrive* ArrayRecord::memberAt(int index) {
    if (index < 0 || index > UINT8_MAX) return nullptr;
    if (!isInTree_) return index < std::ssize(members_) ? members_[index] : nullptr;
    const std::optional<_LDTree> path =
        LDPathUtils::concat(path_, {static_cast<std::uint8_t>(index)});
    if (!path) return nullptr;
    const auto member = std::ranges::find(members_, *path, &VelkHardDrive::getLogicalPath);
    return member != members_.end() ? *member : nullptr;
}

bool ArrayRecord::holdsItsMembers() const {
    return getSD_NumMembers() <= adapter_.maxMembersInRecord();
}

bool ArrayRecord::namesOnlyMembers() {
    if (!holdsItsMembers()) return false;
    for (int index = 0; index < getSD_NumMembers(); ++index) {
        if (!memberAt(index)) return false;
    }
    return true;
}

bool ArrayRecord::hasSpareSlot() {
    const bool holdsSize = spareSlot() == kSharedEntry && getSD_TotalBlocksHigh() != 0 &&
                           adapter_.hasFeature(FeatureEnum::feat64BitLBA);
    return getStoredMember(spareSlot()) && !holdsSize;
}

void ArrayRecord::probeMembers() {
    for (VelkHardDrive* member : members_) {
        if (!member->isUnitReady()) member->updateState(EnumPhysicalDeviceState::Failed);
    }
}

std::vector<const VelkHardDrive*> ArrayRecord::membersInService() {
    std::vector<const VelkHardDrive*> found;
    for (int index = 0; index < getSD_NumMembers(); ++index) {
        const VelkHardDrive* drive = memberAt(index);
        if (drive && getEntry(*this, index).state == ZyrStoredMember::kInService &&
            !isOutOfService(*drive)) {
            found.push_back(drive);
        }
    }
    return found;
}

Ret ArrayRecord::writeToMembersInService(std::uint32_t firstStep, AfterAFailure after) {
    setSD_Timestamp(recordTime());
    noteFailedMembers();
    Ret first;
    for (int index = 0; index < getSD_NumMembers(); ++index) {
        if (getEntry(*this, index).state != ZyrStoredMember::kInService) continue;
        const Ret ret = writeMemberRecord(*memberAt(index), *this, index);
        if (failed(ret) && succeeded(first)) first = atStep(ret, firstStep + index);
        if (failed(first) && after == AfterAFailure::Stop) break;
    }
    return first;
}

// Only the firmware puts a member back in service. One that is still being rebuilt looks sound in
// the tree, and recording it so would have the array read from a drive that lacks the data.
void ArrayRecord::noteFailedMembers() {
    for (int index = 0; index < getSD_NumMembers(); ++index) {
        ZyrStoredMember& entry = *getStoredMember(index);
        if (isOutOfService(*memberAt(index)) &&
            entry.getSM_State() == ZyrStoredMember::kInService) {
            entry.setSM_State(ZyrStoredMember::kOutOfService);
        }
    }
}

bool ArrayRecord::isOutOfService(const VelkHardDrive& drive) {
    return drive.getState() == EnumPhysicalDeviceState::Failed || isSpare(drive);
}
