// Every operation that changes something, and the configuration build, each failed at every one of
// its requests in turn: once by the ioctl itself and once by the firmware's status. Every change
// that the sweep knows the end of is also met, at each of its requests that change something, by
// an answer that is lost after the controller carried the request out, and by a host that dies
// there: from that request on nothing reaches the controller, and a new build does what its tree
// shows is still to do.
//
// Each case runs in a forked child, so that it starts from the same hardware and tree as the clean
// run and a crash or a hang ends only that case. The child checks what a host relies on after a
// failure: the answer says so (unless the failure is one that the operation passes over), no
// drive outside the operation was written, the library's objects and heap are as they were, its
// locks are free, no host I/O stays blocked, the controller and the drives' records agree, and the
// tree can be built again: after a failed build, just as it was. After a lost answer or a dead
// host, an answer of 0 means that it was done, the retry ends in what was meant, no block is left,
// the controller and the drives' records agree, and every unit can be deleted through the library.

#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "RaidModel/Interface/RaidObject.h"
#include "tests/velk/sweep/Sweep.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

// Under the sanitizers a case takes many times as long: of the changing requests, the lost answers
// and dead hosts meet one in so many.
#ifndef VELK_LOST_STRIDE
#define VELK_LOST_STRIDE 1
#endif

namespace sweep {
namespace {

constexpr std::uint32_t kLostStride = VELK_LOST_STRIDE;
constexpr std::uint32_t kAnyArray = 0xFFFFFFFF;
constexpr std::size_t kSpareFlag = 0x12, kAlias = 0x14, kArrayID = 0x24, kSpareCount = 0x4A;

bool isSpareOf(const Disk& disk, std::uint32_t arrayID) {
    return disk.role == Role::Spare && disk.arrayId == arrayID;
}

bool isNamed(const Disk& disk, std::string_view name) {
    return std::string_view(reinterpret_cast<const char*>(&disk.metadata[kAlias]), name.size()) ==
           name;
}

/// What the user meant by a change, as the controller has it.
using Done = bool (*)(const Sweep&);

/// What a user does who met a lost answer or whose host died: builds, and does what the tree shows
/// is still to do.
struct Meant {
    Done done;
    /// A change that is repeated even where it looks done, as a user who had no answer does: a
    /// block that a dead host left on the unit is released only so.
    bool repeated = false;
    /// The paths of the new logical drives, which the sweep's creations and restores ask to be
    /// initialised: one that no request to start that reached is initialised through the library.
    std::vector<Path> (*initialised)(const Sweep&) = nullptr;
    /// What is still to do where it is not the change itself.
    Ret (*retry)(Sweep&) = nullptr;
};

const sim::Array* arrayOfDrives(const Sweep& s, const Sweep::Disks& members) {
    for (const sim::Array* array : s.controller.arrays()) {
        if (std::ranges::equal(array->members, members, {}, &Member::disk)) return array;
    }
    return nullptr;
}

const sim::Array* pairArray(const Sweep& s) { return arrayOfDrives(s, {s.d[3], s.d[4]}); }
const sim::Array* fourArray(const Sweep& s) {
    return arrayOfDrives(s, {s.d[3], s.d[4], s.d[5], s.d[6]});
}

std::vector<Path> pathsOf(std::initializer_list<const sim::Array*> arrays) {
    std::vector<Path> paths;
    for (const sim::Array* array : arrays) {
        if (array) paths.push_back(array->path());
    }
    return paths;
}
std::vector<Path> pathOfPair(const Sweep& s) { return pathsOf({pairArray(s)}); }
std::vector<Path> pathOfFour(const Sweep& s) { return pathsOf({fourArray(s)}); }
/// A configured single drive is initialised at the disk's own path.
std::vector<Path> pathOfSingle(const Sweep& s) { return {s.d[3]->path()}; }

/// A restore makes the arrays anew on drives of its choice, each with the name that it had.
const sim::Array* arrayNamed(const Sweep& s, std::string_view name) {
    for (const sim::Array* array : s.controller.arrays()) {
        if (array->name() == name) return array;
    }
    return nullptr;
}

bool arraysAndGlobalSpareBack(const Sweep& s) {
    return s.controller.arrays().size() == 2 && arrayNamed(s, "Data") && arrayNamed(s, "Other") &&
           std::ranges::count_if(s.d,
                                 [](const Disk* disk) { return isSpareOf(*disk, kAnyArray); }) == 1;
}

std::vector<Path> pathsOfRestored(const Sweep& s) {
    return pathsOf({arrayNamed(s, "Data"), arrayNamed(s, "Other")});
}

bool isRunning(const Sweep& s, TaskKind kind) {
    return s.mirror.task && s.mirror.task->kind == kind;
}

/// Being rebuilt, or whole again.
bool isMirrorMended(const Sweep& s) {
    return isRunning(s, TaskKind::Rebuild) || s.mirror.status() == sim::ArrayStatus::Optimal;
}

Ret rebuildTheSpareOrActivate(Sweep& s) {
    if (s.d[2]->role != Role::Member)
        return s.objectOf(*s.d[2]).activateHotSpare(&s.objectOf(s.mirror));
    return s.lib.setDeviceState(s.at(*s.d[2]), EnumPhysicalDeviceState::Rebuilding);
}

bool mirrorAndSpareGone(const Sweep& s) { return !s.mirror.exists && s.d[2]->role == Role::Free; }

/// A drive restore writes the records back, which the controller takes in at its next rescan.
bool recordsBack(const Sweep& s) {
    const auto holds = [](const Disk* disk, std::uint32_t id, bool isSpare) {
        return get(disk->metadata, le32(kArrayID)) == id &&
               (disk->metadata[kSpareFlag] != 0) == isSpare;
    };
    return holds(s.d[0], s.mirror.id(), false) && holds(s.d[1], s.mirror.id(), false) &&
           holds(s.d[2], s.mirror.id(), true) && holds(s.d[7], kAnyArray, true) &&
           holds(s.d[9], s.other.id(), false) && holds(s.d[10], s.other.id(), false);
}

const std::map<std::string_view, Meant> kMeant = {
    {"CreateRaid0", {[](const Sweep& s) { return pairArray(s) != nullptr; }, false, pathOfPair}},
    {"CreateRaid1", {[](const Sweep& s) { return pairArray(s) != nullptr; }, false, pathOfPair}},
    {"CreateRaid1OnSata",
     {[](const Sweep& s) { return pairArray(s) != nullptr; }, false, pathOfPair}},
    {"CreateRaid10", {[](const Sweep& s) { return fourArray(s) != nullptr; }, false, pathOfFour}},
    {"CreateSingle",
     {[](const Sweep& s) { return s.d[3]->role == Role::Single; }, false, pathOfSingle}},
    {"DeleteArray", {mirrorAndSpareGone}},
    {"DeleteArrayWithTask", {mirrorAndSpareGone}},
    {"DeleteSingle", {[](const Sweep& s) { return s.d[8]->role == Role::Free; }}},
    {"Rename",
     {[](const Sweep& s) {
          return std::ranges::all_of(std::vector{s.d[0], s.d[1], s.d[2]},
                                     [](const Disk* disk) { return isNamed(*disk, "Renamed"); });
      },
      true}},
    {"CreateGlobalSpare", {[](const Sweep& s) { return isSpareOf(*s.d[3], kAnyArray); }}},
    {"DeleteGlobalSpare", {[](const Sweep& s) { return s.d[7]->role == Role::Free; }}},
    {"CreateDedicatedSpare", {[](const Sweep& s) { return isSpareOf(*s.d[3], s.mirror.id()); }}},
    {"CreateDedicatedSpareOnSata",
     {[](const Sweep& s) { return isSpareOf(*s.d[3], s.mirror.id()); }}},
    {"DeleteDedicatedSpare", {[](const Sweep& s) { return s.d[2]->role == Role::Free; }}},
    {"DeleteDedicatedSpareOnSata", {[](const Sweep& s) { return s.d[2]->role == Role::Free; }}},
    {"Initialise", {[](const Sweep& s) { return isRunning(s, TaskKind::Initialise); }}},
    {"Synchronise", {[](const Sweep& s) { return isRunning(s, TaskKind::Verify); }}},
    {"FailDrive", {[](const Sweep& s) { return s.d[1]->failed; }}},
    {"RebuildDrive", {isMirrorMended}},
    // Where the activation's answer was lost, a poll may put another spare to work; where the
    // host died before the rebuild, the tree shows the spare as a member that is to be rebuilt.
    {"ActivateSpare", {isMirrorMended, false, nullptr, rebuildTheSpareOrActivate}},
    {"Reactivate", {[](const Sweep& s) { return s.mirror.status() == sim::ArrayStatus::Optimal; }}},
    {"Bootable", {[](const Sweep& s) { return s.mirror.bootable; }}},
    {"DriveCache", {[](const Sweep& s) { return s.d[3]->writeCache; }}},
    {"RestoreArrays", {arraysAndGlobalSpareBack, true, pathsOfRestored}},
    {"RestoreDrivesOntoFreeDrives", {recordsBack, true}},
    {"RestoreArraysWithSpare",
     {[](const Sweep& s) {
          const sim::Array* mirror = arrayNamed(s, "Data");
          return arraysAndGlobalSpareBack(s) && mirror &&
                 std::ranges::count_if(
                     s.d, [&](const Disk* disk) { return isSpareOf(*disk, mirror->id()); }) == 1;
      },
      true, pathsOfRestored}},
};

/// How a change's request goes wrong after the controller may have done its work.
enum class Aftermath { Lost, HostDies };

class FaultSweep : public RowSweep {
protected:
    /// The request count of a clean run, which must succeed, and which of them change something:
    /// "6:001011".
    std::string countRequests();
    /// Fails the n-th request with `reply`, and checks what the operation leaves behind.
    void sweep(std::uint32_t nth, const Reply& reply);
    /// Loses the n-th request's answer, or ends the host there; then does what is still to do, and
    /// checks that it ends in what the user meant, and that what is left can be undone.
    void sweepAftermath(std::uint32_t nth, Aftermath kind, const Meant& meant);

private:
    /// Where the controller has a spare that stands by for an array that it no longer has, the
    /// tree shows it: the user deletes it.
    void deleteSparesOfNoArray();
    void expectRecordsAgree() const;
};

std::string FaultSweep::countRequests() {
    const Ret ret = operation().act(*this);
    EXPECT_THAT(ret, IsSuccess()) << "without a fault";
    EXPECT_TRUE(noLeaks()) << "without a fault";
    std::string changes;
    for (const Request& request : controller.log)
        changes += changesSomething(request.op) ? '1' : '0';
    return std::to_string(controller.log.size()) + ":" + changes;
}

void FaultSweep::sweep(std::uint32_t nth, const Reply& reply) {
    const Before was = before();

    controller.fail({.nth = static_cast<int>(nth)}, reply);
    const Ret ret = operation().act(*this);

    ASSERT_GE(controller.log.size(), nth) << "the fault was never met";
    const Request failed = controller.log[nth - 1];  // the log grows with the checks
    SCOPED_TRACE(PrintToString(failed));
    ASSERT_FALSE(failed.succeeded);
    if (operation().passesOver(controller.log, nth - 1)) {
        EXPECT_THAT(ret, IsSuccess()) << "a failure that is passed over";
    } else {
        EXPECT_NE(ret.getReturn(), 0) << "a failure answered as success";
    }
    const bool undefined = operation().undefined && operation().undefined(controller.log, nth - 1);
    expectNoStrayWrite(was, undefined);
    if (operation().builds) {
        controller.clearFaults();
        build();
        // A drive whose serial number could not be read is not asked again while the process
        // lives, so that each build does not wait for it anew.
        if (failed.op != Op::Vpd) {
            EXPECT_EQ(built, cleanDocument) << "the next build is not as it was";
        }
    }
    EXPECT_EQ(globalRaidObjectCounter, was.objects) << "objects of the library";
    expectLocksFree();
    // A failed unblock request is answered as such, and leaves its block.
    const void* kept =
        failed.op == Op::Unblock
            ? (failed.device ? static_cast<const void*>(failed.device) : failed.array)
            : nullptr;
    expectNoBlockLeft(was.blocked, kept);
    expectRecordsAgree();
    // Whatever the failure left half done, the tree can be built from it.
    if (!operation().builds) build();
    EXPECT_TRUE(noLeaks());
}

void FaultSweep::sweepAftermath(std::uint32_t nth, Aftermath kind, const Meant& meant) {
    const Before was = before();
    if (kind == Aftermath::Lost) {
        controller.lose({.nth = static_cast<int>(nth)});
    } else {
        controller.cutOffFrom(static_cast<int>(nth));
    }
    const Ret ret = operation().act(*this);
    ASSERT_GE(controller.log.size(), nth) << "the fault was never met";
    SCOPED_TRACE(PrintToString(controller.log[nth - 1]));
    EXPECT_TRUE(failed(ret) || meant.done(*this)) << "answered 0, but not done";
    // Past the cut, no request reached the firmware; a lost answer's did.
    const std::size_t reached = kind == Aftermath::Lost ? controller.log.size() : nth - 1;
    std::set<Path> initialising;
    const auto noteInitialisations = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (controller.log[i].op == Op::Initialise) initialising.insert(controller.log[i].path);
        }
    };
    noteInitialisations(reached);
    if (kind == Aftermath::Lost) {
        expectLocksFree();
        expectNoBlockLeft(was.blocked);
    }

