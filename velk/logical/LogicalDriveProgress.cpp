// The background task of a logical drive.

#include "RaidModel/Interface/task/Progress.h"
#include "transport/config/ZyrDeviceFuncPage.h"
#include "transport/metadata/ZyrMetaData.h"
#include "transport/tasks/ZyrSetPriority.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

// Only the metadata tells a verification that repairs from one that does not.
EnumTaskType typeOf(const ZyrDeviceFuncPage& task, const ZyrMetaData& record) {
    // The flag counts only for kVerify: a rebuild stays Rebuild whatever the record says.
    const bool repairs = (record.getSH_VelkFlags() & ZyrMetaData::kSynchronizing) != 0;
    switch (task.getDF_Function()) {
        case ZyrDeviceFuncPage::kVerify:
            return repairs ? EnumTaskType::Synchronize : EnumTaskType::Verify;
        case ZyrDeviceFuncPage::kRebuild: return EnumTaskType::Rebuild;
        case ZyrDeviceFuncPage::kInitialize: return EnumTaskType::Initialize;
        case ZyrDeviceFuncPage::kOtherTask: return EnumTaskType::Other;
        default: return EnumTaskType::None;
    }
}

EnumPriorityLevel priorityOf(const ZyrDeviceFuncPage& task, const ZyrMetaData& record) {
    // A priority of 0 in the task page defers to the record: page 0 with kHigh in the record gives
    // High. A value that matches neither case is reported as Low.
    switch (task.getDF_Priority() != 0 ? task.getDF_Priority() : record.getSD_IVRPriority()) {
        case ZyrSetPriority::kHigh: return EnumPriorityLevel::High;
        case ZyrSetPriority::kMedium: return EnumPriorityLevel::Medium;
        default: return EnumPriorityLevel::Low;
    }
}

std::uint16_t percentOf(const ZyrDeviceFuncPage& task, const VelkAdapter& adapter) {
    const auto reached = adapter.blockCount(task.getDF_CrntPoint(), task.getDF_CrntPointHigh());
    const auto end = adapter.blockCount(task.getDF_EndPoint(), task.getDF_EndPointHigh());
    // Multiplying before the integer division keeps the result: 250 of 1000 blocks gives 25, where
    // dividing first would give 0. An end point of 0 gives 0 instead of a division by zero.
    return end == 0 ? 0 : reached * 100 / end;
}

}  // namespace

Ret VelkBasicLogicalDrive::getProgress(Progress& progress) {
    // The build asks before this object is in the tree, and so before it has an adapter ID.
    const VelkAdapter& owner = controller();
    const auto report = [&](EnumTaskType type, std::uint32_t percent) {
        progress.setType(type);
        // Derived from the type, so that the two cannot disagree.
        progress.setStatus(type == EnumTaskType::None ? EnumTaskState::None
                                                      : EnumTaskState::Running);
        progress.setPercent(percent);
        progress.setDeviceAddr(Addr::ofLogicalDrive(owner.getAdapterID(), getLogicalDriveID()));
    };

    // A single drive is answered without asking the controller, and the priority in `progress`
    // keeps its old value.
    if (isSingleDrive()) {
        report(EnumTaskType::None, 0);
        return Ret();
    }

    const ZyrDeviceFuncPage task(owner.getAdapterID(), path_);
    // Has to come before report(), which starts to change `progress`: a failed query must leave it
    // untouched.
    if (!task.isCommandOK()) return task.getRet();

    ZyrMetaData record = owner.blankMetaData();
    // A failed read does not fail the call: the type is then judged by the blank record, and the
    // priority is Medium.
    const bool hasRecord = succeeded(readMetaData(record));
    report(typeOf(task, record), percentOf(task, owner));
    progress.setPriority(hasRecord ? priorityOf(task, record) : EnumPriorityLevel::Medium);
    return Ret();
}
