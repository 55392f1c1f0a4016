/*
 * Sends changes such as settings, renames and deletions of logical drives to a simulated
 * controller and judges them by the answer, the requests logged and the state left on the disks. A
 * test arranges the hardware, calls `rebuild` where the library needs a fresh tree, sets faults on
 * `controller`, and then calls `lib` with an address from `addrOf`. `sent` includes reads such as
 * Configuration, while `written` leaves them out and shows the changes and their order. A change
 * that fails part of the way is judged by what it undoes: the block on I/O and the members'
 * records.
 */
#include "tests/velk/ChangeTest.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;
using namespace testing;
using enum Op;

/// A mirror "Old" with a dedicated spare, and beside it a stripe with its own.
class LogicalDriveChanges : public ChangeTest {
protected:
    LogicalDriveChanges() {
        controller.makeSpare(*d[2], &mirror);
        controller.makeSpare(*d[5], &other);
        rebuild();
    }

    Ret rename(const char* name) { return lib.setLogicalDriveName(addrOf(mirror), name); }
    std::string nameInTree() const { return objectOf(mirror).getName(); }
    Ret initialise() {
        return lib.initializeLogicalDrive(addrOf(mirror), EnumInitMethod::Normal,
                                          EnumPriorityLevel::Medium);
    }

    // Has to stay ahead of the two arrays: members are initialised in the order of declaration,
    // and both arrays take their drives from it.
    Disks d = controller.addDisks(6);
    sim::Array& mirror = controller.addArray(Level::Raid1, {d[0], d[1]}, {.name = "Old"});
    sim::Array& other = controller.addArray(Level::Raid0, {d[3], d[4]});
};

