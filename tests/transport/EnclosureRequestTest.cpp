/*
 * Drives the SAF-TE and SES enclosure requests against a simulated controller and checks both what
 * reaches it and what the caller gets back. Return code -2 stands for a request that was refused
 * before sending, -5 for one that the controller failed. The controller's log shows which of the
 * two happened.
 */
#include "tests/transport/TransportTest.h"
#include "transport/enclosures/ZyrSESCommand.h"
#include "transport/enclosures/ZyrSafteCommand.h"

namespace {

using sim::Op;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class SafteRequests : public TransportTest {
protected:
    ZyrSafteCommand command(bool readNow = true) {
        return {0, pathOf(enclosure.path()), 2048, readNow, "NORVANE"};
    }

    sim::Disk& housed = controller.addDisk({.id = 5});
    // Slot 0 is empty and slot 1 holds the disk, whose address is taken here, so housed has to be
    // declared first.
    sim::SafteEnclosure& enclosure = controller.addSafte({nullptr, &housed});
};

TEST_F(SafteRequests, IdentifyLightsTheSlotThatHoldsTheDevice) {
    ZyrSafteCommand request = command();
    EXPECT_EQ(request.getSafteConfig()->getDeviceSlotCount(), 2);

    EXPECT_THAT(request.identify(true, 77), HasCode(-2));
    EXPECT_THAT(controller.writes(), IsEmpty());

    EXPECT_THAT(request.identify(true, 5), IsSuccess());
    EXPECT_EQ(controller.log.back().cdb, hex("3B 01 00 00 00 00 00 00 40 00"));
    EXPECT_EQ(controller.log.back().data, sim::slice({0x12, 1, 4}, 0, 64));
    EXPECT_THAT(enclosure.identifiedSlots, ElementsAre(1));
    EXPECT_THAT(request.identify(false, 5), IsSuccess());
    EXPECT_THAT(enclosure.identifiedSlots, IsEmpty());
}

TEST_F(SafteRequests, TheSlotHashFollowsTheSlotsButNotAFailure) {
    ZyrSafteCommand request = command();
    // Two slots of four bytes each; the hash takes the last byte of each: 1 * 101 + 131 = 232.
    controller.answer({.nth = 1}, sim::success(hex("09 09 09 01 09 09 09 83")));
    EXPECT_THAT(request.readSlotStatus(), IsSuccess());
    EXPECT_EQ(request.getSlotHash(), 1u * 101 + 0x83);

    controller.fail({});
    EXPECT_THAT(request.readSlotStatus(), HasCode(-5));
    EXPECT_EQ(request.getSlotHash(), 1u * 101 + 0x83);
}

TEST_F(SafteRequests, NothingIsSentWithoutTheRecords) {
    ZyrSafteCommand unread = command(false);
    EXPECT_EQ(unread.getSafteStatus(), nullptr);
    EXPECT_THAT(unread.identify(true, 5), HasCode(-2));
    EXPECT_THAT(unread.readSlotStatus(), HasCode(-2));
    EXPECT_THAT(controller.log, IsEmpty());

    controller.fail({.nth = 1});
    // The constructor's first read fails, and neither the second read nor the identify write
    // follows it.
    EXPECT_THAT(command().identify(true, 5), HasCode(-5));
    EXPECT_THAT(controller.log, SizeIs(1));
}

using SesRequests = TransportTest;

TEST_F(SesRequests, APageGetterTellsOfAFailureAndLeavesNoOldBytes) {
    ZyrSESCommand request(0, pathOf(controller.addSes({&disk}).path()), 2048, false);
    Buffer page;
    EXPECT_TRUE(request.getEnclosureStatusPage(page));
    EXPECT_EQ(page.Size(), 2048u);
    EXPECT_EQ(page.getByte(0), 2);

    controller.fail({Op::ReceiveDiagnostic});
    EXPECT_FALSE(request.getSupportedDiagnosticPages(page));
    // A fresh buffer of the 255 bytes asked for, so nothing of the earlier 2048 is left.
    EXPECT_EQ(page, Buffer(255));
}

}  // namespace
