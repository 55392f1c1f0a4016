/*
 * Checks which requests a poll sends to the controller in answer to an event: a verify, a rebuild,
 * or a block, initialisation and unblock. The fixture creates a RAID 10 array of four disks,
 * builds the tree and polls once. Tests then queue events at the array's path and examine what the
 * following polls sent, in order, through the simulated controller's request log. That log also
 * records requests from setup and from other library instances, so it has to be cleared before the
 * polls under test.
 */
#include "foundation/LogicalDriveSpec.h"
#include "tests/velk/events/EventTest.h"

using namespace testing;
using sim::Op;

namespace {

constexpr std::uint8_t kNeedsInitialize = 0x51, kNeedsVerify = 0x52, kNeedsRebuild = 0x53;

class EventReaction : public EventTest {
protected:
    EventReaction() {
        rebuild();
        poll();
    }

    sim::Event asking(std::uint8_t code) const {
        return {.path = array.path(), .category = 6, .code = code};
    }

    /// What two polls ask of the controller, besides its events and the list of units by which a
    /// poll confirms the arrays that it reacts on.
    std::vector<sim::Request> reactions() {
        controller.clearLog();
        poll();
        // If an event were acted on again after its first poll, the repeated request would show
        // here.
        poll();
        std::vector<sim::Request> sent = controller.log;
        std::erase_if(sent, [](const sim::Request& request) {
            return request.op == Op::Events || request.op == Op::Configuration;
        });
        return sent;
    }

    std::vector<Op> reactionTo(const sim::Event& event) {
        controller.queueEvent(event);
        return opsOf(reactions());
    }

    // Makes the controller answer the task page with the given states, each 16 bits wide from byte
    // 20 on: the third member's state is at byte 24.
    void reportMemberStates(const std::vector<int>& states) {
        sim::Bytes page;
        for (std::size_t i = 0; i < states.size(); ++i) put(page, sim::le16(20 + 2 * i), states[i]);
        controller.clearFaults();
        controller.answer({Op::TaskPage}, sim::success(page));
    }

    // Members are initialised in order of declaration, and the array is made from these disks, so
    // this must come before it. Both exist before the constructor body builds the tree.
    std::vector<sim::Disk*> disks = controller.addDisks(4);
    sim::Array& array = controller.addArray(sim::Level::Raid10, disks);
};

// Another host has deleted the array that the tree knows at the event's path, and made a new one
// there: an initialisation asked for the old one would wipe it. Only the unblock is left, which
// writes nothing.
TEST_F(EventReaction, ActsOnlyOnTheArrayThatTheTreeHasAtThatPath) {
    VelkLib otherHost;
    const auto build = [&otherHost] {
        char* text = nullptr;
        ASSERT_THAT(otherHost.getSystemConfig(&text), IsSuccess());
        otherHost.freeBuffer(text);
    };
    build();
    ASSERT_THAT(otherHost.deleteLogicalDrive(addrOf(array)), IsSuccess());
    // The other host builds again so that its tree knows the drives as free before it makes the
    // new array from them.
    build();
    LogicalDriveSpec spec(EnumRaidLevel::Raid0, EnumStripeSize::KiB64, "New");
    for (const sim::Disk* disk : disks) spec.addChunk(disk->channel, disk->id, 0, 1000, 0, {});
    ASSERT_THAT(otherHost.createLogicalDrive(controllerAddr, spec), IsSuccess());
    const sim::Array& made = *controller.arrays().at(0);
    // The test means something only if the new array took over the old one's path.
    ASSERT_EQ(made.path(), array.path());

    for (const std::uint8_t code : {kNeedsInitialize, kNeedsVerify, kNeedsRebuild}) {
        controller.queueEvent(asking(code));
    }
    controller.queueEvent({.path = array.path(), .category = 1, .code = 0x1A});
    controller.clearLog();
    poll();

    // One list of units serves all four events of the poll.
    EXPECT_THAT(opsOf(controller.log), ElementsAre(Op::Events, Op::Configuration, Op::Unblock));
    EXPECT_FALSE(made.task.has_value());
}

TEST_F(EventReaction, VerifiesAsEachEventAsksInTheirOrderWhateverComesOfIt) {
    constexpr int kNotify = 1, kRepair = 2;
    // The second value is what byte 2 of the request must hold: 0x55 asks for both options, 2 | 1
    // = 3, and 0x58 for none.
    const std::pair<std::uint8_t, int> cases[] = {
        {0x20, kRepair}, {0x52, kNotify}, {0x58, 0}, {0x55, kRepair | kNotify}, {0x57, kRepair},
    };
    for (const auto& [code, options] : cases) controller.queueEvent(asking(code));

    const auto sent = reactions();  // all but the first find the array busy
    ASSERT_THAT(sent, SizeIs(std::size(cases)));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].op, Op::Verify);
        EXPECT_EQ(sent[i].path, array.path());
        EXPECT_EQ(sent[i].cdb[2], cases[i].second) << "event " << i;
    }
}

