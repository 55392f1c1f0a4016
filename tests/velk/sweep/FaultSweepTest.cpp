// Every operation that changes something, and the configuration build, each failed at every one of
// its requests in turn: once by the ioctl itself and once by the firmware's status.
//
// Each case runs in a forked child, so that it starts from the same hardware and tree as the clean
// run and a crash or a hang ends only that case. The child checks what a host relies on after a
// failure: the answer says so (unless the failure is one that the operation passes over), no
// drive outside the operation was written, the library's objects and heap are as they were, its
// locks are free, no host I/O stays blocked, and the tree can be built again: after a failed
// build, just as it was.

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "RaidModel/Interface/RaidObject.h"
#include "simulator/Sandbox.h"
#include "tests/velk/sweep/Sweep.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;
using namespace testing;
using enum EnumRaidLevel;

/// What an operation may write: its own drives, enclosures and arrays. Arrays that it makes
/// count as its own.
struct Own {
    std::vector<const Device*> devices;
    std::vector<const sim::Array*> arrays;
};

/// One row of the sweep.
struct Operation {
    const char* name;
    /// Describes the hardware beyond the common storage, and may change the tree; the sweep
    /// builds after it.
    void (*arrange)(Sweep&);
    Ret (*act)(Sweep&);
    Own (*own)(const Sweep&);
    /// Whether the failure of request `failed` of the log is one that the operation passes over,
    /// answering 0. The requests that follow it show what the operation made of it.
    bool (*passesOver)(const std::vector<Request>& log, std::size_t failed);
    /// Whether request `failed` comes before what the operation makes is defined. A failure there
    /// leaves every drive as it was, also its own.
    bool (*undefined)(const std::vector<Request>& log, std::size_t failed) = nullptr;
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

class FaultSweep : public Sweep, public WithParamInterface<Share> {
public:
    /// The document of a clean build, for an operation that builds.
    std::string cleanDocument;

protected:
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
    void expectNoStrayWrite(const Contents& before,
                            const std::set<const sim::Array*>& arraysBefore) const;
};

std::uint32_t FaultSweep::countRequests() {
    const Ret ret = operation().act(*this);
    EXPECT_THAT(ret, IsSuccess()) << "without a fault";
    EXPECT_TRUE(noLeaks()) << "without a fault";
    return static_cast<std::uint32_t>(controller.log.size());
}

void FaultSweep::sweep(std::uint32_t nth, const Reply& reply) {
    const Contents before = contents();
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
    if (operation().undefined && operation().undefined(controller.log, nth - 1)) {
        for (const auto& [disk, was] : before) {
            EXPECT_TRUE(disk->metadata == was.first && disk->sectors == was.second)
                << "disk " << disk->channel << ":" << disk->id
                << " is not as it was before the definition";
        }
    }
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
    // A failed unblock request is answered as such, and leaves its block.
    const void* kept =
        failed.op == Op::Unblock
            ? (failed.device ? static_cast<const void*>(failed.device) : failed.array)
            : nullptr;
    expectNoBlockLeft(blockedBefore, kept);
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
/// Whether request `failed` is the first `definition` or comes before it, so that the controller
/// has not taken what the operation wrote.
bool before(Op definition, const Log& log, std::size_t failed) {
    const auto end = log.begin() + static_cast<std::ptrdiff_t>(failed);
    return std::none_of(log.begin(), end, [&](const Request& r) { return r.op == definition; });
}
bool arrayUndefined(const Log& log, std::size_t failed) {
    return before(Op::DefineLogicalDevice, log, failed);
}
bool singleUnconfigured(const Log& log, std::size_t failed) {
    return before(Op::ConfigureSingle, log, failed);
}
bool spareUncreated(const Log& log, std::size_t failed) {
    return before(Op::CreateSpare, log, failed);
}
void asItIs(Sweep&) {}
void onSata(Sweep& s) { s.controller.interface = Interface::Sata; }

Own mirrorAndMembers(const Sweep& s) { return {{s.d[0], s.d[1]}, {&s.mirror}}; }
Own mirrorMembersAndSpare(const Sweep& s) { return {{s.d[0], s.d[1], s.d[2]}, {&s.mirror}}; }
Own freeDrives(const Sweep& s) { return {{s.d[3], s.d[4], s.d[5], s.d[6]}, {}}; }
Own pairOfFreeDrives(const Sweep& s) { return {{s.d[3], s.d[4]}, {}}; }
Own firstFreeDrive(const Sweep& s) { return {{s.d[3]}, {}}; }
Own mirrorMembersAndFirstFreeDrive(const Sweep& s) {
    return {{s.d[0], s.d[1], s.d[3]}, {&s.mirror}};
}
Own shelfOnly(const Sweep& s) { return {{&s.shelf}, {}}; }
Own noDevice(const Sweep&) { return {}; }

const Operation kOperations[] = {
    // A build answers 0 whatever it met: what it could not read is left out of the tree.
    {"Build", asItIs, [](Sweep& s) { return s.build(); }, noDevice, everything, nullptr, true, 4},
    {"BuildSata", onSata, [](Sweep& s) { return s.build(); }, noDevice, everything, nullptr, true,
     2},
    {"BuildScsi",
     [](Sweep& s) {
         s.controller.interface = Interface::Scsi;
         s.controller.addSafte({s.d[4], s.d[5]});
     },
     [](Sweep& s) { return s.build(); }, noDevice, everything, nullptr, true, 2},

    {"CreateRaid0", asItIs,
     [](Sweep& s) {
         return create(s, Raid0, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, nothing, arrayUndefined},
    {"CreateRaid1", asItIs,
     [](Sweep& s) {
         return create(s, Raid1, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, nothing, arrayUndefined},
    // Where a disk's logical path differs from its physical one.
    {"CreateRaid1OnSata", onSata,
     [](Sweep& s) {
         return create(s, Raid1, {s.d[3], s.d[4]});
     },
     pairOfFreeDrives, nothing, arrayUndefined},
    {"CreateRaid10", asItIs,
     [](Sweep& s) {
         return create(s, Raid10, {s.d[3], s.d[4], s.d[5], s.d[6]});
     },
     freeDrives, nothing, arrayUndefined},
    {"CreateSingle", asItIs, [](Sweep& s) { return create(s, SimpleVolume, {s.d[3]}); },
     firstFreeDrive, nothing, singleUnconfigured},

    {"DeleteArray", asItIs, [](Sweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); },
     mirrorAndMembers, progressRecordOrWipes},
    {"DeleteArrayWithTask", [](Sweep& s) { s.controller.startTask(s.mirror, TaskKind::Verify); },
     [](Sweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); }, mirrorAndMembers,
     progressRecordOrWipes},
    {"DeleteSingle", asItIs, [](Sweep& s) { return s.lib.deleteLogicalDrive(s.atSingle(*s.d[8])); },
     [](const Sweep& s) {
         return Own{{s.d[8]}, {}};
     },
     progressRecordOrWipes},

    {"Rename", asItIs,
     [](Sweep& s) { return s.lib.setLogicalDriveName(s.at(s.mirror), "Renamed"); },
     mirrorMembersAndSpare, progressOrRecords},

    {"Initialise", asItIs,
     [](Sweep& s) {
         return s.lib.initializeLogicalDrive(s.at(s.mirror), EnumInitMethod::Normal,
                                             EnumPriorityLevel::Low);
     },
     mirrorAndMembers, nothing},
    {"Synchronise", asItIs,
     [](Sweep& s) { return s.lib.synchronizeLogicalDrive(s.at(s.mirror), true); }, mirrorAndMembers,
     nothing},
    {"TaskPriority", [](Sweep& s) { s.controller.startTask(s.mirror, TaskKind::Verify); },
     [](Sweep& s) { return s.lib.setTaskPriority(s.at(s.mirror), 0, EnumPriorityLevel::High); },
     mirrorAndMembers, nothing},
    {"AbortTask",
     [](Sweep& s) {
         s.controller.abortDelay = 2s;
         s.controller.startTask(s.mirror, TaskKind::Verify);
     },
     [](Sweep& s) { return s.lib.abortTask(s.at(s.mirror), 0); }, mirrorAndMembers, arrayRecord},

    {"CreateGlobalSpare", asItIs, [](Sweep& s) { return s.lib.createGlobalSpare(s.at(*s.d[3])); },
     firstFreeDrive, nothing, spareUncreated},
    {"DeleteGlobalSpare", asItIs, [](Sweep& s) { return s.lib.deleteSpare(s.at(*s.d[7])); },
     [](const Sweep& s) {
         return Own{{s.d[7]}, {}};
     },
     nothing},
    {"CreateDedicatedSpare", emptyTheMirrorsSpareSlot, dedicateFirstFreeDrive,
     mirrorMembersAndFirstFreeDrive, nothing, spareUncreated},
    {"DeleteDedicatedSpare", asItIs, [](Sweep& s) { return s.lib.deleteSpare(s.at(*s.d[2])); },
     mirrorMembersAndSpare, nothing},
    {"CreateDedicatedSpareOnSata",
     [](Sweep& s) {
         onSata(s);
         emptyTheMirrorsSpareSlot(s);
     },
     dedicateFirstFreeDrive, mirrorMembersAndFirstFreeDrive, nothing, spareUncreated},
    {"DeleteDedicatedSpareOnSata", onSata,
     [](Sweep& s) { return s.lib.deleteSpare(s.at(*s.d[2])); }, mirrorMembersAndSpare, nothing},
    {"ActivateSpare", [](Sweep& s) { s.controller.pull(*s.d[1]); },
     [](Sweep& s) { return s.objectOf(*s.d[2]).activateHotSpare(&s.objectOf(s.mirror)); },
     mirrorMembersAndSpare, nothing},

    {"Rescan", asItIs, [](Sweep& s) { return s.lib.syncRescan(s.controllerAddr); }, noDevice,
     nothing},

    {"FailDrive", asItIs,
     [](Sweep& s) {
         s.allowFailingDrives();
         return s.lib.downHardDrive(s.at(*s.d[1]), true);
     },
     mirrorAndMembers, nothing},
    {"RebuildDrive", [](Sweep& s) { s.controller.failDisk(*s.d[1]); },
     [](Sweep& s) {
         return s.lib.setDeviceState(s.at(*s.d[1]), EnumPhysicalDeviceState::Rebuilding);
     },
     mirrorAndMembers, nothing},
    {"Reactivate", [](Sweep& s) { s.controller.failDisk(*s.d[0]); },
     [](Sweep& s) {
         return s.lib.setLogicalDriveState(s.at(s.mirror), EnumLogicalDeviceState::Optimal);
     },
     mirrorAndMembers, nothing},

    {"ArrayCache", asItIs,
     [](Sweep& s) {
         return s.lib.setLogicalDriveCache(s.at(s.mirror), EnumLogicalDriveCacheMode::Off,
                                           EnumLogicalDriveCacheMode::On);
     },
     mirrorAndMembers, nothing},
    {"DriveCache", asItIs,
     [](Sweep& s) {
         return s.lib.setPhysicalDriveCache(s.at(*s.d[3]), EnumHardDriveCacheMode::Enabled);
     },
     firstFreeDrive, nothing},
    {"NexusLossTime", asItIs, [](Sweep& s) { return s.lib.setITNexusLossTime(s.at(*s.d[3]), 500); },
     firstFreeDrive, pageReadAgainOrPhys},
    {"NexusLossTimeOfAll",
     [](Sweep& s) {
         for (Disk* disk : s.d) disk->nexusLossTimeChangeable = disk == s.d[3] || disk == s.d[4];
     },
     [](Sweep& s) { return s.lib.setITNexusLossTime(s.controllerAddr, 500); },
     [](const Sweep& s) {
         return Own{{s.d[3], s.d[4]}, {}};
     },
     pageReadAgainOrPhys},
    {"Bootable", asItIs,
     [](Sweep& s) { return s.lib.setLogicalDriveBootable(s.at(s.mirror), true); }, mirrorAndMembers,
     nothing},

    // A dedicated spare's record cannot be restored: it is left out.
    {"RestoreArrays",
     [](Sweep& s) {
         s.rebuild();
         ASSERT_THAT(s.lib.deleteSpare(s.at(*s.d[2])), IsSuccess());
         s.saved = s.snapshot();
         s.wipe();
     },
     [](Sweep& s) { return s.restore(); },
     [](const Sweep& s) {
         Own own;
         for (const Disk* disk : s.d) own.devices.push_back(disk);
         return own;
     },
     nothing},
    {"RestoreDrives",
     [](Sweep& s) {
         onSata(s);
         s.saved = s.snapshot();
     },
     [](Sweep& s) { return s.restore(); },
     [](const Sweep& s) {
         Own own;
         for (const Disk* disk : s.d) own.devices.push_back(disk);
         return own;
     },
     nothing},

    {"IdentifyDrive", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.at(*s.d[3]), EnumIdentifyOption::On); },
     shelfOnly, nothing},
    {"IdentifyEnclosure", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.at(s.shelf), EnumIdentifyOption::On); },
     shelfOnly, nothing},
    // An array or a controller lights its drives as it can, and answers 0 while one of them lit:
    // a single failed request darkens no more than one drive of the mirror.
    {"IdentifyArray", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.at(s.mirror), EnumIdentifyOption::On); },
     shelfOnly, everything},
    {"IdentifyController", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.controllerAddr, EnumIdentifyOption::On); },
     shelfOnly, everything},
    {"IdentifyInSafte",
     [](Sweep& s) {
         s.controller.interface = Interface::Scsi;
         s.safte = &s.controller.addSafte({s.d[4], s.d[5]}, {.product = "Rookery S6 Extra"});
     },
     [](Sweep& s) { return s.lib.identifyDevice(s.at(*s.d[4]), EnumIdentifyOption::On); },
     [](const Sweep& s) {
         return Own{{s.safte}, {}};
     },
     clearingLights},
    {"Alarm",
     [](Sweep& s) {
         s.shelf.groups.push_back({SesEnclosure::kAlarm, {{}, {}}});
     },
     [](Sweep& s) { return s.lib.setAlarmState(s.at(s.shelf), EnumAlarmState{2}); }, shelfOnly,
     nothing},

    {"UpgradeController",
     [](Sweep& s) {
         s.controller.flash = {.firmware = patternBytes(0x40000, 99)};
         const UserFlashImage image{0x1F7A, 0x0400, 0x1F7A, 0x0100, patternBytes(70000)};
         s.imagePath = s.folder.write("velk.ufi", image.bytes());
     },
     [](Sweep& s) { return s.upgrade(s.controllerAddr); }, noDevice, compatibilityFlags},
    {"UpgradeEnclosure",
     [](Sweep& s) {
         sandbox::skipSleeps();
         s.imagePath = s.folder.write("firmware", patternBytes(513));
     },
     [](Sweep& s) { return s.upgrade(s.at(s.shelf)); }, shelfOnly, firstStatus},
    {"UpgradeEnclosureImages",
     [](Sweep& s) {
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
     [](Sweep& s) { return s.upgrade(s.at(s.shelf)); }, shelfOnly, firstStatus},

    {"PollReactions",
     [](Sweep& s) {
         for (const std::uint8_t code : {0x51, 0x52}) {
             s.controller.queueEvent({.path = s.mirror.path(), .category = 6, .code = code});
         }
     },
     [](Sweep& s) { return s.poll(); },
     [](const Sweep& s) {
         return Own{{s.d[0], s.d[1], &s.shelf}, {&s.mirror}};
     },
     allButEvents},
    // When its own spare cannot be put to work, the global one can.
    {"PollActivatesSpare", [](Sweep& s) { s.controller.pull(*s.d[1]); },
     [](Sweep& s) { return s.poll(); },
     [](const Sweep& s) {
         return Own{{s.d[0], s.d[1], s.d[2], s.d[7], &s.shelf}, {&s.mirror}};
     },
     allButEvents},
    {"PollOnScsi",
     [](Sweep& s) {
         s.controller.interface = Interface::Scsi;
         s.safte = &s.controller.addSafte({s.d[0], s.d[1]}, {.product = "Rookery S6 Extra"});
         s.controller.queueEvent({.path = s.mirror.path(), .category = 6, .code = 0x52});
     },
     [](Sweep& s) { return s.poll(); },
     [](const Sweep& s) {
         return Own{{s.d[0], s.d[1], s.safte, &s.shelf}, {&s.mirror}};
     },
     allButEvents},
};

TEST_P(FaultSweep, HoldsWhicheverRequestFails) {
    const Outcome clean = inChild([this] { return std::to_string(countRequests()); });
    ASSERT_TRUE(clean.passed) << "the clean run " << clean.how;
    const auto requests = static_cast<std::uint32_t>(std::stoul(clean.said));
    ASSERT_GT(requests, 0u);

    const std::pair<const char*, Reply> faults[] = {{"ioctl error", ioctlError(EIO)},
                                                    {"firmware status", firmwareStatus(kRefused)}};
    std::uint32_t injected = 0;
    const auto shares = static_cast<std::uint32_t>(operation().shares);
    for (std::uint32_t nth = 1 + GetParam().share; nth <= requests; nth += shares) {
        for (const auto& [kind, reply] : faults) {
            const Outcome outcome = inChild([&, reply = reply] {
                sweep(nth, reply);
                return std::string();
            });
            ++injected;
            EXPECT_TRUE(outcome.passed)
                << kind << " on request " << nth << " of " << requests << ": " << outcome.how;
        }
    }
    RecordProperty("faults", static_cast<int>(injected));
    std::printf("%s: %u requests, %u faults injected\n", operation().name, requests, injected);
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