TEST_F(LogicalDriveChanges, SettingsAreOneRequestEach) {
    using enum EnumLogicalDriveCacheMode;
    const Addr addr = addrOf(mirror);
    const auto expectSent = [&](Ret ret, Op op, std::size_t offset, int value) {
        // After the controller has confirmed the array.
        EXPECT_THAT(ret, IsSuccess());
        // An assertion, since the checks below index the log at 1; its failure leaves just this
        // lambda, and the next setting is still tried.
        ASSERT_THAT(sent(), ElementsAre(Configuration, op));
        EXPECT_EQ(controller.log[1].path, mirror.path());
        EXPECT_EQ(controller.log[1].cdb[offset], value) << op;
        controller.clearLog();
        mirror.task.reset();
    };
    // The byte follows the second mode: On gives 1 although the first is Off, and Alternate gives
    // 0 although the first is On.
    expectSent(lib.setLogicalDriveCache(addr, Off, On), SetCache, 2, 1);
    expectSent(lib.setLogicalDriveCache(addr, On, Alternate), SetCache, 2, 0);
    expectSent(lib.synchronizeLogicalDrive(addr, false), Verify, 2, 0x01);
    expectSent(lib.synchronizeLogicalDrive(addr, true), Verify, 2, 0x03);
    expectSent(lib.setTaskPriority(addr, 99, EnumPriorityLevel::High), SetPriority, 8, 0x40);
    expectSent(lib.setLogicalDriveBootable(addr, true), MarkBootable, 0, 0xA8);

    // The request can only set the mark.
    EXPECT_THAT(lib.setLogicalDriveBootable(addrOf(other), false), HasCode(-1));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_TRUE(mirror.bootable);
    EXPECT_FALSE(other.bootable);

    controller.capabilities.markBootable = false;
    rebuild();
    EXPECT_THAT(lib.setLogicalDriveBootable(addr, true), HasCode(-1));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(LogicalDriveChanges, OnlyAnArrayThatIsDownAndRecoverableIsReactivated) {
    using enum EnumLogicalDeviceState;
    EXPECT_THAT(lib.setLogicalDriveState(addrOf(other), Optimal), IsRefusal(0));

    controller.failDisk(*d[0]);
    controller.failDisk(*d[3]);
    // The stripe has lost a member and is down, but this sub-status makes it count as not
    // recoverable; resetting it to 0 below is what lets the same call through.
    other.subStatus = 2;
    rebuild();
    EXPECT_THAT(lib.setLogicalDriveState(addrOf(other), Optimal), IsRefusal(0));
    EXPECT_THAT(lib.setLogicalDriveState(addrOf(mirror), Degraded), HasCode(-1));
    EXPECT_THAT(sent(), IsEmpty());

    other.subStatus = 0;
    rebuild();
    for (const sim::Array* array : {&mirror, &other}) {
        EXPECT_THAT(lib.setLogicalDriveState(addrOf(*array), Optimal), IsSuccess());
        EXPECT_EQ(array->status(), ArrayStatus::Optimal);
    }

    // The stripe is Optimal again, which gave refusal 0 at the top. The -1 shows that the missing
    // capability is judged before the array's state.
    controller.capabilities.reactivation = false;
    rebuild();
    EXPECT_THAT(lib.setLogicalDriveState(addrOf(other), Optimal), HasCode(-1));
}

TEST_F(LogicalDriveChanges, IoIsBlockedExactlyWhileAnInitialisationRuns) {
    controller.fail({.op = Initialise, .nth = 1}, ioctlError(EIO));
    EXPECT_THAT(initialise(), HasCode(-4));
    EXPECT_THAT(written(), ElementsAre(Block, Initialise, Unblock));

    controller.clearLog();
    // Here the initialisation has started before its priority is refused. The call reports -5 but
    // sends no Unblock, because the task that needs the block is running.
    controller.fail({SetPriority});
    EXPECT_THAT(initialise(), HasCode(-5));
    EXPECT_THAT(sent(), ElementsAre(Configuration, Block, Initialise, SetPriority));

    EXPECT_EQ(initialise().getAPIReturn(), static_cast<int>(kBusy));
    EXPECT_TRUE(mirror.blocked) << "the first one still runs";
}

TEST_F(LogicalDriveChanges, AFailedTaskPageDoesNotKeepIoBlocked) {
    controller.fail({Initialise});
    // The reply has contents that name a running initialisation, but a status that says the read
    // failed. Believing the contents would leave the mirror blocked with no task whose end could
    // lift the block.
    controller.alter({TaskPage}, [](const Request&, Reply& reply) {
        put(reply.data, u8(0), 3);  // an initialisation
        reply.status = kRefused;
    });
    EXPECT_THAT(initialise(), HasCode(-5));
    EXPECT_FALSE(mirror.blocked);
}

TEST_F(LogicalDriveChanges, AnAbortWaitsForTheTaskButNotForEver) {
    // The wait has a limit of 30 seconds that a task must beat: one that ends after 29 is waited
    // for and gives 0, one that needs 30 gives -7 after exactly 30.
    const struct {
        std::chrono::seconds delay, waited;
        int code;
    } cases[] = {{0s, 0s, 0}, {3s, 3s, 0}, {29s, 29s, 0}, {30s, 30s, -7}};
    for (const auto& c : cases) {
        controller.abortDelay = c.delay;
        controller.startTask(mirror, TaskKind::Verify);
        const auto start = sandbox::now();
        EXPECT_THAT(lib.abortTask(addrOf(mirror), 0), HasCode(c.code));
        EXPECT_EQ(sandbox::now() - start, c.waited);
    }

    controller.fail({TaskPage});
    EXPECT_THAT(lib.abortTask(addrOf(mirror), 0), HasCode(-9));
    controller.fail({AbortTask});
    EXPECT_THAT(lib.abortTask(addrOf(mirror), 0), HasCode(-5));
}

TEST_F(LogicalDriveChanges, ARenameChangesOnlyTheAliasOfItsSpareAndItsMembers) {
    std::vector<Bytes> expected;
    for (const Disk* disk : d) expected.push_back(disk->metadata);
    for (int i : {0, 1, 2}) putBytes(expected[i], 0x14, padded("Twenty character", 16));

    EXPECT_THAT(rename("Twenty characters..."), IsSuccess());

    ASSERT_THAT(written(),
                ElementsAre(Block, WriteMetadata, WriteMetadata, WriteMetadata, Unblock));
    // The spare is written before the members, so that a refused write there can end the rename
    // while the members still have the old name.
    EXPECT_EQ(controller.writes()[1].device, d[2]);
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i]->metadata, expected[i]) << i;
    EXPECT_EQ(nameInTree(), "Twenty character");
}

// The controller lists the spare, but the record at its port is not the spare's: a host that died
// left it blank, or it is another array's. Renaming it would write over what it is.
TEST_F(LogicalDriveChanges, ARenameLeavesASpareWhoseRecordIsNotItsOwnAlone) {
    const Bytes stripesMember = d[4]->metadata;
    for (const Bytes& held : {Bytes(d[2]->metadata.size()), stripesMember}) {
        d[2]->metadata = held;
        rebuild();
        EXPECT_THAT(rename("New"), IsSuccess());
        EXPECT_EQ(d[2]->metadata, held);
        EXPECT_THAT(written(), ElementsAre(Block, WriteMetadata, WriteMetadata, Unblock));
    }
}

