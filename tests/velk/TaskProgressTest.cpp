/*
 * Checks how a task's progress is put together from two replies, the controller's task page and
 * the array's metadata record. The tests falsify fields in those replies or make the requests
 * fail, then ask the array's object, or in the last test the controller's, and compare what comes
 * back. The clock is frozen, so a started task moves on only when a test advances it.
 */
#include "RaidModel/Interface/task/Progress.h"
#include "simulator/firmware/Record.h"
#include "tests/velk/VelkTest.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;

// Each count is split in two: the low words lie at 4 and 8, their high words apart from them at
// 0x20 and 0x24.
constexpr Field kFunction = u8(0), kPriority = u8(1), kEnd = le32(4), kReached = le32(8),
                kEndHigh = le32(0x20), kReachedHigh = le32(0x24);

class TaskProgress : public VelkTest {
protected:
    // Member initialisers run before this body, so both arrays exist when the tree is built.
    TaskProgress() {
        sandbox::freezeClock();
        rebuild();
    }

    Progress progress() {
        Progress found;
        EXPECT_THAT(objectOf(mirror).getProgress(found), IsSuccess());
        return found;
    }

    sim::Array& first = controller.addArray(Level::Raid1, controller.addDisks(2));
    sim::Array& mirror = controller.addArray(Level::Raid1, controller.addDisks(2));
};

TEST_F(TaskProgress, NamesTheTask) {
    using enum EnumTaskType;
    // Function 1 needs the record's flag to be told apart: 0 gives Verify, 1 gives Synchronize.
    // Function 5 has no type and ends as None.
    const struct {
        int function, flags;
        EnumTaskType type;
    } cases[] = {{0, 1, None},       {1, 0, Verify},          {1, 1, Synchronize}, {2, 1, Rebuild},
                 {3, 0, Initialize}, {4, 0, EnumTaskType{2}}, {5, 0, None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        falsify({Op::TaskPage}, kFunction, c.function);
        falsify({Op::ArrayMetadata}, record::kFlags, c.flags);
        EXPECT_EQ(progress().getType(), c.type);
        EXPECT_EQ(codeOf(progress().getStatus()), c.type == None ? 0 : 2);
    }
}

TEST_F(TaskProgress, TakesThePriorityFromTheTaskOrElseTheRecord) {
    using enum EnumPriorityLevel;
    const struct {
        int ofTask, ofRecord;
        EnumPriorityLevel level;
    } cases[] = {{16, 64, Medium}, {8, 64, Low}, {0, 64, High}, {0, 0, Low}, {64, 8, High}};
    for (const auto& c : cases) {
        falsify({Op::TaskPage}, kPriority, c.ofTask);
        falsify({Op::ArrayMetadata}, record::kPriority, c.ofRecord);
        EXPECT_EQ(progress().getPriority(), c.level) << c.ofTask << " " << c.ofRecord;
    }
    // The task page still carries 64 from the last case, which gave High; without the record the
    // answer is Medium all the same.
    controller.fail({Op::ArrayMetadata});
    EXPECT_EQ(progress().getPriority(), Medium);
}

TEST_F(TaskProgress, CountsHighWordsOnlyWhereTheControllerHasThem) {
    falsify({Op::TaskPage}, kReached, 3'000'000'000);
    EXPECT_EQ(progress().getPercent(), 0u) << "there is no end point";

    falsify({Op::TaskPage}, kEnd, 4'000'000'000);
    falsify({Op::TaskPage}, kReachedHigh, 1);
    falsify({Op::TaskPage}, kEndHigh, 3);
    // (2^32 + 3,000,000,000) / (3 * 2^32 + 4,000,000,000) is about 0.432. The low words alone give
    // 3/4, the 75 expected below without lba64.
    EXPECT_EQ(progress().getPercent(), 43u);

    controller.capabilities.lba64 = false;
    rebuild();
    EXPECT_EQ(progress().getPercent(), 75u);
}

TEST_F(TaskProgress, LeavesTheCallersValueAloneWhenTheRequestFails) {
    const Progress before(EnumTaskType::Verify, 5, EnumTaskState::Running, 40);
    Progress after = before;
    controller.fail({Op::TaskPage}, ioctlError());
    EXPECT_THAT(objectOf(mirror).getProgress(after), HasCode(-4));
    EXPECT_EQ(after, before);
}

TEST_F(TaskProgress, OfAControllerIsItsFirstTaskThatCanBeRead) {
    controller.makeSingle(controller.addDisk());
    rebuild();
    // Filled in beforehand, so that None below proves that the call overwrote it.
    Progress found(EnumTaskType::Verify, 5, EnumTaskState::Running, 40);
    EXPECT_THAT(adapter().getProgress(found), IsSuccess());
    EXPECT_EQ(found.getStatus(), EnumTaskState::None);
    EXPECT_EQ(controller.requests(Op::TaskPage).size(), 2u) << "a single drive is not asked";

    controller.startTask(first, TaskKind::Verify);
    controller.startTask(mirror, TaskKind::Initialise);
    // Only the first array's page fails, so the answer must come from the mirror, logical drive 1.
    controller.fail({.op = Op::TaskPage, .array = &first});
    sandbox::advanceClock(25s);
    EXPECT_THAT(adapter().getProgress(found), IsSuccess());
    EXPECT_EQ(found.getType(), EnumTaskType::Initialize);
    EXPECT_EQ(found.getPercent(), 25u);
    EXPECT_EQ(found.getLogicalDrive(), 1u);
    EXPECT_EQ(found.getDeviceAddr(), addrOf(mirror));
}

}  // namespace
