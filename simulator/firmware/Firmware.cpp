// Which target takes which request.

#include "simulator/firmware/Firmware.h"

#include "simulator/devices/Sense.h"
#include "simulator/firmware/Commands.h"

namespace sim {
namespace {

// Routes one request to its handler, by operation first, then by path, then by the kind of target
// found. Unknown operations and malformed requests are turned away before any routing, and the two
// pages that cover the whole controller are answered whatever the path. The handlers share the
// request, the array and the disk that the constructor takes from it, so control reaches a handler
// that reads one of these pointers only after the router has tested it. Members are answered apart
// from other disks, because their requests act on the array.
constexpr Field kCacheMode = u8(2), kPriority = u8(8);

}  // namespace

// The request is held by reference and must outlive this object. disk_ is null both when there is
// no device and when the device is not a Disk.
Firmware::Firmware(Controller& controller, const Request& request)
    : controller_(controller),
      request_(request),
      array_(request.array),
      disk_(dynamic_cast<Disk*>(request.device)) {}

Reply Firmware::answer() {
    const Op op = request_.op;
    const Path& path = request_.path;
    if (op == Op::Unknown) return sense::unknownCommand();
    if (!isWellFormed(request_)) return sense::invalidCommandField();

    if (op == Op::Configuration) return configuration();
    if (op == Op::DeviceList) return deviceList();
    if (path == kControllerPath || path == kChannelPath) return answerForController();
    if (path == kEventLogPath) return op == Op::Events ? events() : sense::unknownCommand();
    if (array_ && path == array_->path()) return answerForArray();
    // Rebuild sent to the array's own path has been taken above, so here path.back() is a member's
    // index. Standing before the presence check, this lets a member whose device is absent still
    // have its drive changed.
    if (array_ && (op == Op::ChangeDrive || op == Op::Rebuild)) return answerForMember();

    if (!request_.device || !request_.device->present) return firmwareStatus(kNoDevice);
    if (isForDevice(op)) return request_.device->execute(request_);
    return disk_ ? answerForDisk() : sense::unknownCommand();
}

Reply Firmware::answerForController() {
    constexpr Field kInitiatorId = u8(64);
    constexpr std::uint8_t kArrayController = 0x0C, kUsualInitiator = 7;

    // Answered for the channel as well as the controller, so it must precede the test that turns
    // the channel away.
    if (request_.op == Op::Settings) {
        Bytes page;
        put(page, kInitiatorId, kUsualInitiator);
        return success(page);
    }
    if (request_.path != kControllerPath) return sense::unknownCommand();
    switch (request_.op) {
        case Op::Capabilities: return capabilities();
        case Op::TrueId: return trueId();
        case Op::Inquiry:
            // A temporary device answers, so the controller's inquiry takes the same route through
            // execute as a real device's.
            return Device({.vendor = "Korrid", .product = "Velk"}, kArrayController)
                .execute(request_);
        case Op::Rescan:
            controller_.assemble();
            controller_.queueEvent({kControllerPath, Event::kUpdate, Event::kRescanCompleted});
            return success();
        default: return sense::unknownCommand();
    }
}

Reply Firmware::answerForArray() {
    // Defining is the one request meant for an array that does not exist yet, so it comes before
    // the existence test.
    if (request_.op == Op::DefineArray) return defineArray();
    if (!array_->exists) return firmwareStatus(kNoDevice);

    switch (request_.op) {
        case Op::TaskPage: return taskPage();
        case Op::ArrayMetadata: return success(array_->currentRecord());
        case Op::DiskInfo: return diskInfo(array_->osName);
        case Op::DeleteArray: return deleteArray();
        case Op::Initialise: return startTask(TaskKind::Initialise);
        case Op::Verify: return startTask(TaskKind::Verify);
        case Op::Rebuild: return rebuild();
        case Op::AbortTask: return abortTask();
        case Op::Reactivate: return reactivate();
        case Op::MarkBootable: return markBootable();
        case Op::Block:
        case Op::Unblock: array_->blocked = request_.op == Op::Block; break;
        case Op::SetCache: array_->cacheMode = get(request_.cdb, kCacheMode); break;
        case Op::SetPriority: array_->priority = get(request_.cdb, kPriority); break;
        default: return sense::unknownCommand();
    }
    return success();
}

Reply Firmware::answerForMember() {
    if (!array_->exists) return firmwareStatus(kNoDevice);
    if (array_->task) return firmwareStatus(kBusy);
    // Only a member that is not in service, in a degraded array, has anything to replace or
    // rebuild.
    if (array_->status() != ArrayStatus::Degraded ||
        array_->members[request_.path.back()].state == MemberState::InService) {
        return sense::outOfSequence();
    }
    return request_.op == Op::ChangeDrive ? changeDrive() : rebuildMember(request_.path.back());
}

Reply Firmware::answerForDisk() {
    switch (request_.op) {
        case Op::ReadMetadata: return disk_->ready ? success(disk_->metadata) : sense::notReady();
        case Op::WriteMetadata: return writeMetadata();
        case Op::DefineLogicalDevice: return defineLogicalDevice();
        case Op::CreateSpare: return createSpare();
        case Op::DeleteSpare: return release(Role::Spare, Event::kNowSingle);
        case Op::ConfigureSingle: return configureSingle();
        case Op::ReleaseSingle: return release(Role::Single, Event::kNowUnconfiguredSingle);
        case Op::FailDrive: controller_.failDisk(*disk_); break;
        case Op::Block:
        case Op::Unblock: disk_->blocked = request_.op == Op::Block; break;
        case Op::SetCache: disk_->writeCache = get(request_.cdb, kCacheMode); break;
        // Operations not listed above get a second chance if the disk is a single drive.
        default: return disk_->role == Role::Single ? answerForSingle() : sense::unknownCommand();
    }
    return success();
}

/// A single drive has no redundancy and runs no task.
Reply Firmware::answerForSingle() {
    switch (request_.op) {
        case Op::DiskInfo: return diskInfo(disk_->osName);
        case Op::ArrayMetadata: return success(disk_->metadata);
        case Op::Initialise: return initialiseSingle();
        case Op::MarkBootable: return markBootable();
        case Op::TaskPage:
        case Op::SetPriority:
        case Op::AbortTask: return success();
        default: return sense::unknownCommand();
    }
}

// Lets the controller resolve a request that holds nothing but the path. An absent device gives
// null just as an unresolved path does, so callers have one case to test.
Device* Firmware::deviceAt(std::size_t offset) const {
    Request named{.path = loadPath(request_.data, offset)};
    controller_.resolve(named);
    return named.device && named.device->present ? named.device : nullptr;
}

}  // namespace sim
