// Every operation that changes something, and the configuration build, each failed at every one of
// its requests in turn: once by the ioctl itself and once by the firmware's status.
//
// Each case runs in a forked child, so that it starts from the same hardware and tree as the clean
// run and a crash or a hang ends only that case. The child checks what a host relies on after a
// failure: the answer says so (unless the failure is one that the operation passes over), no
// drive outside the operation was written, the library's objects and heap are as they were, its
// locks are free, no host I/O stays blocked, and the tree can be built again: after a failed
// build, just as it was.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest-spi.h>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/Buffer.h"
#include "simulator/Sandbox.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/FlashImages.h"
#include "tests/velk/ChangeTest.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace sim;
using namespace std::chrono_literals;
using namespace testing;
using enum EnumRaidLevel;

constexpr unsigned kCaseSeconds = 60;

bool noLeaks() {
#ifdef __SANITIZE_ADDRESS__
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

/// What an operation may write: its own drives, enclosures and arrays. Arrays that it makes
/// count as its own.
struct Own {
    std::vector<const Device*> devices;
    std::vector<const sim::Array*> arrays;
};

class FaultSweep;

/// One row of the sweep.
struct Operation {
    const char* name;
    /// Describes the hardware beyond the common storage, and may change the tree; the sweep
    /// builds after it.
    void (*arrange)(FaultSweep&);
    Ret (*act)(FaultSweep&);
    Own (*own)(const FaultSweep&);
    /// Whether the failure of request `failed` of the log is one that the operation passes over,
    /// answering 0. The requests that follow it show what the operation made of it.
    bool (*passesOver)(const std::vector<Request>& log, std::size_t failed);
    /// Whether it replaces the tree, whose objects are then counted after a clean build.
    bool builds = false;
    /// Into how many tests its faults are divided, to run side by side.
    int shares = 1;
};

/// One test: an operation, and the faults of every `shares`-th request from `share` on.
struct Share {
    const Operation* operation;
    int share;
};

/// How a child's case ended, and what it sent back.
struct Outcome {
    bool passed = false;
    std::uint32_t requests = 0;
    std::string how;
};

/// Runs `work` in a forked child, which sends back one number and passes if no expectation of its
/// own failed.
Outcome inChild(const std::function<std::uint32_t()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {.how = "no pipe"};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {.how = "no fork"};
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(kCaseSeconds);
        // Its own results, apart from those the parent had before the fork.
        TestPartResultArray results;
        bool failed = false;
        std::uint32_t number = 0;
        {
            const ScopedFakeTestPartResultReporter reporter(
                ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            number = work();
        }
        for (int i = 0; i < results.size(); ++i) {
            const TestPartResult& result = results.GetTestPartResult(i);
            failed = failed || result.failed();
            std::printf("%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                        result.line_number(), result.message());
        }
        if (write(pipeEnds[1], &number, sizeof number) != sizeof number) _exit(2);
        std::fflush(nullptr);
        _exit(failed ? 1 : 0);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    if (read(pipeEnds[0], &outcome.requests, sizeof outcome.requests) != sizeof outcome.requests) {
        outcome.requests = 0;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status)) {
        outcome.how = WTERMSIG(status) == SIGALRM ? "hung" : "ended by a signal";
    } else if (!outcome.passed) {
        outcome.how = "failed an expectation or crashed";
    }
    return outcome;
}

/// Beside the mirror "Data" of d0 and d1 with its spare d2: the free drives d3 to d6, the global
/// spare d7, the single drive d8, and the stripe "Other" of d9 and d10, which no operation
/// touches. An SES-2 enclosure holds d0, d1 and d3.
class FaultSweep : public ChangeTest, public WithParamInterface<Share> {
public:
    using ChangeTest::controller;
    using ChangeTest::controllerAddr;
    using ChangeTest::Disks;
    using ChangeTest::lib;
    using ChangeTest::objectOf;
    using ChangeTest::rebuild;
    using ChangeTest::specOf;
    using ChangeTest::wipe;

    Addr at(const Device& device) const { return addrOf(device); }
    Addr at(const sim::Array& array) const { return addrOf(array); }
    Addr atSingle(const Disk& disk) const { return addrOfSingle(disk); }

    void allowFailingDrives() { adapter().setFeature(FeatureEnum::featDownDrive, 1); }

    /// The snapshot of the controller as it stands.
    Bytes snapshot() {
        rebuild();
        Buffer buffer(0x4000);
        EXPECT_THAT(lib.getControllerConfiguration(controllerAddr, buffer), IsSuccess());
        const ByteView view = buffer.view();
        return slice({view.begin(), view.end()}, 0, view.le32(16));
    }
    Ret restore() {
        return lib.setControllerConfiguration(controllerAddr, EnumConfigurationSource::Snapshot,
                                              Buffer(ByteView(saved)));
    }

    Ret upgrade(const Addr& addr) {
        Ret ret;
        diagnosticsOf(0,
                      [&] { ret = lib.upgradeControllerFirmware(addr, imagePath.c_str(), false); });
        return ret;
    }

    Ret poll() {
        char* text = nullptr;
        const Ret ret = lib.getEvents(controllerAddr, 0, &text);
        lib.freeBuffer(text);
        return ret;
    }

    /// Keeps the document in `built`.
    Ret build() {
        char* text = nullptr;
        const Ret ret = lib.getSystemConfig(&text);
        built = text ? text : "";
        lib.freeBuffer(text);
        EXPECT_NO_THROW(Element::parse(built)) << "the document can be read back";
        return ret;
    }

    Disks d = controller.addDisks(11);
    sim::Array& mirror = controller.addArray(Level::Raid1, {d[0], d[1]}, {.name = "Data"});
    sim::Array& other = controller.addArray(Level::Raid0, {d[9], d[10]}, {.name = "Other"});
    SesEnclosure& shelf = controller.addSes({d[0], d[1], d[3]});
    Device* safte = nullptr;
    Bytes saved;
    ImageFolder folder;
    std::string imagePath;
    std::string built;
    /// The document of a clean build, for an operation that builds.
    std::string cleanDocument;

protected:
    FaultSweep() {
        controller.makeSpare(*d[2], &mirror);
        controller.makeSpare(*d[7]);
        controller.makeSingle(*d[8]);
        shelf.product = "618KQT";
    }

    const Operation& operation() const { return *GetParam().operation; }

    void SetUp() override {
        operation().arrange(*this);
        rebuild();
        if (operation().builds) {
            build();
            cleanDocument = built;
            controller.clearLog();
        }
    }

    /// The request count of a clean run, which must succeed.
    std::uint32_t countRequests();
    /// Fails the n-th request with `reply`, and checks what the operation leaves behind.
    void sweep(std::uint32_t nth, const Reply& reply);

private:
    /// What a disk holds: its reserved sector and the sectors written.
    using Contents = std::map<const Disk*, std::pair<Bytes, std::map<std::uint64_t, Bytes>>>;

    void expectNoStrayWrite(const Contents& before,
                            const std::set<const sim::Array*>& arraysBefore) const;
    void expectLocksFree();
    /// The disks and arrays whose host I/O is blocked, and their names.
    using Blocks = std::map<const void*, std::string>;
    Blocks blocked() const;
    /// Polls until every task, also one that a poll starts, has had its time.
    void expectNoBlockLeft(const Blocks& before, const Request& failed);
};

std::uint32_t FaultSweep::countRequests() {
    const Ret ret = operation().act(*this);
    EXPECT_THAT(ret, IsSuccess()) << "without a fault";
    EXPECT_TRUE(noLeaks()) << "without a fault";
    return static_cast<std::uint32_t>(controller.log.size());
}

void FaultSweep::sweep(std::uint32_t nth, const Reply& reply) {
    Contents before;
    for (const auto& device : controller.devices()) {
        if (const auto* disk = dynamic_cast<const Disk*>(device.get())) {
            before.emplace(disk, std::pair(disk->metadata, disk->sectors));
        }
    }
    const std::vector<sim::Array*> arrays = controller.arrays();
    const std::set<const sim::Array*> arraysBefore(arrays.begin(), arrays.end());
    const Blocks blockedBefore = blocked();
    const std::uint32_t objects = globalRaidObjectCounter;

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
    expectNoStrayWrite(before, arraysBefore);
    if (operation().builds) {
        controller.clearFaults();
        build();
        // A drive whose serial number could not be read is not asked again while the process
        // lives, so that each build does not wait for it anew.
        if (failed.op != Op::Vpd) {
            EXPECT_EQ(built, cleanDocument) << "the next build is not as it was";
        }
    }
    EXPECT_EQ(globalRaidObjectCounter, objects) << "objects of the library";
    expectLocksFree();
    expectNoBlockLeft(blockedBefore, failed);
    // Whatever the failure left half done, the tree can be built from it.
    if (!operation().builds) build();
    EXPECT_TRUE(noLeaks());
}

void FaultSweep::expectNoStrayWrite(const Contents& before,
                                    const std::set<const sim::Array*>& arraysBefore) const {
    const Own own = operation().own(*this);
    const auto owns = [](const auto& list, const auto* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (const Request& request : controller.writes()) {
        if (request.device) {
            EXPECT_TRUE(owns(own.devices, request.device)) << "a stray write: " << request;
        } else if (request.array && arraysBefore.contains(request.array)) {
            EXPECT_TRUE(owns(own.arrays, request.array)) << "a stray write: " << request;
        }
    }
    for (const auto& [disk, was] : before) {
        if (owns(own.devices, disk)) continue;
        EXPECT_TRUE(disk->metadata == was.first && disk->sectors == was.second)
            << "disk " << disk->channel << ":" << disk->id << " was written";
    }
}

FaultSweep::Blocks FaultSweep::blocked() const {
    Blocks found;
    for (const auto& device : controller.devices()) {
        const auto* disk = dynamic_cast<const Disk*>(device.get());
        if (disk && disk->blocked) found.emplace(disk, "disk " + PrintToString(disk->path()));
    }
    for (const sim::Array* array : controller.arrays()) {
        if (array->blocked) found.emplace(array, "array " + PrintToString(array->path()));
    }
    return found;
}

// The host's I/O stays blocked while an initialisation runs, and the poll that sees it end lifts
// the block. A failed unblock request is answered as such, and leaves its block.
void FaultSweep::expectNoBlockLeft(const Blocks& before, const Request& failed) {
    const void* kept =
        failed.op == Op::Unblock
            ? (failed.device ? static_cast<const void*>(failed.device) : failed.array)
            : nullptr;
    controller.clearFaults();
    for (int round = 0; round < 2; ++round) {
        sandbox::advanceClock(controller.taskDuration);
        poll();
    }
    for (const auto& [object, name] : blocked()) {
        if (before.contains(object) || object == kept) continue;
        ADD_FAILURE() << "host I/O is left blocked on " << name;
    }
}

void FaultSweep::expectLocksFree() {
    EXPECT_EQ(sandbox::semaphoreValue(), 1) << "the semaphore is free";
    // A lock of this process that was left held would stop another thread.
    auto other = std::async(std::launch::async, [this] {
        unsigned long count = 0;
        return lib.getControllerCount(count);
    });
    if (other.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "another thread cannot get in";
        std::fflush(nullptr);
        _exit(1);
    }
}

// What the rows share.

using Log = std::vector<Request>;

bool is(const Request& request, std::initializer_list<Op> ops) {
    return std::find(ops.begin(), ops.end(), request.op) != ops.end();
}
bool nothing(const Log&, std::size_t) { return false; }
bool everything(const Log&, std::size_t) { return true; }
/// A task's progress without its priority, which comes from the array's record.
bool arrayRecord(const Log& log, std::size_t failed) {
    return is(log[failed], {Op::ArrayMetadata});
}
/// A rename goes on without the task's progress, and skips a drive whose record it cannot read.
bool progressOrRecords(const Log& log, std::size_t failed) {
    return is(log[failed], {Op::TaskPage, Op::ArrayMetadata, Op::ReadMetadata});
}
/// A deletion wipes the members as it can, leaves alone one whose record it cannot read, and
/// deletes all the same.
bool progressRecordOrWipes(const Log& log, std::size_t failed) {
    return is(log[failed], {Op::ArrayMetadata, Op::ReadMetadata, Op::WriteMetadata, Op::Write});
}
/// A poll reports a failed event request; what the reactions and the housekeeping meet is passed
/// over.
bool allButEvents(const Log& log, std::size_t failed) { return !is(log[failed], {Op::Events}); }
/// The port's page is read once more before the time is written, and the phys do not matter.
bool pageReadAgainOrPhys(const Log& log, std::size_t failed) {
    const Request& read = log[failed];
    if (read.op != Op::ModeSense) return false;
    constexpr std::uint8_t kChangeable = 0x40, kPhySubpage = 1;
    const auto again = [&](const Request& later) {
        return later.op == Op::ModeSense && later.cdb == read.cdb && later.path == read.path;
    };
    return read.cdb[3] == kPhySubpage ||
           (!(read.cdb[2] & kChangeable) &&
            std::any_of(log.begin() + static_cast<std::ptrdiff_t>(failed) + 1, log.end(), again));
}
/// Without the controller's compatibility flags, the image is held against all its PCI IDs.
bool compatibilityFlags(const Log& log, std::size_t failed) {
    constexpr std::uint32_t kFlagsSegment = 0x80000140;
    return log[failed].op == Op::ReadSegment && get(log[failed].data, le32(24)) == kFlagsSegment;
}
/// The status that an enclosure reports before the file is read is not looked at.
bool firstStatus(const Log&, std::size_t failed) { return failed == 0; }
/// The lights are cleared before a drive is identified, whatever comes of it.
bool clearingLights(const Log& log, std::size_t failed) {
    return log[failed].op == Op::WriteBuffer &&
           std::any_of(log.begin() + static_cast<std::ptrdiff_t>(failed) + 1, log.end(),
                       [](const Request& later) { return later.op == Op::WriteBuffer; });
}
void asItIs(FaultSweep&) {}
void onSata(FaultSweep& s) { s.controller.interface = Interface::Sata; }

Ret dedicateFirstFreeDrive(FaultSweep& s) {
    return s.lib.createDedicatedSpare(s.at(*s.d[3]), {s.at(s.mirror)});
}

Own mirrorAndMembers(const FaultSweep& s) { return {{s.d[0], s.d[1]}, {&s.mirror}}; }
Own mirrorMembersAndSpare(const FaultSweep& s) { return {{s.d[0], s.d[1], s.d[2]}, {&s.mirror}}; }
Own freeDrives(const FaultSweep& s) { return {{s.d[3], s.d[4], s.d[5], s.d[6]}, {}}; }
Own pairOfFreeDrives(const FaultSweep& s) { return {{s.d[3], s.d[4]}, {}}; }
Own firstFreeDrive(const FaultSweep& s) { return {{s.d[3]}, {}}; }
Own mirrorMembersAndFirstFreeDrive(const FaultSweep& s) {
    return {{s.d[0], s.d[1], s.d[3]}, {&s.mirror}};
}
Own shelfOnly(const FaultSweep& s) { return {{&s.shelf}, {}}; }
Own noDevice(const FaultSweep&) { return {}; }

Ret create(FaultSweep& s, EnumRaidLevel level, const FaultSweep::Disks& members) {
    LogicalDriveSpec spec = FaultSweep::specOf(level, members);
    spec.setInitMethod(EnumInitMethod::Normal);
    spec.setPriority(EnumPriorityLevel::High);
    return s.lib.createLogicalDrive(s.controllerAddr, spec);
}

const Operation kOperations[] = {
    // A build answers 0 whatever it met: what it could not read is left out of the tree.
    {"Build", asItIs, [](FaultSweep& s) { return s.build(); }, noDevice, everything, true, 4},
    {"BuildSata", onSata, [](FaultSweep& s) { return s.build(); }, noDevice, everything, true, 2},
    {"BuildScsi",
     [](FaultSweep& s) {
         s.controller.interface = Interface::Scsi;
         s.controller.addSafte({s.d[4], s.d[5]});
     },
     [](FaultSweep& s) { return s.build(); }, noDevice, everything, true, 2},

    {"CreateRaid0", asItIs,
     [](FaultSweep& s) {
         return create(s, Raid0, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, nothing},
    {"CreateRaid1", asItIs,
     [](FaultSweep& s) {
         return create(s, Raid1, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, nothing},
    // Where a disk's logical path differs from its physical one.
    {"CreateRaid1OnSata", onSata,
     [](FaultSweep& s) {
         return create(s, Raid1, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, nothing},
    {"CreateRaid10", asItIs,
     [](FaultSweep& s) {
         return create(s, Raid10, {s.d[3], s.d[4], s.d[5], s.d[6]});
     },
     freeDrives, nothing},
    {"CreateSingle", asItIs, [](FaultSweep& s) { return create(s, SimpleVolume, {s.d[3]}); },
     firstFreeDrive, nothing},

    {"DeleteArray", asItIs, [](FaultSweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); },
     mirrorAndMembers, progressRecordOrWipes},
    {"DeleteArrayWithTask",
     [](FaultSweep& s) { s.controller.startTask(s.mirror, TaskKind::Verify); },
     [](FaultSweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); }, mirrorAndMembers,
     progressRecordOrWipes},
    {"DeleteSingle", asItIs,
     [](FaultSweep& s) { return s.lib.deleteLogicalDrive(s.atSingle(*s.d[8])); },
     [](const FaultSweep& s) {
         return Own{{s.d[8]}, {}};
     },
     progressRecordOrWipes},

    {"Rename", asItIs,
     [](FaultSweep& s) { return s.lib.setLogicalDriveName(s.at(s.mirror), "Renamed"); },
     mirrorMembersAndSpare, progressOrRecords},

    {"Initialise", asItIs,
     [](FaultSweep& s) {
         return s.lib.initializeLogicalDrive(s.at(s.mirror), EnumInitMethod::Normal,
                                             EnumPriorityLevel::Low);
     },
     mirrorAndMembers, nothing},
    {"Synchronise", asItIs,
     [](FaultSweep& s) { return s.lib.synchronizeLogicalDrive(s.at(s.mirror), true); },
     mirrorAndMembers, nothing},
    {"TaskPriority", [](FaultSweep& s) { s.controller.startTask(s.mirror, TaskKind::Verify); },
     [](FaultSweep& s) {
         return s.lib.setTaskPriority(s.at(s.mirror), 0, EnumPriorityLevel::High);
     },
     mirrorAndMembers, nothing},
    {"AbortTask",
     [](FaultSweep& s) {
         s.controller.abortDelay = 2s;
         s.controller.startTask(s.mirror, TaskKind::Verify);
     },
     [](FaultSweep& s) { return s.lib.abortTask(s.at(s.mirror), 0); }, mirrorAndMembers,
     arrayRecord},

    {"CreateGlobalSpare", asItIs,
     [](FaultSweep& s) { return s.lib.createGlobalSpare(s.at(*s.d[3])); }, firstFreeDrive, nothing},
    {"DeleteGlobalSpare", asItIs, [](FaultSweep& s) { return s.lib.deleteSpare(s.at(*s.d[7])); },
     [](const FaultSweep& s) {
         return Own{{s.d[7]}, {}};
     },
     nothing},
    {"CreateDedicatedSpare", asItIs, dedicateFirstFreeDrive, mirrorMembersAndFirstFreeDrive,
     nothing},
    {"DeleteDedicatedSpare", asItIs, [](FaultSweep& s) { return s.lib.deleteSpare(s.at(*s.d[2])); },
     mirrorMembersAndSpare, nothing},
    {"CreateDedicatedSpareOnSata", onSata, dedicateFirstFreeDrive, mirrorMembersAndFirstFreeDrive,
     nothing},
    {"DeleteDedicatedSpareOnSata", onSata,
     [](FaultSweep& s) { return s.lib.deleteSpare(s.at(*s.d[2])); }, mirrorMembersAndSpare,
     nothing},
    {"ActivateSpare", [](FaultSweep& s) { s.controller.pull(*s.d[1]); },
     [](FaultSweep& s) { return s.objectOf(*s.d[2]).activateHotSpare(&s.objectOf(s.mirror)); },
     mirrorMembersAndSpare, nothing},

    {"Rescan", asItIs, [](FaultSweep& s) { return s.lib.syncRescan(s.controllerAddr); }, noDevice,
     nothing},

    {"FailDrive", asItIs,
     [](FaultSweep& s) {
         s.allowFailingDrives();
         return s.lib.downHardDrive(s.at(*s.d[1]), true);
     },
     mirrorAndMembers, nothing},
    {"RebuildDrive", [](FaultSweep& s) { s.controller.failDisk(*s.d[1]); },
     [](FaultSweep& s) {
         return s.lib.setDeviceState(s.at(*s.d[1]), EnumPhysicalDeviceState::Rebuilding);
     },
     mirrorAndMembers, nothing},
    {"Reactivate", [](FaultSweep& s) { s.controller.failDisk(*s.d[0]); },
     [](FaultSweep& s) {
         return s.lib.setLogicalDriveState(s.at(s.mirror), EnumLogicalDeviceState::Optimal);
     },
     mirrorAndMembers, nothing},

    {"ArrayCache", asItIs,
     [](FaultSweep& s) {
         return s.lib.setLogicalDriveCache(s.at(s.mirror), EnumLogicalDriveCacheMode::Off,
                                           EnumLogicalDriveCacheMode::On);
     },
     mirrorAndMembers, nothing},
    {"DriveCache", asItIs,
     [](FaultSweep& s) {
         return s.lib.setPhysicalDriveCache(s.at(*s.d[3]), EnumHardDriveCacheMode::Enabled);
     },
     firstFreeDrive, nothing},
    {"NexusLossTime", asItIs,
     [](FaultSweep& s) { return s.lib.setITNexusLossTime(s.at(*s.d[3]), 500); }, firstFreeDrive,
     pageReadAgainOrPhys},
    {"NexusLossTimeOfAll",
     [](FaultSweep& s) {
         for (Disk* disk : s.d) disk->nexusLossTimeChangeable = disk == s.d[3] || disk == s.d[4];
     },
     [](FaultSweep& s) { return s.lib.setITNexusLossTime(s.controllerAddr, 500); },
     [](const FaultSweep& s) {
         return Own{{s.d[3], s.d[4]}, {}};
     },
     pageReadAgainOrPhys},
    {"Bootable", asItIs,
     [](FaultSweep& s) { return s.lib.setLogicalDriveBootable(s.at(s.mirror), true); },
     mirrorAndMembers, nothing},

    // A dedicated spare's record cannot be restored: it is left out.
    {"RestoreArrays",
     [](FaultSweep& s) {
         s.rebuild();
         ASSERT_THAT(s.lib.deleteSpare(s.at(*s.d[2])), IsSuccess());
         s.saved = s.snapshot();
         s.wipe();
     },
     [](FaultSweep& s) { return s.restore(); },
     [](const FaultSweep& s) {
         Own own;
         for (const Disk* disk : s.d) own.devices.push_back(disk);
         return own;
     },
     nothing},
    {"RestoreDrives",
     [](FaultSweep& s) {
         onSata(s);
         s.saved = s.snapshot();
     },
     [](FaultSweep& s) { return s.restore(); },
     [](const FaultSweep& s) {
         Own own;
         for (const Disk* disk : s.d) own.devices.push_back(disk);
         return own;
     },
     nothing},

    {"IdentifyDrive", asItIs,
     [](FaultSweep& s) { return s.lib.identifyDevice(s.at(*s.d[3]), EnumIdentifyOption::On); },
     shelfOnly, nothing},
    {"IdentifyEnclosure", asItIs,
     [](FaultSweep& s) { return s.lib.identifyDevice(s.at(s.shelf), EnumIdentifyOption::On); },
     shelfOnly, nothing},
    // An array or a controller lights its drives as it can, and answers 0 while one of them lit:
    // a single failed request darkens no more than one drive of the mirror.
    {"IdentifyArray", asItIs,
     [](FaultSweep& s) { return s.lib.identifyDevice(s.at(s.mirror), EnumIdentifyOption::On); },
     shelfOnly, everything},
    {"IdentifyController", asItIs,
     [](FaultSweep& s) { return s.lib.identifyDevice(s.controllerAddr, EnumIdentifyOption::On); },
     shelfOnly, everything},
    {"IdentifyInSafte",
     [](FaultSweep& s) {
         s.controller.interface = Interface::Scsi;
         s.safte = &s.controller.addSafte({s.d[4], s.d[5]}, {.product = "Rookery S6 Extra"});
     },
     [](FaultSweep& s) { return s.lib.identifyDevice(s.at(*s.d[4]), EnumIdentifyOption::On); },
     [](const FaultSweep& s) {
         return Own{{s.safte}, {}};
     },
     clearingLights},
    {"Alarm",
     [](FaultSweep& s) {
         s.shelf.groups.push_back({SesEnclosure::kAlarm, {{}, {}}});
     },
     [](FaultSweep& s) { return s.lib.setAlarmState(s.at(s.shelf), EnumAlarmState{2}); }, shelfOnly,
     nothing},

    {"UpgradeController",
     [](FaultSweep& s) {
         s.controller.flash = {.firmware = patternBytes(0x40000, 99)};
         const UserFlashImage image{0x1F7A, 0x0400, 0x1F7A, 0x0100, patternBytes(70000)};
         s.imagePath = s.folder.write("velk.ufi", image.bytes());
     },
     [](FaultSweep& s) { return s.upgrade(s.controllerAddr); }, noDevice, compatibilityFlags},
    {"UpgradeEnclosure",
     [](FaultSweep& s) {
         sandbox::skipSleeps();
         s.imagePath = s.folder.write("firmware", patternBytes(513));
     },
     [](FaultSweep& s) { return s.upgrade(s.at(s.shelf)); }, shelfOnly, firstStatus},
    {"UpgradeEnclosureImages",
     [](FaultSweep& s) {
         sandbox::skipSleeps();
         s.shelf.product = "Kolbrix K70";
         const TargetFlashImage file{"NORV",
                                     "Kolb",
                                     "0200",
                                     "0100",
                                     {{0x1010, patternBytes(256, 1)},
                                      {0x1011, patternBytes(300, 2)},
                                      {0x1012, patternBytes(10, 3)}}};
         s.imagePath = s.folder.write("firmware", file.bytes());
     },
     [](FaultSweep& s) { return s.upgrade(s.at(s.shelf)); }, shelfOnly, firstStatus},

    {"PollReactions",
     [](FaultSweep& s) {
         for (const std::uint8_t code : {0x51, 0x52}) {
             s.controller.queueEvent({.path = s.mirror.path(), .category = 6, .code = code});
         }
     },
     [](FaultSweep& s) { return s.poll(); },
     [](const FaultSweep& s) {
         return Own{{s.d[0], s.d[1], &s.shelf}, {&s.mirror}};
     },
     allButEvents},
    // When its own spare cannot be put to work, the global one can.
    {"PollActivatesSpare", [](FaultSweep& s) { s.controller.pull(*s.d[1]); },
     [](FaultSweep& s) { return s.poll(); },
     [](const FaultSweep& s) {
         return Own{{s.d[0], s.d[1], s.d[2], s.d[7], &s.shelf}, {&s.mirror}};
     },
     allButEvents},
    {"PollOnScsi",
     [](FaultSweep& s) {
         s.controller.interface = Interface::Scsi;
         s.safte = &s.controller.addSafte({s.d[0], s.d[1]}, {.product = "Rookery S6 Extra"});
         s.controller.queueEvent({.path = s.mirror.path(), .category = 6, .code = 0x52});
     },
     [](FaultSweep& s) { return s.poll(); },
     [](const FaultSweep& s) {
         return Own{{s.d[0], s.d[1], s.safte, &s.shelf}, {&s.mirror}};
     },
     allButEvents},
};

TEST_P(FaultSweep, HoldsWhicheverRequestFails) {
    const Outcome clean = inChild([this] { return countRequests(); });
    ASSERT_TRUE(clean.passed) << "the clean run " << clean.how;
    ASSERT_GT(clean.requests, 0u);

    const std::pair<const char*, Reply> faults[] = {{"ioctl error", ioctlError(EIO)},
                                                    {"firmware status", firmwareStatus(kRefused)}};
    std::uint32_t injected = 0;
    const auto shares = static_cast<std::uint32_t>(operation().shares);
    for (std::uint32_t nth = 1 + GetParam().share; nth <= clean.requests; nth += shares) {
        for (const auto& [kind, reply] : faults) {
            const Outcome outcome = inChild([&, reply = reply] {
                sweep(nth, reply);
                return 0u;
            });
            ++injected;
            EXPECT_TRUE(outcome.passed)
                << kind << " on request " << nth << " of " << clean.requests << ": " << outcome.how;
        }
    }
    RecordProperty("faults", static_cast<int>(injected));
    std::printf("%s: %u requests, %u faults injected\n", operation().name, clean.requests,
                injected);
}

std::vector<Share> everyShare() {
    std::vector<Share> shares;
    for (const Operation& operation : kOperations) {
        for (int share = 0; share < operation.shares; ++share)
            shares.push_back({&operation, share});
    }
    return shares;
}

std::string nameOf(const TestParamInfo<Share>& info) {
    const Operation& operation = *info.param.operation;
    if (operation.shares == 1) return operation.name;
    return std::string(operation.name) + "_" + std::to_string(info.param.share + 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultSweep, ValuesIn(everyShare()), nameOf);

}  // namespace
