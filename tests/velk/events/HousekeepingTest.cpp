/*
 * Tests the upkeep that a poll for events does after fetching them, at most once in 15 seconds for
 * each controller. A pass puts spares to work and frees the IDs of vanished logical drives, both
 * only while no task runs; it also lights the slots and asks for a rescan when they changed. The
 * tests alter the simulated controller, move the frozen clock on, poll, and read from the log what
 * was sent. Whether they call `rebuild` after a change matters, as the library's tree does not
 * learn of it otherwise.
 */
#include "foundation/GenericRecord.h"
#include "tests/velk/events/EventTest.h"

using namespace std::chrono_literals;
using namespace testing;
using sim::Op;
using sim::sandbox::advanceClock;

namespace {

class Housekeeping : public EventTest {
protected:
    // The members below are set up before this body runs, so the first tree already has the
    // healthy mirror and the unused third drive.
    Housekeeping() { rebuild(); }

    /// Every pass asks for the tasks, and nothing else in a poll does.
    bool pollRunsPass(std::uint32_t adapterID = 0) {
        sim::Controller& polled = *sim::controllers()[adapterID];
        // Clearing first means that the log afterwards holds this one poll, which the tests go on
        // to inspect.
        polled.clearLog();
        poll(0, adapterID);
        return !polled.requests(Op::TaskPage).empty();
    }

    void runPass() {
        advanceClock(15s);
        ASSERT_TRUE(pollRunsPass());
    }

    // Leaves a tree that shows the mirror degraded with a global spare beside it.
    void loseMember() {
        controller.pull(*disks[1]);
        controller.makeSpare(*disks[2]);
        rebuild();
    }