TEST_F(EventReaction, NeedsBothCategoryAndCode) {
    // Code 0x1A leads to an unblock under category 1, but not under category 6. Code 0x56 lies
    // between two codes that start a verify, so a test for a range would be wrong. Code 0x20
    // starts a verify under category 6 alone.
    EXPECT_THAT(reactionTo(asking(0x1A)), IsEmpty());
    EXPECT_THAT(reactionTo(asking(0x56)), IsEmpty());
    EXPECT_THAT(reactionTo({.path = array.path(), .category = 1, .code = 0x20}), IsEmpty());
}

TEST_F(EventReaction, BlocksAnArrayForTheTimeOfItsInitialisation) {
    controller.queueEvent(asking(kNeedsInitialize));
    const auto sent = reactions();
    // The block has to come first, so that the array is closed before the initialisation begins to
    // write.
    ASSERT_THAT(opsOf(sent), ElementsAre(Op::Block, Op::Initialise));
    EXPECT_EQ(sent[1].cdb[2], 0);
    EXPECT_TRUE(array.blocked);

    // Lets the initialisation run to its end on the simulated clock. The result of reactions() is
    // not needed, as writes() reads the same log.
    sim::sandbox::advanceClock(controller.taskDuration);
    reactions();
    EXPECT_THAT(opsOf(controller.writes()), ElementsAre(Op::Unblock));
    EXPECT_FALSE(array.blocked);
}

TEST_F(EventReaction, UnblocksAnArrayWhoseInitialisationIsRefused) {
    controller.fail({Op::Initialise});
    // A refused initialisation never ends, so no later event would release the block; it must be
    // undone at once.
    EXPECT_THAT(reactionTo(asking(kNeedsInitialize)),
                ElementsAre(Op::Block, Op::Initialise, Op::Unblock));
    EXPECT_FALSE(array.blocked);
}

TEST_F(EventReaction, ADoubtfulRecordMayStartAVerifyButNeverAnInitialisation) {
    const struct {
        const char* why;
        sim::Field field;
        std::uint8_t value;
    } cases[] = {
        {"invalid status", sim::u8(52), 0x81},
        {"a drive's own sense data", sim::u8(52), kFromDrive},
        {"descriptor format", sim::u8(56), 0x72},
        {"deferred descriptor format", sim::u8(56), 0x73},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const std::uint8_t code : {kNeedsInitialize, kNeedsVerify}) {
            // Changes the finished record's bytes in the controller's queue, which allows values
            // that do not fit the rest of the event.
            put(controller.events.emplace_back(asking(code).record()), c.field, c.value);
        }
        // Both codes were queued, so a lone verify shows that the initialisation was held back,
        // its block included.
        EXPECT_THAT(opsOf(reactions()), ElementsAre(Op::Verify));
    }
}

TEST_F(EventReaction, RebuildsAMemberThatCameBack) {
    controller.pull(*disks[2]);
    controller.insert(*disks[2]);
    // The event names the array, not the member, so the task page is read first to find which
    // member needs the rebuild.
    EXPECT_THAT(reactionTo(asking(kNeedsRebuild)), ElementsAre(Op::TaskPage, Op::Rebuild));
    ASSERT_TRUE(array.task);
    EXPECT_EQ(array.task->member, 2u);
}

TEST_F(EventReaction, RebuildsOnlyTheFirstOfFourMembersThatIsOutOfService) {
    reportMemberStates({2, 3, 1, 1});
    ASSERT_THAT(reactionTo(asking(kNeedsRebuild)), ElementsAre(Op::TaskPage, Op::Rebuild));
    // States 2 and 3 are passed over; the first state of 1 is at index 2, which becomes the last
    // path element. The fourth member, also at 1, is not rebuilt.
    EXPECT_THAT(controller.writes()[0].path, ElementsAre(0, 0, 0xC0, 2));

    // The fifth state lies beyond the array's four members and must not lead to a rebuild.
    reportMemberStates({0, 0, 0, 0, 1});
    EXPECT_THAT(reactionTo(asking(kNeedsRebuild)), ElementsAre(Op::TaskPage));

    controller.clearFaults();
    controller.fail({Op::TaskPage});
    // Without a readable task page no member can be chosen, so nothing follows the failed request.
    EXPECT_THAT(reactionTo(asking(kNeedsRebuild)), ElementsAre(Op::TaskPage));
}

TEST_F(EventReaction, SendsNothingToAPathThatIsTooLong) {
    // The controller's own path takes two of the 48 elements.
    for (const std::uint16_t count : {47, 48, 49, 0xFFFF}) {
        queueWithCount(asking(kNeedsVerify), count);
        queueWithCount(asking(kNeedsInitialize), count);
    }
    EXPECT_THAT(reactions(), IsEmpty());

    // This one fits, but no array of the controller has so long a path, let alone its member.
    queueWithCount(asking(kNeedsRebuild), 46);
    EXPECT_THAT(reactions(), IsEmpty());
}

}  // namespace