TEST_F(LogicalDriveChanges, ARenameIsRefusedWhileATaskRuns) {
    controller.startTask(mirror, TaskKind::Verify);
    EXPECT_THAT(rename("New"), IsRefusal(10));
    EXPECT_THAT(written(), IsEmpty());
}

// The table follows the rename's order: Block, the spare's record, the members' records, Unblock.
// A failure before a member is written gives -5 and keeps the old name. If one member's write
// fails, the answer is -5 but the name is new, as the other member took it. A failed Unblock gives
// -5 and the old name in the tree, although the three records were sent.
TEST_F(LogicalDriveChanges, ARenameReportsItsFailuresAndAlwaysUnblocks) {
    constexpr Op kWrite = WriteMetadata;
    // Reads of a member carry an array and the spare's does not, so this fault passes over the
    // latter and the spare's write still goes out.
    const auto ofMember = [](const Request& request) { return request.array != nullptr; };
    const struct {
        const char* why;
        Match failing;
        int code;
        const char* name;
        Ops writes;
    } cases[] = {
        {"block", {Block}, -5, "Old", {Block, Unblock}},
        {"spare's write", {kWrite, d[2]}, -5, "Old", {Block, kWrite, Unblock}},
        {"every member's read",
         {.op = ReadMetadata, .where = ofMember},
         -5,
         "Old",
         {Block, kWrite, Unblock}},
        {"unblock", {Unblock}, -5, "Old", {Block, kWrite, kWrite, kWrite, Unblock}},
        {"first member's write",
         {kWrite, d[0]},
         -5,
         "New",
         {Block, kWrite, kWrite, kWrite, Unblock}},
        {"last member's read", {ReadMetadata, d[1]}, 0, "New", {Block, kWrite, kWrite, Unblock}},
        {"spare's read", {ReadMetadata, d[2]}, 0, "New", {Block, kWrite, kWrite, Unblock}},
        {"task page", {TaskPage}, 0, "New", {Block, kWrite, kWrite, kWrite, Unblock}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        controller.clearFaults();
        // Renaming back brings records and tree into step after a case that wrote just some of
        // them, before the log is cleared.
        ASSERT_THAT(rename("Old"), IsSuccess());
        controller.clearLog();
        controller.fail(c.failing);

        EXPECT_THAT(rename("New"), HasCode(c.code));
        EXPECT_EQ(nameInTree(), c.name);
        EXPECT_EQ(written(), c.writes);
    }
}

TEST_F(LogicalDriveChanges, AnArrayWithoutAMemberCannotBeRenamed) {
    controller.pull(*d[0]);
    controller.pull(*d[1]);
    rebuild();
    EXPECT_THAT(rename("New"), IsRefusal(5));
    EXPECT_EQ(nameInTree(), "Old");
    EXPECT_FALSE(mirror.blocked);
}

TEST_F(LogicalDriveChanges, ADeletionStopsTheTaskWipesTheMembersFreesTheSpareAndTheID) {
    // Two sectors of 0xAB on each drive: the wipe should clear sector 0 and leave sector 1 as it
    // is.
    for (Disk* disk : d) disk->write(0, Bytes(1024, 0xAB));
    controller.startTask(mirror, TaskKind::Verify);
    const Bytes othersSpare = d[5]->metadata;

    EXPECT_THAT(lib.deleteLogicalDrive(addrOf(mirror)), IsSuccess());

    // The order matters. The task is stopped before the block, the members are wiped while the
    // array still exists, and the spare is released and wiped after the array is gone.
    EXPECT_THAT(written(),
                ElementsAre(AbortTask, Block, SetCache, WriteMetadata, Write, WriteMetadata, Write,
                            DeleteArray, DeleteSpare, WriteMetadata));
    EXPECT_EQ(mirror.cacheMode, 1);
    for (const Disk* member : {d[0], d[1]}) {
        EXPECT_EQ(member->metadata, kZeros);
        EXPECT_EQ(member->sector(0), kZeros);
        EXPECT_EQ(member->sector(1), Bytes(512, 0xAB));
    }
    EXPECT_EQ(d[2]->metadata, kZeros);
    EXPECT_EQ(d[5]->metadata, othersSpare);
    EXPECT_THAT(controller.arrays(), ElementsAre(&other));
    // A new path gets the lowest free ID. The answer 0 shows that the mirror's ID was given back;
    // the stripe still has 1.
    EXPECT_EQ(adapter().registerLogicalDrive({9, 9}), 0);

    // A new array on the same drives finds the spare free, and takes it as a member.
    rebuild();
    EXPECT_THAT(elementOf(*d[2]), Has("state=0 arrayUniqueID=0"));
    EXPECT_THAT(create(specOf(EnumRaidLevel::Raid1, {d[0], d[2]})), IsSuccess());
}

TEST_F(LogicalDriveChanges, ASpareThatCannotBeFreedIsAnsweredAtItsStepAfterTheDeletion) {
    const struct {
        Op failing;
        std::uint32_t step;
        Role role;
    } cases[] = {
        {DeleteSpare, 10, Role::Spare},
        {WriteMetadata, 20, Role::Free},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        Disk& spare = controller.addDisk();
        sim::Array& array =
            controller.addArray(Level::Raid1, controller.addDisks(2), {.id = 0x2000 + c.step});
        controller.makeSpare(spare, &array);
        rebuild();
        // Bound to the spare, so that the members' own WriteMetadata requests go through and the
        // array is deleted.
        controller.fail({.op = c.failing, .device = &spare});

        const Ret ret = lib.deleteLogicalDrive(addrOf(array));
        EXPECT_THAT(ret, HasCode(-5));
        EXPECT_EQ(ret.getUnsignedReturn(), c.step);
        EXPECT_FALSE(array.exists);
        EXPECT_EQ(spare.role, c.role);
        controller.clearFaults();
    }
}

// The drive keeps its record, which the next rescan takes for a single drive's: the answer says so.
TEST_F(LogicalDriveChanges, ASingleDriveIsReleasedEvenIfItCannotBeWipedAndTheAnswerSaysSo) {
    Disk& single = controller.addDisk();
    controller.makeSingle(single);
    rebuild();
    controller.fail({WriteMetadata});
    controller.fail({Write});

    const Ret ret = lib.deleteLogicalDrive(addrOfSingle(single));
    EXPECT_THAT(ret, HasCode(-5));
    EXPECT_EQ(ret.getUnsignedReturn(), 30u);
    // The failed first wipe does not stop the second, and the release follows both. No Unblock is
    // sent, since the unit that was blocked is gone.
    EXPECT_THAT(sent(), ElementsAre(Configuration, ReadMetadata, Block, WriteMetadata, Write,
                                    ReleaseSingle));
    EXPECT_EQ(single.role, Role::Free);
}

TEST_F(LogicalDriveChanges, AFailedDeletionUnblocksAndKeepsTheID) {
    // A failure is undone as far as the deletion had come: a failed Block is still followed by
    // Unblock, and a failed DeleteArray by two more WriteMetadata requests that put the wiped
    // records back.
    const struct {
        Op failing;
        Ops writes;
    } cases[] = {
        {TaskPage, {}},
        {Block, {Block, Unblock}},
        {SetCache, {Block, SetCache, Unblock}},
        {DeleteArray,
         {Block, SetCache, WriteMetadata, Write, WriteMetadata, Write, DeleteArray, WriteMetadata,
          WriteMetadata, Unblock}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        startAfresh();
        controller.fail({c.failing}, ioctlError(EIO));
        EXPECT_EQ(lib.deleteLogicalDrive(addrOf(mirror)).getIOCTLReturn(), EIO);
        EXPECT_EQ(written(), c.writes);
    }
    EXPECT_EQ(adapter().registerLogicalDrive({9, 9}), 2);
}

// The members' records were wiped before the deletion was sent: left so, the array that the
// controller kept would not come back after its next start.
TEST_F(LogicalDriveChanges, ADeletionThatTheControllerRefusedLeavesTheMembersTheirRecords) {
    Disk& single = controller.addDisk();
    controller.makeSingle(single);
    rebuild();
    const struct {
        Op refused;
        Addr addr;
        Disks members;
    } cases[] = {
        {DeleteArray, addrOf(mirror), {d[0], d[1]}},
        {ReleaseSingle, addrOfSingle(single), {&single}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        std::vector<Bytes> records;
        for (const Disk* member : c.members) records.push_back(member->metadata);
        controller.fail({c.refused});

        EXPECT_THAT(lib.deleteLogicalDrive(c.addr), HasCode(-5));
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            EXPECT_EQ(c.members[i]->metadata, records[i]) << i;
        }
        controller.clearFaults();
    }
    EXPECT_TRUE(mirror.exists);
    EXPECT_EQ(single.role, Role::Single);
}

TEST_F(LogicalDriveChanges, ATaskThatWillNotStopSavesTheArrayFromDeletion) {
    // Twice the 30 seconds that an abort waits for, so the deletion gives up with nothing blocked
    // or wiped.
    controller.abortDelay = 60s;
    controller.startTask(mirror, TaskKind::Verify);
    EXPECT_THAT(lib.deleteLogicalDrive(addrOf(mirror)), HasCode(-7));
    EXPECT_THAT(written(), ElementsAre(AbortTask));
}

}  // namespace