    std::vector<sim::Disk*> disks = controller.addDisks(3);
    sim::Array& mirror = controller.addArray(sim::Level::Raid1, {disks[0], disks[1]});
};

TEST_F(Housekeeping, RunsAtMostOnceIn15Seconds) {
    EXPECT_TRUE(pollRunsPass());
    advanceClock(14s);
    // A new tree must not bring the next pass forward: the time of the last one is kept apart from
    // it.
    rebuild();
    EXPECT_FALSE(pollRunsPass());
    EXPECT_THAT(opsOf(controller.log), ElementsAre(Op::Events));
    advanceClock(1s);
    EXPECT_TRUE(pollRunsPass());
    EXPECT_FALSE(pollRunsPass());

    // The last pass now lies an hour ahead. Waiting for 15 seconds to go by since then would stop
    // the upkeep until the clock had caught up.
    advanceClock(-1h);
    EXPECT_TRUE(pollRunsPass()) << "a clock set back";
}

TEST_F(Housekeeping, KeepsTimeForEachController) {
    for (int i = 1; i <= 8; ++i) {
        sim::Controller& other = sim::addController();
        other.addArray(sim::Level::Raid1, other.addDisks(2));
    }
    rebuild();
    // The clock stands still, so nothing is due in the second round. A time shared by the
    // controllers would already fail the first, where just ID 0 would get its pass.
    for (const bool due : {true, false}) {
        for (const std::uint32_t id : {0, 1, 8}) EXPECT_EQ(pollRunsPass(id), due) << id;
    }
}

TEST_F(Housekeeping, FollowsTheIntakeInEveryFormAlsoWhenThatFails) {
    controller.fail({Op::Events});
    char* text = nullptr;
    std::vector<GenericRecord> records;
    MebraEventCollection events(0, 1, 0);

    lib.getEvents(controllerAddr, 0, &text);
    lib.freeBuffer(text);
    advanceClock(15s);
    lib.getEvents(controllerAddr, 0, records);
    advanceClock(15s);
    lib.getEvents(controllerAddr, events);

    EXPECT_EQ(controller.log.front().op, Op::Events);
    // The log is not cleared between the calls, so it holds one task request for each form: text,
    // records and collection.
    EXPECT_THAT(controller.requests(Op::TaskPage), SizeIs(3));
}

TEST_F(Housekeeping, PutsASpareToWorkOnceNoTaskRuns) {
    sim::Array& busy = controller.addArray(sim::Level::Raid1, controller.addDisks(2));
    // A task on another array is enough to hold back the mirror's spare.
    controller.startTask(busy, sim::TaskKind::Verify);
    loseMember();
    runPass();
    EXPECT_THAT(controller.writes(), IsEmpty());

    advanceClock(controller.taskDuration);
    runPass();
    EXPECT_EQ(mirror.members[1].disk, disks[2]);
    EXPECT_TRUE(mirror.task);

    advanceClock(controller.taskDuration);
    runPass();  // on the old tree, which still shows a degraded array
    // What the controller reports now decides, so the spare is not started a second time.
    EXPECT_THAT(controller.writes(), IsEmpty());
    EXPECT_EQ(mirror.status(), sim::ArrayStatus::Optimal);
}

// A host that builds once and then only polls must still have its arrays protected: the pass goes
// by what the controller reports now, and asks only while there is a spare.
TEST_F(Housekeeping, PutsASpareToWorkForAHostThatOnlyPolls) {
    const struct {
        const char* why;
        bool dedicated;
        bool pulled;
    } cases[] = {
        {"global spare, member failed", false, false},
        {"global spare, member pulled", false, true},
        {"dedicated spare, member failed", true, false},
        {"dedicated spare, member pulled", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        advanceClock(controller.taskDuration);  // the last case's rebuild ends
        const auto drives = controller.addDisks(3);
        sim::Array& array = controller.addArray(sim::Level::Raid1, {drives[0], drives[1]});
        controller.makeSpare(*drives[2], c.dedicated ? &array : nullptr);
        // The last build of the case: when the drive is lost below, the tree still shows a healthy
        // array.
        rebuild();
        runPass();
        EXPECT_THAT(controller.writes(), IsEmpty()) << "nothing is degraded";

        c.pulled ? controller.pull(*drives[1]) : controller.failDisk(*drives[1]);
        runPass();
        EXPECT_EQ(array.members[1].disk, drives[2]);
        EXPECT_TRUE(array.task) << "rebuilding";
    }
}

TEST_F(Housekeeping, AsksForNothingMoreWithoutASpare) {
    runPass();
    // A pass with nothing degraded is the measure: losing a member must not add a single request
    // to it while there is no spare.
    const std::vector<Op> idle = opsOf(controller.log);
    controller.failDisk(*disks[1]);
    runPass();
    EXPECT_EQ(opsOf(controller.log), idle);
    EXPECT_THAT(idle, Not(Contains(Op::Configuration)));
}

TEST_F(Housekeeping, LeavesTheSparesToAControllerThatRebuildsByItself) {
    controller.capabilities.autoRebuild = true;
    loseMember();
    runPass();
    EXPECT_THAT(controller.writes(), IsEmpty());
}

TEST_F(Housekeeping, LightsTheSlotsAndRescansAfterAChangeEvenDuringATask) {
    const sim::SafteEnclosure& enclosure = controller.addSafte(disks);
    controller.startTask(mirror, sim::TaskKind::Verify);
    rebuild();
    // This pass stores the slots to compare with later, so it asks for no rescan.
    runPass();
    EXPECT_THAT(enclosure.lights,
                ElementsAre(sim::Bytes{1, 0, 0}, sim::Bytes{1, 0, 0}, sim::Bytes{0x81, 0, 0}));
    EXPECT_THAT(controller.requests(Op::Rescan), IsEmpty());

    controller.pull(*disks[2]);
    runPass();
    // The lights are written before the rescan, and the verify started above holds back neither.
    ASSERT_THAT(opsOf(controller.writes()), ElementsAre(Op::WriteBuffer, Op::Rescan));
    EXPECT_EQ(controller.writes()[1].cdb[5], 1) << "in the background";

    runPass();
    EXPECT_THAT(controller.requests(Op::Rescan), IsEmpty());
}

TEST_F(Housekeeping, FreesTheIDOfAVanishedLogicalDriveOnceNoTaskRuns) {
    const auto addSingle = [&]() -> sim::Disk& {
        sim::Disk& disk = controller.addDisk();
        controller.makeSingle(disk);
        rebuild();
        return disk;
    };
    sim::Disk& vanishing = addSingle();
    ASSERT_EQ(addrOfSingle(vanishing).getLogicalDriveID(), 1u);
    controller.pull(vanishing);
    controller.startTask(mirror, sim::TaskKind::Verify);
    rebuild();

    runPass();
    const sim::Disk& second = addSingle();
    // ID 0 is the mirror's and ID 1 is still kept for the pulled drive, because the verify stopped
    // the pass from freeing it.
    EXPECT_EQ(addrOfSingle(second).getLogicalDriveID(), 2u);

    advanceClock(controller.taskDuration);
    runPass();
    // With the task over, the pass has freed ID 1 for the next new drive, while the second one
    // keeps its 2 and does not move down.
    EXPECT_EQ(addrOfSingle(addSingle()).getLogicalDriveID(), 1u);
    EXPECT_EQ(addrOfSingle(second).getLogicalDriveID(), 2u);
    EXPECT_EQ(addrOf(mirror).getLogicalDriveID(), 0u);
}

}  // namespace
