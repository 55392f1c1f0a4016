// A controller's arrays, spares and single drives, and the tasks that run on them.

#include <set>
#include <stdexcept>
#include <utility>

#include "simulator/Simulator.h"
#include "simulator/firmware/Record.h"

namespace sim {
namespace {

// Keeps three views of an array in step: the Array object with its unit, the roles of its disks,
// and the records in their metadata. New and found arrays take the same path: announceArray turns
// a record into an Array with a unit, and establish makes it exist and claims its disks, until
// dissolve frees them. Later changes to members edit the Array first and then write it out with
// saveRecord. Tasks have no timer: startTask notes the time, and settle ends what is due when it
// is next called, which may start a rebuild on another spare.
constexpr std::uint32_t kFirstId = 0x1000;

struct TaskEvents {
    Event::Code started, completed, aborted, failed;
};

TaskEvents eventsOf(TaskKind kind) {
    using enum Event::Code;
    switch (kind) {
        case TaskKind::Verify:
            return {kVerifyStarted, kVerifyCompleted, kVerifyAborted, kVerifyFailed};
        case TaskKind::Rebuild:
            return {kRecreateStarted, kRecreateCompleted, kRecreateAborted, kRecreateFailed};
        default:
            return {kZeroDeviceStarted, kZeroDeviceCompleted, kZeroDeviceAborted,
                    kZeroDeviceFailed};
    }
}

void requireFree(const std::vector<Disk*>& disks) {
    for (const Disk* disk : disks) {
        if (disk->role != Role::Free) throw std::logic_error("the disk is in use");
    }
}

// Takes the record by value because each disk's copy differs in the index stamped into it. Only
// the first sector of it is kept on the disk.
void store(Disk& disk, Bytes copy, std::size_t index) {
    put(copy, record::kMemberIndex, index);
    disk.metadata = slice(copy, 0, kSectorSize);
}

// Extents include both ends, hence lower_bound and upper_bound: first 0 and last 999 erase sectors
// 0 to 999. Each member must have a disk.
void zeroExtents(const Array& array) {
    for (const Member& member : array.members) {
        auto& sectors = member.disk->sectors;
        sectors.erase(sectors.lower_bound(member.first), sectors.upper_bound(member.last));
    }
}

// Looks for a dedicated spare before a global one, and within each kind takes the first added. The
// first member stands for all, as newRecord gives each the same extent. last is a block number, so
// a last of 999 needs a disk of at least 1000 blocks.
Disk* spareFor(const Controller& controller, const Array& array) {
    const Member& model = array.members.front();
    for (const std::uint32_t arrayId : {array.id(), record::kAnyArray}) {
        for (const auto& device : controller.devices()) {
            auto* disk = dynamic_cast<Disk*>(device.get());
            if (disk && disk->present && disk->role == Role::Spare && disk->arrayId == arrayId &&
                disk->blocks > model.last) {
                return disk;
            }
        }
    }
    return nullptr;
}

}  // namespace

Bytes Controller::newRecord(const std::vector<Disk*>& disks, const ArraySpec& spec,
                            bool mirrored) const {
    using namespace record;
    constexpr int kUsualHeads = 255, kUsualSectorsPerTrack = 63, kMediumPriority = 16;

    // Starting from UINT32_MAX caps the extent so that the last block still fits the 32-bit field
    // of a member, however large the disks are.
    std::uint64_t extent = spec.blocks ? spec.blocks : UINT32_MAX;
    for (const Disk* disk : disks) {
        if (!spec.blocks) extent = std::min(extent, disk->blocks - reservedAtStart - reservedAtEnd);
    }
    const std::size_t dataDisks = mirrored ? disks.size() / 2 : disks.size();
    // Blocks are 512 bytes here, so 64 KiB become 128. With a single data disk, as in a mirror of
    // two, there is nothing to stripe over and the field is 0.
    const int stripeBlocks = dataDisks > 1 ? spec.stripeKiB * 2 : 0;

    Array draft;
    Bytes& bytes = draft.record = padded(kSignature, recordSize(), 0);
    put(bytes, kVersion, 1);
    put(bytes, kRevision, 1);
    putBytes(bytes, kName, padded(spec.name, kNameSize, 0));
    put(bytes, kArrayId, spec.id);
    put(bytes, kBlocks, extent * dataDisks);
    if (capabilities.lba64 && bytes.size() > kBlocksHigh.offset) {
        put(bytes, kBlocksHigh, extent * dataDisks >> 32);  // an eighth entry overwrites it
    }
    put(bytes, kMemberCount, disks.size());
    put(bytes, kHeads, kUsualHeads);
    put(bytes, kSectorsPerTrack, kUsualSectorsPerTrack);
    put(bytes, kDataStripe, stripeBlocks);
    put(bytes, kPriority, kMediumPriority);
    put(bytes, kRedundancyStripe, std::max(stripeBlocks, 2));
    put(bytes, kMirrored, mirrored);
    for (std::size_t i = 0; i < disks.size(); ++i) {
        draft.enter(i, {disks[i], 0, static_cast<std::uint32_t>(extent - 1)});
    }
    return bytes;
}

Array& Controller::addArray(Level level, const std::vector<Disk*>& disks, const ArraySpec& spec) {
    const auto held = lock();
    requireFree(disks);
    Array* array = announceArray(newRecord(disks, spec, level != Level::Raid0));
    // announceArray derives the level from the mirror flag and the disk count, so Raid1 with four
    // disks comes back as Raid10 and is refused. The rejected array never exists, and the next
    // announcement may take its unit.
    if (!array || array->level != level) throw std::logic_error("no such array can be made");

    // The default ID depends on the unit, which is known only now: unit 0xC0 gives 0x10C0. It must
    // be in the record before establish hands it to the members.
    if (spec.id == 0) put(array->record, record::kArrayId, kFirstId + array->unit);
    establish(*array);
    saveRecord(*array);
    return *array;
}

void Controller::makeSingle(Disk& disk, const std::string& name) {
    const auto held = lock();
    requireFree({&disk});
    // Device units stay below 0xC0, so these IDs cannot meet the default ones of arrays: unit 3
    // gives 0x1003.
    const std::uint32_t id = kFirstId + disk.unit;
    store(disk, newRecord({&disk}, {.name = name, .id = id}, false), 0);
    assign(disk, Role::Single, id);
}

void Controller::makeSpare(Disk& disk, Array* array) {
    using namespace record;
    const auto held = lock();
    requireFree({&disk});
    if (array) {
        const std::size_t slot = array->members.size();
        array->enter(slot, {&disk, 0, static_cast<std::uint32_t>(disk.blocks - 1)});
        put(array->record, kSpareCount, get(array->record, kSpareCount) + 1);
        saveRecord(*array);
        store(disk, array->currentRecord(), slot);
    } else {
        store(disk, newRecord({&disk}, {.name = "GlobalSpare", .id = kAnyArray}, false), 0);
        // newRecord has counted the disk as a member. A spare of no particular array has none.
        put(disk.metadata, kMemberCount, 0);
    }
    // Set only in the spare's own copy. assemble tests this flag before the member count, and so
    // tells a spare from a single disk or a member.
    put(disk.metadata, kSpareFlag, 1);
    assign(disk, Role::Spare, get(disk.metadata, kArrayId));
}

void Controller::removeArray(Array& array) {
    const auto held = lock();
    // Spares go first, while findArray still finds the array. Each removal may save the record to
    // the members again, which would undo the wiping below if that came earlier.
    for (const auto& device : devices_) {
        auto* disk = dynamic_cast<Disk*>(device.get());
        if (disk && disk->role == Role::Spare && disk->arrayId == array.id()) removeSpare(*disk);
    }
    for (const Member& member : array.members) {
        // A pulled member keeps its record, so assemble can take the array up again from it once
        // the disk is back.
        if (member.disk && member.disk->present) member.disk->metadata = Bytes(kSectorSize);
    }
    dissolve(array);
}

void Controller::removeSpare(Disk& disk) {
    using namespace record;
    const auto held = lock();
    if (disk.role != Role::Spare) throw std::logic_error("the disk is no spare");
    // An array has one spare slot, after its members.
    Array* array = findArray(disk.arrayId);
    const std::size_t slot = array ? entry(array->members.size()) : 0;
    // The slot is cleared only if it still names this disk by channel and ID, for a later spare
    // may have overwritten it. Without an array, as for a global spare, just the disk's own record
    // is wiped.
    if (array &&
        get(array->record, kChannel.at(slot)) == static_cast<std::uint32_t>(disk.channel) &&
        get(array->record, kDeviceId.at(slot)) == static_cast<std::uint32_t>(disk.id)) {
        putBytes(array->record, slot, Bytes(entry(1) - entry(0)));
        put(array->record, kSpareCount, get(array->record, kSpareCount) - 1);
        saveRecord(*array);
    }
    disk.metadata = Bytes(kSectorSize);
    assign(disk, Role::Free, 0);
}

/// Gives the array that a record describes a unit, or null. It exists only once it is established.
Array* Controller::announceArray(const Bytes& bytes) {
    using namespace record;
    const std::size_t count = get(bytes, kMemberCount);
    const bool mirrored = get(bytes, kMirrored);
    if (count == 0 || count > capabilities.slotCount() || (mirrored && count % 2)) return nullptr;

    // A unit is also free if its array was announced but never established, or no longer exists.
    // An announced array can therefore lose its unit to the next announcement.
    const auto unit = std::ranges::find_if(
        arrayUnits_, [](const Array* other) { return !other || !other->exists; });
    if (unit == arrayUnits_.end()) return nullptr;

    // A deque keeps its elements in place as it grows, so the pointers in arrayUnits_ and the
    // references held by callers stay valid.
    Array& array = everyArray_.emplace_back();
    array.unit = kFirstArrayUnit + (unit - arrayUnits_.begin());
    array.level = !mirrored ? Level::Raid0 : count == 2 ? Level::Raid1 : Level::Raid10;
    array.record = slice(bytes, 0, recordSize());
    for (std::size_t i = 0; i < count; ++i) {
        const auto field = [&](Field which) -> std::uint32_t {
            return get(bytes, which.at(entry(i)));
        };
        // Members are looked up by the place in the record. The disk is null if nothing is there,
        // or something other than a disk.
        array.members.push_back({dynamic_cast<Disk*>(findDevice(field(kChannel), field(kDeviceId))),
                                 field(kFirst), field(kLast),
                                 static_cast<MemberState>(field(kState))});
    }
    return *unit = &array;
}

void Controller::establish(Array& array) {
    array.osName = freeOsName();
    array.exists = true;
    for (const Member& member : array.members) {
        if (member.disk) assign(*member.disk, Role::Member, array.id());
    }
}

void Controller::dissolve(Array& array) {
    for (const Member& member : array.members) {
        if (member.disk) assign(*member.disk, Role::Free, 0);
    }
    array.exists = false;
    // Takes the array out of reach of settle and resolve. The object itself stays in everyArray_,
    // so old references do not dangle.
    arrayUnits_[array.unit - kFirstArrayUnit] = nullptr;
}

/// Takes up what the metadata of the free disks describes.
void Controller::assemble() {
    using namespace record;
    for (const auto& device : devices_) {
        auto* disk = dynamic_cast<Disk*>(device.get());
        // The role is tested anew for each disk because establish claims the others of an array:
        // the first disk of a mirror brings in both, and the second is then passed over.
        if (!disk || !disk->present || disk->failed || disk->role != Role::Free) continue;
        if (!isSigned(disk->metadata)) continue;

        const std::uint32_t id = get(disk->metadata, kArrayId);
        if (get(disk->metadata, kSpareFlag)) {
            assign(*disk, Role::Spare, id);
        } else if (get(disk->metadata, kMemberCount) == 1) {
            assign(*disk, Role::Single, id);
        } else if (Array* array = findArray(id) ? nullptr : announceArray(disk->metadata)) {
            for (Member& member : array->members) {
                // The lookup went by place alone, so another disk may sit there. Unless its own
                // record names this array, the member becomes Missing with no disk, but keeps its
                // extent.
                if (!member.disk || !member.disk->present ||
                    !isMemberOf(member.disk->metadata, id)) {
                    member = {nullptr, member.first, member.last, MemberState::Missing};
                }
            }
            establish(*array);
        }
    }
}

/// A disk that takes on a new role is no longer the host's to block.
void Controller::assign(Disk& disk, Role role, std::uint32_t arrayId) {
    disk.osName = role == Role::Single ? freeOsName() : "";
    disk.role = role;
    disk.arrayId = arrayId;
    disk.blocked = false;
}

std::string Controller::freeOsName() const {
    std::set<std::string> taken;
    for (const Controller* controller : controllers()) {
        for (const Array* array : controller->arrays()) taken.insert(array->osName);
        for (const auto& device : controller->devices_) {
            const auto* disk = dynamic_cast<const Disk*>(device.get());
            if (disk && disk->role == Role::Single) taken.insert(disk->osName);
        }
    }
    constexpr int kLetters = 26;
    for (int number = 1;; ++number) {
        std::string letters;
        // Counts in letters without a zero: 1 is a, 26 is z, 27 is aa and 28 is ab. Decrementing
        // before each division is what makes 27 come out as aa. The lowest name unused on any
        // controller wins.
        for (int rest = number; rest-- > 0; rest /= kLetters)
            letters.insert(0, 1, 'a' + rest % kLetters);
        if (!taken.contains("sd" + letters)) return "sd" + letters;
    }
}

void Controller::saveRecord(const Array& array) {
    const Bytes current = array.currentRecord();
    for (std::size_t i = 0; i < array.members.size(); ++i) {
        Disk* disk = array.members[i].disk;
        if (disk && disk->present) store(*disk, current, i);
    }
}

/// Does nothing unless the disk is a member.
void Controller::setMemberState(Disk& disk, MemberState state) {
    if (disk.role != Role::Member) return;
    Array& array = *findArray(disk.arrayId);
    const auto member = std::ranges::find(array.members, &disk, &Member::disk);
    const std::size_t index = member - array.members.begin();
    const bool wasInService = std::exchange(member->state, state) == MemberState::InService;

    const bool isFatal = array.status() == ArrayStatus::Offline;
    // Only leaving service raises this event, so a disk that fails and is then pulled reports it
    // once.
    if (wasInService) {
        queueEvent({array.path() / index, Event::kDevice, Event::kDeviceFailed,
                    isFatal ? Event::kFatalDiskFail : Event::kNonFatalDiskFail});
    }
    // A rebuild survives the loss of another member as long as the array stays online. Any other
    // kind of task fails with every change of a member.
    if (array.task &&
        (array.task->kind != TaskKind::Rebuild || array.task->member == index || isFatal)) {
        endTask(array, eventsOf(array.task->kind).failed);
    }
    saveRecord(array);
}

void Controller::replaceMember(Array& array, std::size_t index, Disk& disk) {
    const auto held = lock();
    Member& member = array.members.at(index);
    if (member.disk) assign(*member.disk, Role::Free, 0);
    member.disk = &disk;
    member.state = MemberState::OutOfService;
    assign(disk, Role::Member, array.id());
    array.enter(index, member);
    saveRecord(array);
    queueEvent({array.path() / index, Event::kSpare, Event::kNowMember});
}

void Controller::rebuildOnSpares() {
    if (!capabilities.autoRebuild) return;
    for (Array* array : arrays()) {
        // An array runs one task at a time. One passed over here for its task gets another chance
        // when settle completes a rebuild.
        if (array->task || array->status() != ArrayStatus::Degraded) continue;
        Disk* spare = spareFor(*this, *array);
        if (!spare) continue;

        std::size_t index = 0;
        while (array->members[index].state == MemberState::InService) ++index;
        // Has to precede replaceMember, which changes the spare's arrayId and saves the record
        // with this count. A global spare leaves the count alone.
        if (spare->arrayId == array->id()) put(array->record, record::kSpareCount, 0);
        replaceMember(*array, index, *spare);
        startTask(*array, TaskKind::Rebuild, index);
    }
}

void Controller::startTask(Array& array, TaskKind kind, std::size_t member) {
    const auto held = lock();
    if (kind == TaskKind::Rebuild) {
        Member& target = array.members.at(member);
        if (!target.disk || !target.disk->present) throw std::logic_error("no disk to rebuild on");
        // Set directly rather than through setMemberState, which would report a failed disk and
        // could end a running task.
        target.state = MemberState::OutOfService;
        target.disk->failed = false;
    } else if (array.status() != ArrayStatus::Optimal) {
        throw std::logic_error("the array has lost a member");
    }
    array.task = Task{kind, sandbox::now(), taskDuration, member};
    queueEvent({array.path(), Event::kUpdate, eventsOf(kind).started});
}

void Controller::endTask(Array& array, Event::Code code) {
    array.task.reset();
    queueEvent({array.path(), Event::kUpdate, code});
}

void Controller::settle() {
    const auto held = lock();
    for (Array* array : arrayUnits_) {
        if (!array || !array->task) continue;
        // A copy, for endTask resets the original while its kind and member are still needed.
        const Task task = *array->task;
        const auto end = task.start + task.duration;
        // The earlier time wins. With a duration of 10, an abort at 4 ends the task as aborted at
        // 4; an abort at 10 or later comes too late, and the task completes.
        const auto stop = std::min(end, task.abortAt.value_or(end));
        if (sandbox::now() < stop) continue;

        endTask(*array, stop < end ? eventsOf(task.kind).aborted : eventsOf(task.kind).completed);
        if (stop < end) continue;
        if (task.kind == TaskKind::Initialise) zeroExtents(*array);
        if (task.kind == TaskKind::Rebuild) {
            array->members[task.member].state = MemberState::InService;
            saveRecord(*array);
            // An array of several mirrors may have lost a second member, which can be rebuilt now.
            // That rebuild starts at the time of this call, not when the last one was due.
            rebuildOnSpares();
        }
    }
}

std::vector<Array*> Controller::arrays() const {
    const auto held = lock();
    std::vector<Array*> existing;
    for (Array* array : arrayUnits_) {
        if (array && array->exists) existing.push_back(array);
    }
    return existing;
}

Array* Controller::findArray(std::uint32_t id) const {
    for (Array* array : arrays()) {
        if (array->id() == id) return array;
    }
    return nullptr;
}

}  // namespace sim
