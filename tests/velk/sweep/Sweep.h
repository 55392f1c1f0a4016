#pragma once

// What the sweeps of this folder share: the hardware and tree that each case starts from, the rows
// of operations, the forked child that runs one case, and the checks of what a failure leaves
// behind.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/Buffer.h"
#include "tests/support/FlashImages.h"
#include "tests/velk/ChangeTest.h"
#include "velk/controller/VelkAdapter.h"

namespace sweep {

using namespace sim;
using namespace testing;

/// Whether the sanitizers find no leak; always true without them.
bool noLeaks();

/// What an operation may write: its own drives, enclosures and arrays. Arrays that it makes
/// count as its own.
struct Own {
    std::vector<const Device*> devices;
    std::vector<const sim::Array*> arrays;
};

class Sweep;

/// One row of the sweeps.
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
    /// Whether request `failed` comes before the controller has taken what the operation makes. A
    /// failure there leaves every drive as it was, also its own. Null for an operation that makes
    /// nothing.
    bool (*undefined)(const std::vector<Request>& log, std::size_t failed) = nullptr;
    /// Whether it replaces the tree, whose objects are then counted after a clean build.
    bool builds = false;
    /// Into how many tests its faults are divided, to run side by side.
    int shares = 1;
    /// The same for its refused allocations, which are many more in a build.
    int allocationShares = 1;
};

/// The rows: the configuration build on each bus, every operation that changes something, and
/// polls whose events call for reactions.
std::span<const Operation> operations();

/// One test: an operation, and the cases of every `of`-th step from `share` on.
struct Share {
    const Operation* operation;
    int share;
    int of;
};

/// The shares of every row, as the field `shares` of each divides them.
std::vector<Share> everyShare(int Operation::*shares);
/// The test's name: the row's, and the share's number when there are several.
std::string nameOf(const TestParamInfo<Share>& info);

/// How a child's case ended, and what it sent back.
struct Outcome {
    bool passed = false;
    std::string said{};
    std::string how;

    /// What it said, as the count that a clean run sends back.
    std::uint32_t number() const { return said.empty() ? 0 : std::stoul(said); }
};

/// Runs `work` in a forked child, which sends back what `work` answers and passes if no
/// expectation of its own failed. A child that hangs is ended after a minute.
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

    /// A device's place, channel and ID.
    using Place = std::pair<int, int>;

    /// Where the tree shows the device: where it was at the last keepPlaces(), or else where it is.
    Place placeOf(const Device& device) const;
    Addr at(const Device& device) const;
    Addr at(const sim::Array& array) const { return addrOf(array); }
    /// Has at() and placeOf() give every device's present place, as a tree built now shows it,
    /// until the next call: a call on a tree that drives have moved behind names them where they
    /// were.
    void keepPlaces();
    Addr atSingle(const Disk& disk) const { return addrOfSingle(disk); }

    void allowFailingDrives() { adapter().setFeature(FeatureEnum::featDownDrive, 1); }

    /// The snapshot of the controller as it stands.
    Bytes snapshot();
    /// Keeps it for restore(), whose allocations are then only the library's.
    void save();
    Ret restore();
    Ret upgrade(const Addr& addr);
    /// Keeps the document in `polled`.
    Ret poll();
    /// Keeps the document in `built`.
    Ret build();

    Disks d = controller.addDisks(11);
    sim::Array& mirror = controller.addArray(Level::Raid1, {d[0], d[1]}, {.name = "Data"});
    sim::Array& other = controller.addArray(Level::Raid0, {d[9], d[10]}, {.name = "Other"});
    SesEnclosure& shelf = controller.addSes({d[0], d[1], d[3]});
    Device* safte = nullptr;
    Buffer saved;
    ImageFolder folder;
    std::string imagePath;
    std::string built;
    std::optional<std::string> polled;

protected:
    Sweep();

    /// The disks and arrays whose host I/O is blocked, and their names.
    using Blocks = std::map<const void*, std::string>;

    /// What the checks compare with: the disks' reserved sectors and the sectors written, the
    /// arrays, the blocks of host I/O and the library's objects.
    struct Before {
        std::map<const Disk*, std::pair<Bytes, std::map<std::uint64_t, Bytes>>> disks;
        std::set<const sim::Array*> arrays;
        Blocks blocked;
        std::uint32_t objects = 0;
    };
    Before before() const;

    void expectLocksFree();
    Blocks blocked() const;
    /// Polls until every task, also one that a poll starts, has had its time. `kept` is a disk
    /// or array whose block may stay, because the request that lifts it failed.
    void expectNoBlockLeft(const Blocks& before, const void* kept = nullptr);

private:
    std::map<const Device*, Place> places_;
};

/// A sweep over the rows: each test is one share of one row's cases.
class RowSweep : public Sweep, public WithParamInterface<Share> {
public:
    /// The document of a clean build, for an operation that builds.
    std::string cleanDocument;

protected:
    const Operation& operation() const { return *GetParam().operation; }

    void SetUp() override;

    /// Runs one case in a forked child, from the event stores on disk as they were after SetUp():
    /// a child's poll rewrites them, and the next case must meet what the first met.
    Outcome inCase(const std::function<std::string()>& work);

    /// No drive outside the operation's own was written; where the operation's failure came
    /// before the controller took what it makes, none at all.
    void expectNoStrayWrite(const Before& before, bool beforeDefinition = false) const;

private:
    /// The files of /var/lock after SetUp(), by their real paths.
    std::map<std::string, std::string> stores_;
};

/// Named "Data", to be initialised at high priority.
Ret create(Sweep& s, EnumRaidLevel level, const Sweep::Disks& members);
Ret dedicateFirstFreeDrive(Sweep& s);
/// The mirror's record has one spare slot, which a new dedicated spare needs empty.
void emptyTheMirrorsSpareSlot(Sweep& s);
/// Keeps a snapshot of the arrays and the global spare, without the mirror's dedicated spare, and
/// then deletes every logical drive and spare.
void saveArraysAndWipe(Sweep& s);
/// The same with the dedicated spare.
void saveAllAndWipe(Sweep& s);

}  // namespace sweep