    // The next call, on a new build, does what is still to do: a host that died does so from a
    // new library object.
    controller.clearFaults();
    if (kind == Aftermath::HostDies) restartHost();
    rebuild();
    deleteSparesOfNoArray();
    if (meant.repeated || !meant.done(*this)) {
        EXPECT_THAT(meant.retry ? meant.retry(*this) : operation().act(*this), IsSuccess())
            << "the retry";
        noteInitialisations(controller.log.size());
        rebuild();
    }
    EXPECT_TRUE(meant.done(*this)) << "the retry did not end in what was meant";
    for (const Path& path : meant.initialised ? meant.initialised(*this) : std::vector<Path>()) {
        if (initialising.contains(path)) continue;
        const auto arrays = controller.arrays();
        const auto array = std::ranges::find(arrays, path, &sim::Array::path);
        const Addr addr = array != arrays.end() ? at(**array) : atSingle(*d[3]);
        EXPECT_THAT(
            lib.initializeLogicalDrive(addr, EnumInitMethod::Normal, EnumPriorityLevel::High),
            IsSuccess())
            << "the initialisation that the dead host did not start";
    }
    expectNoBlockLeft(was.blocked);
    expectRecordsAgree();

    // Whatever is left, every unit can be deleted through the library.
    wipe();
    EXPECT_THAT(controller.arrays(), IsEmpty()) << "an array that the library cannot delete";
    for (const Disk* disk : d) EXPECT_NE(disk->role, Role::Spare) << "a spare that stays";
    for (const Disk* disk : d) EXPECT_NE(disk->role, Role::Single) << "a single drive that stays";
    expectLocksFree();
    EXPECT_TRUE(noLeaks());
}

