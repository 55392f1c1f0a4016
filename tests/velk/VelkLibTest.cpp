// How the library object finds the target of an operation. What the targets then do is tested with
// them.

#include <functional>
#include <map>

#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"
#include "tests/velk/VelkTest.h"
#include "velk/device/VelkHardDrive.h"

namespace {

using sim::Op;
using testing::ElementsAre;
using testing::IsEmpty;

// Gives the path's elements as a plain vector, which ElementsAre can match and print.
sim::Bytes bytesOf(const _LDTree& path) {
    sim::Bytes bytes;
    for (const std::uint8_t element : path.elements()) bytes.push_back(element);
    return bytes;
}

class VelkLibTest : public VelkTest {
protected:
    /// The kinds of object, by the letters that the table of operations uses.
    std::map<char, Addr> addresses() const {
        // The look-ups read the document, so this needs a rebuild() first. '?' is a second
        // controller, which does not exist, and no row of the table lists it.
        return {{'C', controllerAddr},
                {'L', addrOf(mirror)},
                {'H', addrOf(*disks[2])},
                {'T', addrOf(tape)},
                {'B', Addr(0, MAX_LONG, MAX_LONG, 0, MAX_LONG)},  // a channel
                {'?', Addr(1)}};
    }

    // Declared before `mirror`, whose initialiser uses the first two drives. The third stays free
    // and serves as the 'H' target.
    std::vector<sim::Disk*> disks = controller.addDisks(3);
    sim::Array& mirror = controller.addArray(sim::Level::Raid1, {disks[0], disks[1]});
    sim::Device& tape = controller.addDevice(sim::kTape);
};

TEST_F(VelkLibTest, RefusesInSilenceWithoutATreeOrAFitTarget) {
    char* text = nullptr;
    Buffer image;
    MebraEventCollection events(0, 1, 0);
    ProgressCollection tasks;
    SCSICommand command;
    command.initTestUnitReady();
    _LDTree path;
    using At = const Addr&;
    const auto low = EnumPriorityLevel::Low;
    const auto on = EnumLogicalDriveCacheMode::On;
    // `targets` lists the kinds of object that an operation accepts; the test tries the others. An
    // empty list marks a call whose other arguments are already unfit, such as a null name or
    // logical drive 9, so it must be refused for every kind.
    const struct {
        std::string_view targets;
        std::function<Ret(At)> call;
    } operations[] = {
        {"CLHTB", [&](At a) { return lib.createLogicalDrive(a, {}); }},
        {"CLHTB", [&](At a) { return lib.getControllerConfiguration(a, image); }},
        {"",
         [&](At a) { return lib.setControllerConfiguration(a, EnumConfigurationSource{1}, {}); }},
        {"CHT", [&](At a) { return lib.upgradeControllerFirmware(a, "/none", false); }},
        {"", [&](At a) { return lib.upgradeControllerFirmware(a, nullptr, false); }},
        {"C", [&](At a) { return lib.getEvents(a, 0, &text); }},
        {"", [&](At a) { return lib.getEvents(a, 0, nullptr); }},
        {"C", [&](At a) { return lib.getEvents(a, events); }},
        {"C", [&](At a) { return lib.syncRescan(a); }},
        {"C", [&](At a) { return lib.asyncRescan(a); }},
        {"C", [&](At a) { return lib.testAllSpares(a); }},
        {"L", [&](At a) { return lib.setLogicalDriveName(a, "Data"); }},
        {"", [&](At a) { return lib.setLogicalDriveName(a, nullptr); }},
        {"L", [&](At a) { return lib.setLogicalDriveCache(a, on, on); }},
        {"L", [&](At a) { return lib.initializeLogicalDrive(a, EnumInitMethod::Normal, low); }},
        {"L", [&](At a) { return lib.synchronizeLogicalDrive(a, true); }},
        {"L", [&](At a) { return lib.deleteLogicalDrive(a); }},
        {"L", [&](At a) { return lib.setLogicalDriveBootable(a, true); }},
        {"L", [&](At a) { return lib.setLogicalDriveState(a, EnumLogicalDeviceState::Optimal); }},
        {"L", [&](At a) { return lib.getTasks(a, &text); }},
        {"", [&](At a) { return lib.getTasks(a, nullptr); }},
        {"L", [&](At a) { return lib.getTasks(a, tasks); }},
        {"L", [&](At a) { return lib.setTaskPriority(a, 0, low); }},
        {"L", [&](At a) { return lib.abortTask(a, 0); }},
        {"H", [&](At a) { return lib.setPhysicalDriveCache(a, EnumHardDriveCacheMode::Enabled); }},
        {"HT", [&](At a) { return lib.downHardDrive(a, true); }},
        {"HT", [&](At a) { return lib.createGlobalSpare(a); }},
        {"HT", [&](At a) { return lib.deleteSpare(a); }},
        {"H", [&](At a) { return lib.createDedicatedSpare(a, {Addr::ofLogicalDrive(0, 0)}); }},
        {"", [&](At a) { return lib.createDedicatedSpare(a, {Addr::ofLogicalDrive(0, 9)}); }},
        {"", [&](At a) { return lib.createDedicatedSpare(a, {}); }},
        {"CLHT", [&](At a) { return lib.identifyDevice(a, EnumIdentifyOption::On); }},
        {"CHT", [&](At a) { return lib.setITNexusLossTime(a, 100); }},
        {"HT", [&](At a) { return lib.scsiPassThruCommand(a, command); }},
        {"", [&](At a) { return lib.setAlarmState(a, EnumAlarmState::Muted); }},
        {"CLH", [&](At a) { return lib.getPath(a, path); }},
    };

    // No tree has been built yet, so even the rows that accept a controller must refuse it.
    for (const auto& operation : operations) {
        EXPECT_EQ(operation.call(controllerAddr), badParameter());
    }
    rebuild();
    for (const auto& operation : operations) {
        for (const auto& [kind, addr] : addresses()) {
            // A kind that the row lists could really start the operation, so it is left out. For
            // "CLHTB" only '?' remains, for "L" all but the mirror.
            if (operation.targets.find(kind) != std::string_view::npos) continue;
            EXPECT_EQ(operation.call(addr), badParameter())
                << "row " << &operation - operations << ", " << kind;
        }
    }

    // rebuild() emptied the log, so this speaks for the second loop. The checks after it cover
    // both loops: no refusal may write to the error log or touch the caller's variables.
    EXPECT_THAT(controller.log, IsEmpty());
    EXPECT_EQ(readFile("/var/log/krerror.txt"), "");
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(tasks.getSize(), 0);
    EXPECT_EQ(path.count(), 0);
}

TEST_F(VelkLibTest, TheOldTreeServesOnAfterAFailedBuild) {
    SKIP_WITHOUT_OWN_HEAP();
    rebuild();
    Ret build;
    {
        // The shortage lasts for this block only. The assertion comes after it, since the test
        // framework needs memory of its own.
        const auto shortage = FailingAllocations::atLeast(1);
        build = lib.getSystemConfig();
    }
    ASSERT_THAT(build, HasCode(-3));
    // A rescan without a tree is a bad parameter, as the table above shows, so success here means
    // that the old tree is still in place.
    EXPECT_THAT(lib.syncRescan(controllerAddr), IsSuccess());
}

TEST_F(VelkLibTest, OnlyTheAsynchronousRescanReturnsAtOnce) {
    rebuild();
    EXPECT_THAT(lib.syncRescan(controllerAddr), IsSuccess());
    EXPECT_THAT(lib.asyncRescan(controllerAddr), IsSuccess());
    ASSERT_THAT(opsOf(controller.log), ElementsAre(Op::Rescan, Op::Rescan));
    // Both calls send the same operation; byte 5 of the command block alone tells them apart here,
    // 0 for the one that waits and 1 for the one that does not.
    EXPECT_EQ(controller.log[0].cdb[5], 0);
    EXPECT_EQ(controller.log[1].cdb[5], 1);
}

TEST_F(VelkLibTest, TasksAreHandedOutEvenWhenTheRequestFails) {
    rebuild();
    char* text = nullptr;
    ASSERT_THAT(lib.getTasks(addrOf(mirror), &text), IsSuccess());

    controller.fail({}, sim::ioctlError());
    EXPECT_THAT(lib.getTasks(addrOf(mirror), &text), HasCode(-4));
    // The failed call still replaces the text, with a collection that holds one Progress of type
    // 0, so the caller has a buffer to free in this case too.
    EXPECT_THAT(text,
                testing::MatchesRegex(
                    R"(<ProgressCollection> <Progress +type="0"[^<]*/> </ProgressCollection>)"));
    lib.freeBuffer(text);

    ProgressCollection tasks;
    EXPECT_THAT(lib.getTasks(addrOf(mirror), tasks), HasCode(-4));
    EXPECT_EQ(tasks.getSize(), 1);
}

TEST_F(VelkLibTest, AControllerSetsTheLossTimeOfEveryDriveThatAllowsIt) {
    disks[1]->nexusLossTimeChangeable = false;
    rebuild();
    // The first drive fails, yet the third must still get its 500: an error is kept for the return
    // code and does not end the round.
    controller.fail({Op::ModeSelect, disks[0]}, sim::ioctlError());

    EXPECT_THAT(lib.setITNexusLossTime(controllerAddr, 500), HasCode(-4));
    EXPECT_EQ(disks[1]->nexusLossTime, 2000);
    EXPECT_EQ(disks[2]->nexusLossTime, 500);

    controller.clearFaults();
    // The second drive still does not allow the change. That it is passed over does not count as a
    // failure.
    EXPECT_THAT(lib.setITNexusLossTime(controllerAddr, 600), IsSuccess());
    EXPECT_EQ(disks[0]->nexusLossTime, 600);
}

// A spare's record names one array, so it cannot stand by for two.
TEST_F(VelkLibTest, ADedicatedSpareServesOneArray) {
    sim::Array& other = controller.addArray(sim::Level::Raid1, controller.addDisks(2));
    rebuild();

    // Each address is fit by itself, so this is a refusal with its own code and not a bad
    // parameter. It comes before any request is sent.
    EXPECT_THAT(lib.createDedicatedSpare(addrOf(*disks[2]), {addrOf(mirror), addrOf(other)}),
                IsRefusal(5));
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(VelkLibTest, APassThroughReachesTheAddressedDevice) {
    // One device of each sort, a member of the mirror among them. All are added before rebuild(),
    // since the library finds its targets in the tree.
    const sim::Device* devices[] = {disks[1], &tape, &controller.addDevice(sim::kCdRom),
                                    &controller.addSafte({}), &controller.addSes(disks)};
    rebuild();
    for (const sim::Device* device : devices) {
        SCSICommand inquiry;
        inquiry.initInquiry(0);
        ASSERT_THAT(lib.scsiPassThruCommand(addrOf(*device), inquiry), IsSuccess())
            << +device->type;
        EXPECT_EQ(controller.log.back().device, device);
        // The first byte of the INQUIRY data carries the device type, so the answer too must come
        // from the addressed device.
        EXPECT_EQ(inquiry.getReadData().getByte(0), device->type);
    }
}

TEST_F(VelkLibTest, PathsNameUnitsWhereADriveHasAPhysicalOneToo) {
    controller.interface = sim::Interface::Sata;
    rebuild();
    // One object serves all the calls, which shows that each replaces the path. If they appended,
    // the mirror's would begin 0, 0, 0, 0.
    _LDTree path;
    EXPECT_THAT(lib.getPath(controllerAddr, path), IsSuccess());
    EXPECT_THAT(bytesOf(path), ElementsAre(0, 0));
    EXPECT_THAT(lib.getPath(addrOf(mirror), path), IsSuccess());
    EXPECT_THAT(bytesOf(path), ElementsAre(0, 0, 0xC0));
    EXPECT_THAT(lib.getPath(&objectOf(*disks[2]), path), IsSuccess());
    EXPECT_THAT(bytesOf(path), ElementsAre(0, 0, 3));
    EXPECT_THAT(lib.getPath(nullptr, path), HasCode(-2));
}

}  // namespace
