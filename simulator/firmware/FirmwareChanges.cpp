// The requests that change the configuration.

#include <set>

#include "simulator/Sandbox.h"
#include "simulator/devices/Sense.h"
#include "simulator/firmware/Firmware.h"
#include "simulator/firmware/Record.h"

namespace sim {
namespace {

// A disk and its extent, as the definition of an array and a change of drive give them.
constexpr std::size_t kExtentSize = 60;
// Both offsets count from the start of an extent, and at() shifts them to the extent wanted. In an
// array's definition the second extent starts at 4 + 60 = 64, so its first block is read at 116
// and its last at 120.
constexpr Field kFirstBlock = le32(52), kLastBlock = le32(56);

// Null is accepted and counts as unusable, so callers can pass the result of a failed cast or
// lookup.
bool isUsable(const Disk* disk) { return disk && disk->present && disk->ready && !disk->failed; }
bool isFree(const Disk* disk) { return isUsable(disk) && disk->role == Role::Free; }

// The last block is inclusive: a disk of 1000 blocks takes 0 to 999 and refuses a last block of
// 1000. The disk pointer is read here, so it must have been tested before.
bool fitsItsDisk(const Member& member) {
    return member.first <= member.last && member.last < member.disk->blocks;
}

}  // namespace

Reply Firmware::writeMetadata() {
    if (!disk_->ready) return sense::notReady();
    disk_->metadata = request_.data;

    // This is how the host renames an array and records its spare.
    if (disk_->role == Role::Member && record::isMemberOf(disk_->metadata, disk_->arrayId)) {
        // The array's record follows the copy just written, cut to the record size. The result of
        // findArray is used untested, which relies on a member disk's arrayId naming an array the
        // controller knows.
        controller_.findArray(disk_->arrayId)->record =
            slice(disk_->metadata, 0, controller_.recordSize());
    }
    return success();
}

Reply Firmware::defineLogicalDevice() {
    const std::uint32_t id = get(request_.data, record::kArrayId);
    if (!isFree(disk_) || controller_.arrays().size() >= controller_.capabilities.maxArrays) {
        return sense::outOfSequence();
    }
    // An id of zero and the id that spares use for any array cannot name a particular array, and
    // an id already known would make two arrays answer to one name.
    if (!record::isMemberOf(request_.data, id) || id == 0 || id == record::kAnyArray ||
        controller_.findArray(id)) {
        return sense::invalidParameter();
    }
    // The array is only announced here. The reply carries its path, to which the host then sends
    // the definition that defineArray checks.
    const Array* array = controller_.announceArray(request_.data);
    return array ? success(storePath(belowController(array->path()))) : sense::invalidParameter();
}

Reply Firmware::defineArray() {
    constexpr Field kCount = le16(0);
    constexpr std::size_t kFirstExtent = 4;
    if (array_->exists) return sense::outOfSequence();
    if (get(request_.data, kCount) != array_->members.size()) return sense::invalidParameter();

    // The request, the record that announced the array and each disk's own copy must agree.
    std::set<const Disk*> disks;
    for (std::size_t i = 0; i < array_->members.size(); ++i) {
        const Member& member = array_->members[i];
        const std::size_t extent = kFirstExtent + kExtentSize * i;
        // The order of the terms matters: isFree rejects a null disk before fitsItsDisk and the
        // metadata tests read through it. The insertion fails for a disk seen before, so one disk
        // cannot fill two slots.
        const bool agrees = isFree(member.disk) && disks.insert(member.disk).second &&
                            fitsItsDisk(member) && deviceAt(extent) == member.disk &&
                            get(request_.data, kFirstBlock.at(extent)) == member.first &&
                            get(request_.data, kLastBlock.at(extent)) == member.last &&
                            record::isMemberOf(member.disk->metadata, array_->id()) &&
                            get(member.disk->metadata, record::kMemberIndex) == i;
        if (!agrees) return sense::invalidParameter();
    }

    // Reached only when every member has passed, so a refusal at the last one leaves the array as
    // it was.
    controller_.establish(*array_);
    for (std::size_t i = 0; i < array_->members.size(); ++i) {
        controller_.queueEvent({array_->path() / i, Event::kUpdate, Event::kNowMember});
    }
    return success();
}

Reply Firmware::deleteArray() {
    if (array_->task) return firmwareStatus(kBusy);
    controller_.dissolve(*array_);
    return success();
}

Reply Firmware::startTask(TaskKind kind) {
    constexpr std::uint8_t kRepair = 0x02;
    if (array_->task) return firmwareStatus(kBusy);
    if (array_->status() != ArrayStatus::Optimal) return sense::outOfSequence();
    controller_.startTask(*array_, kind);
    // Must follow startTask, since it writes to the task created there. The repair bit counts for
    // a verification only: 0x02 in byte 2 makes a Verify repair, while an Initialise with the same
    // byte does not.
    array_->task->repairs = kind == TaskKind::Verify && (request_.cdb[2] & kRepair);
    return success();
}

Reply Firmware::abortTask() {
    // Without a task, or with an abort already under way, the request succeeds and changes
    // nothing. Asking twice therefore does not push the abort time back.
    if (array_->task && !array_->task->abortAt) {
        array_->task->abortAt = sandbox::now() + controller_.abortDelay;
        controller_.settle();
    }
    return success();
}

Reply Firmware::reactivate() {
    if (array_->task) return firmwareStatus(kBusy);
    if (array_->status() == ArrayStatus::Optimal) return sense::outOfSequence();
    for (Member& member : array_->members) {
        // Missing members are left as they are; only those out of service return, with their
        // disk's failure mark cleared.
        if (member.state != MemberState::OutOfService) continue;
        member.state = MemberState::InService;
        member.disk->failed = false;
    }
    // Saved after the loop, so that the record is taken from the new member states.
    controller_.saveRecord(*array_);
    controller_.queueEvent({array_->path(), Event::kUpdate, Event::kReactivateCompleted});
    return success();
}

Reply Firmware::markBootable() {
    // Comparing instead of just setting the flag clears it on the other arrays, so one at most
    // stays bootable. If array_ is null, as it may be for a single drive, all of them lose it.
    for (Array* array : controller_.arrays()) array->bootable = array == array_;
    return success();
}

Reply Firmware::changeDrive() {
    auto* spare = dynamic_cast<Disk*>(deviceAt(0));
    // The spare must be dedicated to this array or be open to any array.
    if (!isUsable(spare) || spare->role != Role::Spare ||
        (spare->arrayId != array_->id() && spare->arrayId != record::kAnyArray)) {
        return sense::invalidParameter();
    }
    const Member extent{spare, static_cast<std::uint32_t>(get(request_.data, kFirstBlock)),
                        static_cast<std::uint32_t>(get(request_.data, kLastBlock))};
    Member& member = array_->members[request_.path.back()];
    // The new extent may lie elsewhere but must be as long as the old one: 0 to 999 can become 64
    // to 1063, as both differ by 999. Testing the fit first ensures first <= last, so the unsigned
    // subtraction cannot wrap.
    if (!fitsItsDisk(extent) || extent.last - extent.first != member.last - member.first) {
        return sense::invalidParameter();
    }
    member.first = extent.first;
    member.last = extent.last;
    controller_.replaceMember(*array_, request_.path.back(), *spare);
    return success();
}

/// Asked of the array as a whole, it takes the first member that is there to be rebuilt.
Reply Firmware::rebuild() {
    if (array_->task) return firmwareStatus(kBusy);
    const auto& members = array_->members;
    // A missing member is passed over, having no disk to rebuild on. If no member is out of
    // service the search gives end(), which is refused before it can become an index.
    const auto member = std::ranges::find(members, MemberState::OutOfService, &Member::state);
    if (array_->status() != ArrayStatus::Degraded || member == members.end()) {
        return sense::outOfSequence();
    }
    return rebuildMember(member - members.begin());
}

Reply Firmware::rebuildMember(std::size_t index) {
    if (array_->members[index].state == MemberState::Missing) return firmwareStatus(kNoDevice);
    controller_.startTask(*array_, TaskKind::Rebuild, index);
    return success();
}

Reply Firmware::createSpare() {
    const Bytes& sent = request_.data;
    const std::uint32_t id = get(sent, record::kArrayId);
    if (!isUsable(disk_) || (disk_->role != Role::Free && disk_->role != Role::Spare)) {
        return sense::outOfSequence();
    }
    // What is sent must equal the start of the metadata already on the disk, so the host has to
    // write the metadata first and ask for the spare afterwards.
    if (!record::isSigned(sent) || !get(sent, record::kSpareFlag) ||
        sent != slice(disk_->metadata, 0, sent.size()) ||
        (id != record::kAnyArray && !controller_.findArray(id))) {
        return sense::invalidParameter();
    }
    controller_.assign(*disk_, Role::Spare, id);
    controller_.queueEvent({disk_->path(), Event::kSpare, Event::kNowSpare});
    // Comes after the assignment, so that the new spare is already in its role when arrays look
    // for one.
    controller_.rebuildOnSpares();
    return success();
}

Reply Firmware::configureSingle() {
    const std::uint32_t id = get(disk_->metadata, record::kArrayId);
    if (!isFree(disk_) || !record::isMemberOf(disk_->metadata, id)) return sense::outOfSequence();
    controller_.assign(*disk_, Role::Single, id);
    controller_.queueEvent({disk_->path(), Event::kUpdate, Event::kNowConfiguredSingle});
    return success();
}

// The role the caller expects guards the change: DeleteSpare on a single drive is refused. The id
// goes back to 0, which defineLogicalDevice never accepts for an array.
Reply Firmware::release(Role role, Event::Code code) {
    if (disk_->role != role) return sense::outOfSequence();
    controller_.assign(*disk_, Role::Free, 0);
    controller_.queueEvent({disk_->path(), Event::kUpdate, code});
    return success();
}

Reply Firmware::initialiseSingle() {
    // The sectors are dropped at once, so both events are queued together, the start before the
    // completion.
    disk_->sectors.clear();
    controller_.queueEvent({disk_->path(), Event::kUpdate, Event::kZeroDeviceStarted});
    controller_.queueEvent({disk_->path(), Event::kUpdate, Event::kZeroDeviceCompleted});
    return success();
}

}  // namespace sim
