/*
 * Calls the functions that change a drive's state, write cache or loss time, and checks their
 * answers against a simulated controller. Changes made to the simulated disks reach the library's
 * model through rebuild(), so the tests set up, rebuild, and then call. For refusals they also
 * check that nothing was sent or, for a loss time, written.
 */
#include "tests/velk/ChangeTest.h"
#include "velk/controller/VelkAdapter.h"

namespace {

using namespace sim;
using namespace testing;
using enum EnumPhysicalDeviceState;

class HardDriveChanges : public ChangeTest {
protected:
    /// No build sets this feature, so only a host that holds the controller object can.
    void allowFailingDrives() { adapter().setFeature(FeatureEnum::featDownDrive, 1); }

    // Has to stay in front of mirror: members are initialized in the order of their declaration,
    // and mirror takes two disks from d. The other three, d[2] to d[4], belong to no array.
    Disks d = controller.addDisks(5);
    sim::Array& mirror = controller.addArray(Level::Raid1, {d[0], d[1]});
};

TEST_F(HardDriveChanges, AMemberIsFailedAndThenRebuilt) {
    rebuild();
    EXPECT_THAT(lib.downHardDrive(addrOf(*d[1]), true), HasCode(-1));
    allowFailingDrives();
    EXPECT_THAT(lib.downHardDrive(addrOf(*d[1]), true), IsSuccess());
    // Once the member's own record has confirmed that it is still the array's.
    ASSERT_THAT(sent(), ElementsAre(Op::Configuration, Op::ReadMetadata, Op::FailDrive));
    // The request names the drive by its place in the array, index 1 below the array's path.
    EXPECT_EQ(controller.log[2].path, mirror.path() / 1);

    rebuild();
    EXPECT_THAT(lib.setDeviceState(addrOf(*d[1]), Rebuilding), IsSuccess());
    ASSERT_THAT(sent(), ElementsAre(Op::Configuration, Op::ReadMetadata, Op::Rebuild));
    EXPECT_EQ(controller.log[2].path, mirror.path() / 1);
}

TEST_F(HardDriveChanges, AStateThatDoesNotFitTheDriveSendsNothing) {
    controller.failDisk(*d[1]);
    controller.makeSingle(*d[2]);
    d[3]->partition();
    const Disks stripe = controller.addDisks(2);
    controller.addArray(Level::Raid0, stripe);
    controller.failDisk(*stripe[0]);
    rebuild();
    // Without the feature a Failed target is answered with -1, as the test above shows, so the -2
    // expected below would tell nothing about the drive's state.
    allowFailingDrives();

    const struct {
        const char* why;
        const Disk* disk;
        EnumPhysicalDeviceState target;
        int code;
    } cases[] = {
        {"failed already", d[1], Failed, -2},
        {"single drive", d[2], Failed, -2},
        {"partitioned", d[3], Failed, -2},
        {"healthy member", d[0], Rebuilding, -2},
        {"nothing to rebuild from", stripe[0], Rebuilding, -2},
        {"no way back", d[1], Online, -1},
        {"no such target", d[4], Partitioned, -1},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(lib.setDeviceState(addrOf(*c.disk), c.target), HasCode(c.code)) << c.why;
    }
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(HardDriveChanges, TheWriteCacheIsSwitchedWhereTheControllerCan) {
    using enum EnumHardDriveCacheMode;
    rebuild();
    EXPECT_THAT(lib.setPhysicalDriveCache(addrOf(*d[2]), Enabled), IsSuccess());
    EXPECT_TRUE(d[2]->writeCache);
    EXPECT_THAT(lib.setPhysicalDriveCache(addrOf(*d[2]), DriveDefault), IsSuccess());
    EXPECT_FALSE(d[2]->writeCache);

    controller.capabilities.cacheSettings = false;
    rebuild();
    EXPECT_THAT(lib.setPhysicalDriveCache(addrOf(*d[2]), Enabled), HasCode(-1));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(HardDriveChanges, ALossTimeCountsAsSetOnlyIfItWasWritten) {
    d[3]->nexusLossTimeChangeable = false;
    rebuild();
    EXPECT_THAT(lib.setITNexusLossTime(addrOf(*d[3]), 500), HasCode(-1));
    EXPECT_THAT(sent(), IsEmpty());

    // The model still holds this drive as changeable, so the call can learn otherwise only by
    // asking the drive. That is why written() is checked here and not sent().
    d[4]->nexusLossTimeChangeable = false;  // since the build
    EXPECT_THAT(lib.setITNexusLossTime(addrOf(*d[4]), 500), HasCode(-1));
    EXPECT_THAT(written(), IsEmpty());

    EXPECT_THAT(lib.setITNexusLossTime(addrOf(*d[2]), 500), IsSuccess());
    EXPECT_EQ(d[2]->nexusLossTime, 500);

    controller.fail({Op::ModeSelect});
    EXPECT_THAT(lib.setITNexusLossTime(addrOf(*d[2]), 600), HasCode(-5));
}

}  // namespace
