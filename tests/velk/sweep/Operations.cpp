// The rows of the sweeps, and what a fault in each may be passed over.

#include "simulator/Sandbox.h"
#include "tests/support/RetMatchers.h"
#include "tests/velk/sweep/Sweep.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace sweep {

using namespace std::chrono_literals;
using enum EnumRaidLevel;

namespace {

/// A method of the model, called without an operation round it: what it throws reaches the test.
/// A poll reaches it through one (PollActivatesSpare).
constexpr int kNoBoundary = 0;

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
/// The lights are cleared before a drive is identified, whatever comes of it. The drive is in no
/// SES-2 slot, so a page of that enclosure that cannot be read changes nothing.
bool clearingLights(const Log& log, std::size_t failed) {
    if (log[failed].op == Op::ReceiveDiagnostic) return true;
    return log[failed].op == Op::WriteBuffer &&
           std::any_of(log.begin() + static_cast<std::ptrdiff_t>(failed) + 1, log.end(),
                       [](const Request& later) { return later.op == Op::WriteBuffer; });
}
/// The enclosure's slots are read once for all the drives: without them, none is lit.
bool allButTheSlots(const Log& log, std::size_t failed) {
    return log[failed].op != Op::ReceiveDiagnostic;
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
Own everyDisk(const Sweep& s) {
    Own own;
    for (const Disk* disk : s.d) own.devices.push_back(disk);
    return own;
}
Own shelfOnly(const Sweep& s) { return {{&s.shelf}, {}}; }
Own noDevice(const Sweep&) { return {}; }

const Operation kOperations[] = {
    // A build answers 0 whatever it met: what it could not read is left out of the tree.
    {"Build", asItIs, [](Sweep& s) { return s.build(); }, noDevice, everything, nullptr, true, 4,
     4},
    {"BuildSata", onSata, [](Sweep& s) { return s.build(); }, noDevice, everything, nullptr, true,
     2, 2},
    {"BuildScsi",
     [](Sweep& s) {
         s.controller.interface = Interface::Scsi;
         s.controller.addSafte({s.d[4], s.d[5]});
     },
     [](Sweep& s) { return s.build(); }, noDevice, everything, nullptr, true, 2, 2},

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

    // The mirror's dedicated spare is freed with it.
    {"DeleteArray", asItIs, [](Sweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); },
     mirrorMembersAndSpare, arrayRecord},
    {"DeleteArrayWithTask", [](Sweep& s) { s.controller.startTask(s.mirror, TaskKind::Verify); },
     [](Sweep& s) { return s.lib.deleteLogicalDrive(s.at(s.mirror)); }, mirrorMembersAndSpare,
     arrayRecord},
    {"DeleteSingle", asItIs, [](Sweep& s) { return s.lib.deleteLogicalDrive(s.atSingle(*s.d[8])); },
     [](const Sweep& s) {
         return Own{{s.d[8]}, {}};
     },
     arrayRecord},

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
     mirrorMembersAndSpare, nothing, nullptr, false, 1, kNoBoundary},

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

    {"RestoreArrays", saveArraysAndWipe, [](Sweep& s) { return s.restore(); }, everyDisk, nothing},
    // The mirror comes back with its dedicated spare.
    {"RestoreArraysWithSpare", saveAllAndWipe, [](Sweep& s) { return s.restore(); }, everyDisk,
     nothing},
    // Over the configuration as it stands, which holds every record already: nothing is written.
    // Since the snapshot, another host made an array on d0 and d1 and a spare of d3, and d4 has a
    // partition table: no failure may write to them.
    {"RestoreArraysAroundChangedDrives",
     [](Sweep& s) {
         saveAllAndWipe(s);
         s.controller.addArray(Level::Raid0, {s.d[0], s.d[1]}, {.name = "Theirs"});
         s.controller.makeSpare(*s.d[3]);
         s.d[4]->partition();
     },
     [](Sweep& s) { return s.restore(); },
     [](const Sweep& s) {
         return Own{{s.d[2], s.d[5], s.d[6], s.d[7], s.d[8], s.d[9], s.d[10]}, {}};
     },
     nothing},
    {"RestoreDrives",
     [](Sweep& s) {
         onSata(s);
         s.save();
     },
     [](Sweep& s) { return s.restore(); }, everyDisk, nothing},
    {"RestoreDrivesOntoFreeDrives",
     [](Sweep& s) {
         onSata(s);
         saveAllAndWipe(s);
     },
     [](Sweep& s) { return s.restore(); }, everyDisk, nothing},

    {"IdentifyDrive", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.at(*s.d[3]), EnumIdentifyOption::On); },
     shelfOnly, nothing},
    {"IdentifyEnclosure", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.at(s.shelf), EnumIdentifyOption::On); },
     shelfOnly, nothing},
    // An array or a controller lights its drives as it can, and answers 0.
    {"IdentifyArray", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.at(s.mirror), EnumIdentifyOption::On); },
     shelfOnly, allButTheSlots},
    {"IdentifyController", asItIs,
     [](Sweep& s) { return s.lib.identifyDevice(s.controllerAddr, EnumIdentifyOption::On); },
     shelfOnly, allButTheSlots},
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

}  // namespace

std::span<const Operation> operations() { return kOperations; }

Ret create(Sweep& s, EnumRaidLevel level, const Sweep::Disks& members) {
    LogicalDriveSpec spec(level, EnumStripeSize::KiB64, "Data");
    for (const Disk* disk : members) {
        const auto [channel, id] = s.placeOf(*disk);
        spec.addChunk(channel, id, 0, 1000, 0, EnumChunkType::Data);
    }
    spec.setInitMethod(EnumInitMethod::Normal);
    spec.setPriority(EnumPriorityLevel::High);
    return s.lib.createLogicalDrive(s.controllerAddr, spec);
}

Ret dedicateFirstFreeDrive(Sweep& s) {
    return s.lib.createDedicatedSpare(s.at(*s.d[3]), {s.at(s.mirror)});
}

void emptyTheMirrorsSpareSlot(Sweep& s) { s.controller.removeSpare(*s.d[2]); }

void saveArraysAndWipe(Sweep& s) {
    s.rebuild();
    ASSERT_THAT(s.lib.deleteSpare(s.at(*s.d[2])), IsSuccess());
    saveAllAndWipe(s);
}

void saveAllAndWipe(Sweep& s) {
    s.save();
    s.wipe();
}

}  // namespace sweep
