// Every restore, after the drives changed between the snapshot and the restore, as they do while an
// operator brings a configuration back: another host made an array on them or a spare of one, a
// partition table was written, a member failed, the configuration came back already, the snapshot
// could not learn what a drive was, or the drives left are too small. The tree is built after the
// change, as a host does before it restores.
//
// Each restore runs twice. The first must bring back what the drives allow and no more: it answers
// 0, or -9 with one entry for each record that it did not bring back, and it writes nothing on a
// drive that was not free. The second, on a tree built after the first, finds what the first made
// and writes nothing at all, with the same answer and the same entries.

#include <map>
#include <regex>
#include <set>
#include <string>

#include "tests/support/Files.h"
#include "tests/velk/sweep/Sweep.h"

namespace sweep {
namespace {

/// How a snapshot goes back: by each drive's record on SATA and parallel SCSI, as units made anew
/// on SAS.
struct Mode {
    const char* name;
    Interface interface;
};

const Mode kModes[] = {
    {"Sas", Interface::Sas}, {"Sata", Interface::Sata}, {"Scsi", Interface::Scsi}};

/// What the drives became after the snapshot, and what the first restore must answer by mode.
struct Change {
    const char* name;
    void (*apply)(Sweep&);
    int onSas;
    int byDrive;
    /// Whether the snapshot is taken with it, rather than the change made after it.
    bool atSnapshot = false;
};

constexpr int kNone = 1;  ///< an answer for a mode that the change does not apply to

void anotherArray(Sweep& s) {
    s.controller.addArray(Level::Raid0, {s.d[0], s.d[1]}, {.name = "Theirs", .id = 0x7E1E0001});
}
void sparePutIn(Sweep& s) { s.controller.makeSpare(*s.d[0]); }
void partitionWritten(Sweep& s) { s.d[1]->partition(); }
/// The configuration is back, and then a member of the mirror fails.
void memberFailed(Sweep& s) {
    ASSERT_THAT(s.restore(), IsSuccess());
    ASSERT_THAT(s.lib.syncRescan(s.controllerAddr), IsSuccess());
    s.controller.failDisk(*s.d[1]);
}
void alreadyBack(Sweep& s) {
    ASSERT_THAT(s.restore(), IsSuccess());
    ASSERT_THAT(s.lib.syncRescan(s.controllerAddr), IsSuccess());
}
void identityUnread(Sweep& s) { s.controller.fail({.op = Op::Vpd, .device = s.d[0]}); }
/// Five drives in the place of d0 to d4 that hold the saved extent, but not the record beside it:
/// the closest fits by size, which creation refuses. The six others are enough for the snapshot.
void tooSmall(Sweep& s) {
    const std::uint64_t blocks = std::uint64_t{s.mirror.members.front().last} + 1;
    for (int i = 0; i < 5; ++i) s.controller.replaceDisk(*s.d[i], {.blocks = blocks});
}

const Change kChanges[] = {
    {"AnotherArray", anotherArray, 0, -9},
    {"SparePutIn", sparePutIn, 0, -9},
    {"PartitionWritten", partitionWritten, 0, -9},
    {"MemberFailed", memberFailed, 0, 0},
    {"AlreadyBack", alreadyBack, 0, 0},
    {"IdentityUnread", identityUnread, kNone, -9, true},
    {"TooSmall", tooSmall, 0, kNone},
};

struct Case {
    const Mode* mode;
    const Change* change;
};

/// A disk as a restore may leave it.
struct DiskState {
    Bytes record;
    std::map<std::uint64_t, Bytes> sectors;
    Role role;
    std::uint32_t arrayId;
    bool failed;

    bool operator==(const DiskState&) const = default;
};

class ChangedDrivesSweep : public Sweep, public WithParamInterface<Case> {
protected:
    void SetUp() override {
        controller.interface = GetParam().mode->interface;
        const Change& change = *GetParam().change;
        if (change.atSnapshot) change.apply(*this);
        save();
        controller.clearFaults();
        wipe();
        if (!change.atSnapshot) change.apply(*this);
        rebuild();
        errors();
    }

    std::map<const Disk*, DiskState> disks() const {
        std::map<const Disk*, DiskState> states;
        for (const auto& device : controller.devices()) {
            const auto* disk = dynamic_cast<const Disk*>(device.get());
            if (!disk || !disk->present) continue;
            states[disk] = {disk->metadata, disk->sectors, disk->role, disk->arrayId, disk->failed};
        }
        return states;
    }

    // Free: no unit claims it, and it has no partition table.
    static bool isFree(const DiskState& disk) {
        constexpr std::size_t kBootSignature = 510;
        const auto boot = disk.sectors.find(0);
        const bool partitioned =
            boot != disk.sectors.end() && get(boot->second, le16(kBootSignature)) == 0xAA55;
        return disk.role == Role::Free && !disk.failed && !partitioned;
    }

    /// The restore's entries since the last call, by the numbers of their records.
    static std::set<int> errors() {
        const std::string text = readFile("/var/log/krerror.txt");
        writeFile("/var/log/krerror.txt");
        std::set<int> records;
        const std::regex entry(R"(Restore Error: record (\d+) of \d+)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
             it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(records.insert(std::stoi((*it)[1])).second) << "two entries: " << text;
        }
        return records;
    }
};

TEST_P(ChangedDrivesSweep, RestoresWhatTheDrivesAllowAndOnlyOnce) {
    const Change& change = *GetParam().change;
    const int expected =
        GetParam().mode->interface == Interface::Sas ? change.onSas : change.byDrive;
    ASSERT_NE(expected, kNone);

    const auto before = disks();
    const Ret first = restore();
    EXPECT_THAT(first, HasCode(expected));
    const std::set<int> unrestored = errors();
    EXPECT_EQ(unrestored.empty(), expected == 0) << "entries for the records not restored";
    const auto after = disks();
    for (const auto& [disk, state] : before) {
        if (isFree(state)) continue;
        EXPECT_EQ(after.at(disk), state) << disk->serial << " was not free, and was written";
    }

    rebuild();
    const Ret second = restore();
    EXPECT_EQ(second.getReturn(), first.getReturn()) << "run again";
    EXPECT_THAT(controller.writes(), IsEmpty()) << "run again";
    EXPECT_EQ(errors(), unrestored) << "run again";
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Mode& mode : kModes) {
        for (const Change& change : kChanges) {
            if ((mode.interface == Interface::Sas ? change.onSas : change.byDrive) != kNone) {
                cases.push_back({&mode, &change});
            }
        }
    }
    return cases;
}

std::string nameOf(const TestParamInfo<Case>& info) {
    return std::string(info.param.mode->name) + "_" + info.param.change->name;
}

INSTANTIATE_TEST_SUITE_P(Restores, ChangedDrivesSweep, ValuesIn(everyCase()), nameOf);

}  // namespace
}  // namespace sweep
