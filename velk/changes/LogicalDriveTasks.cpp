// VelkBasicLogicalDrive: starting, steering and stopping background tasks.

#include "RaidModel/Interface/task/Progress.h"
#include "transport/LinuxVelkConfigBuilder.h"
#include "transport/arrays/ZyrServiceVerifyDevice.h"
#include "transport/tasks/ZyrAbortTask.h"
#include "transport/tasks/ZyrSetPriority.h"
#include "velk/changes/Confirmation.h"
#include "velk/changes/Initialisation.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

constexpr int kAbortPolls = 30;
constexpr std::uint32_t kPollMilliseconds = 1000;

}  // namespace

Ret VelkBasicLogicalDrive::initialize(EnumInitMethod method, EnumPriorityLevel priority) {
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return startInitialisation(getAdapterID(), path_, method, priority);
}

Ret VelkBasicLogicalDrive::verify() {
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return ZyrServiceVerifyDevice(getAdapterID(), path_, /*repair=*/false, /*notify=*/true).send();
}

Ret VelkBasicLogicalDrive::synchronize() {
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return ZyrServiceVerifyDevice(getAdapterID(), path_, /*repair=*/true, /*notify=*/true).send();
}

Ret VelkBasicLogicalDrive::setTaskPriority(std::uint32_t, EnumPriorityLevel priority) {
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return ZyrSetPriority(getAdapterID(), path_, priority).send();
}

Ret VelkBasicLogicalDrive::abortTask(std::uint32_t) {
    if (Ret ret = confirmLogicalDrive(*this); failed(ret)) return ret;
    return stopTask();
}

Ret VelkBasicLogicalDrive::stopTask() {
    if (Ret ret = ZyrAbortTask(getAdapterID(), path_).send(); failed(ret)) return ret;

    for (int poll = 0; poll < kAbortPolls; ++poll) {
        Progress progress;
        if (failed(getProgress(progress))) return Ret(Ret::kGeneralFailure);
        if (progress.getType() == EnumTaskType::None) return Ret();
        LinuxVelkConfigBuilder::threadSleep(kPollMilliseconds);
    }
    return Ret(Ret::kTimedOut);
}
