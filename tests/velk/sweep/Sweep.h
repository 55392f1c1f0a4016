#pragma once

// What the sweeps share: the storage they run on, the forked child that runs each case, and the
// checks of what a host relies on after a call, whatever came of it.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "foundation/Buffer.h"
#include "tests/support/FlashImages.h"
#include "tests/velk/ChangeTest.h"

/// Whether the address sanitizer, if it runs, finds no leak.
bool noLeaks();

/// How a child's case ended, and what it sent back.
struct Outcome {
    bool passed = false;
    std::string said{};
    std::string how;
};

/// Runs `work` in a forked child, which sends back what `work` answers and passes if no expectation
/// of its own failed. A child that hangs for a minute is ended.
Outcome inChild(const std::function<std::string()>& work);

/// Beside the mirror "Data" of d0 and d1 with its spare d2: the free drives d3 to d6, the global
/// spare d7, the single drive d8, and the stripe "Other" of d9 and d10, which no operation
/// touches. An SES-2 enclosure holds d0, d1 and d3.
class Sweep : public ChangeTest {
public:
    using ChangeTest::controller;
    using ChangeTest::controllerAddr;
    using ChangeTest::Disks;
    using ChangeTest::lib;
    using ChangeTest::objectOf;
    using ChangeTest::rebuild;
    using ChangeTest::specOf;
    using ChangeTest::wipe;

    Addr at(const sim::Device& device) const { return addrOf(device); }
    Addr at(const sim::Array& array) const { return addrOf(array); }
    Addr atSingle(const sim::Disk& disk) const { return addrOfSingle(disk); }

    void allowFailingDrives();

    /// The snapshot of the controller as it stands.
    sim::Bytes snapshot();
    /// Of `saved`.
    Ret restore();
    Ret upgrade(const Addr& addr);
    Ret poll();
    /// Keeps the document in `built`.
    Ret build();

    Disks d = controller.addDisks(11);
    sim::Array& mirror = controller.addArray(sim::Level::Raid1, {d[0], d[1]}, {.name = "Data"});
    sim::Array& other = controller.addArray(sim::Level::Raid0, {d[9], d[10]}, {.name = "Other"});
    sim::SesEnclosure& shelf = controller.addSes({d[0], d[1], d[3]});
    sim::Device* safte = nullptr;
    sim::Bytes saved;
    ImageFolder folder;
    std::string imagePath;
    std::string built;

protected:
    Sweep();

    /// What a disk holds: its reserved sector and the sectors written.
    using Contents =
        std::map<const sim::Disk*, std::pair<sim::Bytes, std::map<std::uint64_t, sim::Bytes>>>;
    Contents contents() const;

    void expectLocksFree();
    /// The disks and arrays whose host I/O is blocked, and their names.
    using Blocks = std::map<const void*, std::string>;
    Blocks blocked() const;
    /// Polls until every task, also one that a poll starts, has had its time; then no disk or array
    /// but those of `before` and `kept` may be blocked.
    void expectNoBlockLeft(const Blocks& before, const void* kept = nullptr);
};

/// Named "Data", to be initialised at high priority.
Ret create(Sweep& s, EnumRaidLevel level, const Sweep::Disks& members);
Ret dedicateFirstFreeDrive(Sweep& s);
/// The mirror's record has one spare slot, which a new dedicated spare needs empty.
void emptyTheMirrorsSpareSlot(Sweep& s);
