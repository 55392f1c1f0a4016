/*
 * Checks the adapter's register of logical drive IDs and of paths that failed an inquiry. IDs are
 * handed out per adapter from the lowest free number, stay with a path until it is unregistered,
 * and move with the controller when its adapter number changes.
 */
#include "tests/velk/VelkTest.h"
#include "velk/controller/VelkAdapter.h"

namespace {

using namespace sim;
using testing::ElementsAre;

_LDTree pathNumber(int n) { return {std::uint8_t(n >> 8), std::uint8_t(n)}; }

using Registry = VelkTest;

TEST_F(Registry, KeepsALogicalDrivesIdWhileOthersComeAndGo) {
    const auto disks = controller.addDisks(3);
    controller.makeSingle(*disks[1], "a");
    controller.makeSingle(*disks[2], "b");
    Controller& second = addController();
    second.makeSingle(second.addDisk(), "other");
    EXPECT_THAT(rebuild().valuesOf("LogicalDrive", "logicalDriveID"), ElementsAre("0", "1", "0"));

    controller.pull(*disks[1]);
    controller.makeSingle(*disks[0], "c");
    // The new drive gets 2, as the pulled drive's 0 stays taken until the absent ones are
    // unregistered below.
    EXPECT_THAT(rebuild().valuesOf("LogicalDrive", "logicalDriveID"), ElementsAre("2", "1", "0"));

    adapter().unregisterAbsentLogicalDrives();
    EXPECT_EQ(adapter().registerLogicalDrive({9}), 0);
    EXPECT_EQ(adapter().registerLogicalDrive({10}), 3);
    EXPECT_EQ(adapter(1).registerLogicalDrive({9}), 1);
}

TEST_F(Registry, FollowsAControllerToItsNewAdapterId) {
    Controller& leaving = addController();
    addController();
    rebuild();
    adapter(2).registerLogicalDrive({1});
    adapter(2).registerInquiryVPDFailure({1});
    EXPECT_FALSE(adapter(1).hadInquiryVPDFailure({1}));

    removeController(leaving);
    rebuild();
    // The old adapter 2 is now adapter 1 and still holds 0 for path {1}, so the next path gets 1.
    EXPECT_EQ(adapter(1).registerLogicalDrive({2}), 1);
    EXPECT_TRUE(adapter(1).unregisterInquiryVPDFailure({1}));
    EXPECT_FALSE(adapter(1).hadInquiryVPDFailure({1}));
}

TEST_F(Registry, TellsApartPathsThatPrintAlike) {
    // In hex without separators both would read 110.
    const _LDTree one{1, 0x10}, other{0x11, 0};
    rebuild();
    EXPECT_EQ(adapter().registerLogicalDrive(one), 0);
    EXPECT_FALSE(adapter().unregisterLogicalDrive(other));
    EXPECT_EQ(adapter().registerLogicalDrive(other), 1);

    adapter().registerInquiryVPDFailure(one);
    EXPECT_FALSE(adapter().hadInquiryVPDFailure(other));
}

TEST_F(Registry, HandsOutTheLowestFreeOfAThousandIds) {
    rebuild();
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(adapter().registerLogicalDrive(pathNumber(n)), n);
    // The 0 is the answer for a full register as well as a valid ID; the failed unregistering
    // below tells them apart.
    EXPECT_EQ(adapter().registerLogicalDrive(pathNumber(1000)), 0);
    EXPECT_FALSE(adapter().unregisterLogicalDrive(pathNumber(1000)));

    EXPECT_TRUE(adapter().unregisterLogicalDrive(pathNumber(700)));
    EXPECT_TRUE(adapter().unregisterLogicalDrive(pathNumber(5)));
    EXPECT_EQ(adapter().registerLogicalDrive(pathNumber(1000)), 5);
    EXPECT_EQ(adapter().registerLogicalDrive(pathNumber(5)), 700);
}

}  // namespace