void FaultSweep::deleteSparesOfNoArray() {
    for (const Disk* disk : d) {
        if (disk->role != Role::Spare || disk->arrayId == kAnyArray ||
            controller.findArray(disk->arrayId)) {
            continue;
        }
        EXPECT_THAT(lib.deleteSpare(at(*disk)), IsSuccess()) << "a spare of no array";
        rebuild();
    }
}

// What the firmware would make of the records at the next rescan is what it has now. A record that
// counts a spare which the controller does not have is a leftover, which the next change writes
// over; one that counts none where the controller has one is not.
void FaultSweep::expectRecordsAgree() const {
    for (const Disk* disk : d) {
        if (disk->role != Role::Spare) continue;
        EXPECT_NE(disk->metadata[kSpareFlag], 0) << disk->serial << ": a spare without its record";
        EXPECT_EQ(get(disk->metadata, le32(kArrayID)), disk->arrayId)
            << disk->serial << ": a spare's record";
    }
    for (const sim::Array* array : controller.arrays()) {
        const auto spares = std::ranges::count_if(
            d, [&](const Disk* disk) { return isSpareOf(*disk, array->id()); });
        for (const Member& member : array->members) {
            if (!member.disk || member.state != MemberState::InService) continue;
            EXPECT_EQ(get(member.disk->metadata, le32(kArrayID)), array->id())
                << member.disk->serial << ": a member's record";
            EXPECT_GE(member.disk->metadata[kSpareCount], spares)
                << member.disk->serial << ": the spares that a member's record counts";
        }
    }
}

