// Two library objects in one process stand for two hosts on one controller: each has built its own
// tree, and a change of one leaves the other's stale.

#include <future>

#include "tests/velk/ChangeTest.h"

namespace {

using namespace sim;
using namespace testing;
using enum EnumRaidLevel;

constexpr std::size_t kArrayID = 0x24;

class TwoHosts : public ChangeTest {
protected:
    // Both trees are built while the three drives are still free, so each host by itself would
    // find a new mirror on them possible.
    TwoHosts() {
        rebuild();
        other.getSystemConfig();
    }

    static LogicalDriveSpec mirrorNamed(const char* name, const Disks& members) {
        LogicalDriveSpec spec = specOf(Raid1, members);
        spec.setName(name);
        return spec;
    }

    Disks d = controller.addDisks(3);
    /// The second host; `lib` is the first.
    VelkLib other;
};

TEST_F(TwoHosts, OnlyOneCreatesOnTheSameDrives) {
    // At once, so that only the process lock keeps the two checks apart.
    auto first = std::async(std::launch::async, [&] {
        return lib.createLogicalDrive(controllerAddr, mirrorNamed("First", {d[0], d[1]}));
    });
    auto second = std::async(std::launch::async, [&] {
        return other.createLogicalDrive(controllerAddr, mirrorNamed("Second", {d[0], d[1]}));
    });
    // Either thread may win, so the answers are matched in any order, and the name on the
    // controller must be that of the call that succeeded.
    const Ret answers[] = {first.get(), second.get()};

    ASSERT_THAT(answers, UnorderedElementsAre(IsSuccess(), IsRefusal(6)));
    const std::string winner = answers[0] == Ret() ? "First" : "Second";
    ASSERT_THAT(controller.arrays(), SizeIs(1));
    const sim::Array& array = *controller.arrays()[0];
    EXPECT_EQ(array.name(), winner);
    for (const Disk* member : {d[0], d[1]}) {
        EXPECT_EQ(get(member->metadata, le32(kArrayID)), array.id());
        EXPECT_EQ(member->role, Role::Member);
    }
    EXPECT_EQ(array.members[0].disk, d[0]);
    EXPECT_EQ(array.members[1].disk, d[1]);
    // One record for each of the two members: a third write could only come from the host that was
    // refused.
    EXPECT_THAT(controller.requests(Op::WriteMetadata), SizeIs(2)) << "the refused one writes none";
    EXPECT_THAT(controller.requests(Op::DefineLogicalDevice), SizeIs(1));
}

TEST_F(TwoHosts, TheFirstCannotChangeAnArrayThatTheSecondMadeAnew) {
    sim::Array& old = controller.addArray(Level::Raid1, {d[0], d[1]}, {.name = "First"});
    rebuild();
    other.getSystemConfig();
    // Taken from the first host's document while the old array still exists. The later calls use
    // this address with the first host's stale tree.
    const Addr oldArray = addrOf(old);
    ASSERT_THAT(other.deleteLogicalDrive(oldArray), IsSuccess());
    other.getSystemConfig();  // a change does not update the tree
    ASSERT_THAT(other.createLogicalDrive(controllerAddr, mirrorNamed("Second", {d[0], d[1]})),
                IsSuccess());
    ASSERT_THAT(controller.arrays(), SizeIs(1));
    const sim::Array& theirs = *controller.arrays()[0];
    // Copies of the bytes, taken after the second host's change, to compare with after each
    // refused call.
    const Bytes records[] = {d[0]->metadata, d[1]->metadata, theirs.record};
    controller.clearLog();

    // The lambdas capture nothing, so they convert to plain function pointers; the library comes
    // in as a parameter.
    const struct {
        const char* what;
        Ret (*call)(VelkLib&, const Addr&);
    } calls[] = {
        {"rename",
         [](VelkLib& lib, const Addr& at) { return lib.setLogicalDriveName(at, "Mine"); }},
        {"deletion", [](VelkLib& lib, const Addr& at) { return lib.deleteLogicalDrive(at); }},
        {"initialisation",
         [](VelkLib& lib, const Addr& at) {
             return lib.initializeLogicalDrive(at, EnumInitMethod::Normal, EnumPriorityLevel::Low);
         }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        // The same refusal as for the loser of the race above: the array in the first host's tree
        // is no longer the one on the drives.
        EXPECT_THAT(c.call(lib, oldArray), IsRefusal(6));
        EXPECT_THAT(written(), IsEmpty());
        // Compares the pointer before anything reads through `theirs`. Had a call deleted the
        // array, the assertion would end the test here.
        ASSERT_THAT(controller.arrays(), ElementsAre(&theirs));
        EXPECT_EQ(theirs.name(), "Second");
        EXPECT_FALSE(theirs.task);
        EXPECT_FALSE(theirs.blocked);
        EXPECT_TRUE(d[0]->metadata == records[0] && d[1]->metadata == records[1] &&
                    theirs.record == records[2])
            << "their records are as they were";
        // Lets the next round's check of what was written see that round's call alone.
        controller.clearLog();
    }
}

}  // namespace