TEST_P(FaultSweep, HoldsWhicheverRequestFails) {
    const Outcome clean = inCase([this] { return countRequests(); });
    ASSERT_TRUE(clean.passed) << "the clean run " << clean.how;
    ASSERT_GT(clean.number(), 0u);
    const std::string changes = clean.said.substr(clean.said.find(':') + 1);

    const std::pair<const char*, Reply> faults[] = {{"ioctl error", ioctlError(EIO)},
                                                    {"firmware status", firmwareStatus(kRefused)}};
    std::uint32_t injected = 0;
    const auto shares = static_cast<std::uint32_t>(GetParam().of);
    for (std::uint32_t nth = 1 + GetParam().share; nth <= clean.number(); nth += shares) {
        for (const auto& [kind, reply] : faults) {
            const Outcome outcome = inCase([&, reply = reply] {
                sweep(nth, reply);
                return std::string();
            });
            ++injected;
            EXPECT_TRUE(outcome.passed)
                << kind << " on request " << nth << " of " << clean.number() << ": " << outcome.how;
        }
    }
    // The aftermaths, at the changing requests of this share.
    const auto meant = kMeant.find(operation().name);
    const std::pair<const char*, Aftermath> aftermaths[] = {{"lost answer", Aftermath::Lost},
                                                            {"host dies", Aftermath::HostDies}};
    std::uint32_t changing = 0;
    for (std::uint32_t nth = 1; meant != kMeant.end() && nth <= changes.size(); ++nth) {
        if (changes[nth - 1] != '1') continue;
        if (changing++ % (shares * kLostStride) != static_cast<std::uint32_t>(GetParam().share)) {
            continue;
        }
        for (const auto& [kind, aftermath] : aftermaths) {
            // A look-up that throws must not leave the child to end as the parent would.
            const Outcome outcome = inCase([&, aftermath = aftermath] {
                try {
                    sweepAftermath(nth, aftermath, meant->second);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << error.what();
                }
                return std::string();
            });
            ++injected;
            EXPECT_TRUE(outcome.passed)
                << kind << " at request " << nth << " of " << clean.number() << ": " << outcome.how;
        }
    }
    RecordProperty("faults", static_cast<int>(injected));
    std::printf("%s: %u requests, %u faults injected\n", operation().name, clean.number(),
                injected);
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultSweep, ValuesIn(everyShare(&Operation::shares)), nameOf);

}  // namespace
}  // namespace sweep
