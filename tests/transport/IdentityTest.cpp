/*
 * Checks the requests that identify a disk and its port: mode page 0x19 with its loss time and
 * phys, true IDs, disk names and unit readiness. A ZyrProtocolSpecificPort sends its reads while
 * it is constructed, so faults meant for them are set before readPort() and faults meant for the
 * setter after it. The setter reads the page once more and writes that fresh copy back.
 */
#include "tests/transport/DescribePhy.h"
#include "tests/transport/TransportTest.h"
#include "transport/identity/ZyrGetDiskInfo.h"
#include "transport/identity/ZyrGetTrueID.h"
#include "transport/identity/ZyrProtocolSpecificPort.h"
#include "transport/identity/ZyrTestUnitReady.h"

namespace {

using sim::Op;
using testing::IsEmpty;

bool asksForPhys(const sim::Request& request) { return request.cdb.at(3) == 1; }

struct Identity : TransportTest {
    ZyrProtocolSpecificPort readPort(const char* address = "") {
        return {kAdapter, diskPath, address};
    }
};

TEST_F(Identity, RequestsSendTheirHeaders) {
    disk.phys = 2;
    EXPECT_TRUE(readPort().setITNexusLossTime(1));
    // Only now, because the port above needs the simulated disk's real pages to get as far as its
    // write.
    answerAllWith(sim::success());
    ZyrGetTrueID(kAdapter, diskPath, controllerPath);
    ZyrGetDiskInfo(kAdapter, diskPath);
    ZyrTestUnitReady(kAdapter, diskPath).getPage();

    // Six requests come from the port: current page, changeable mask, the phy page's first 20
    // bytes, the whole phy page, the second read and the write. Two phys of 48 bytes make the
    // whole page 20 + 2 * 48 = 116, or 0x74.
    const Header headers[] = {
        {"1A 00 19 00 14 00", 0, 20, 5},
        {"1A 00 59 00 14 00", 0, 20, 5},
        {"1A 00 19 01 14 00", 0, 20, 5},
        {"1A 00 19 01 74 00", 0, 116, 5},
        {"1A 00 19 00 14 00", 0, 20, 5},
        {"15 11 00 00 14 00", 1, 20, 5},
        {"5A 00 0B 00 00 00 00 08 00 00", 2, 2048},
        {"EE 00 00 00 00 00 00 00 20 00 00 00", 0, 32},
        {"00 00 00 00 00 00", 1, 0, 60, 0},
    };
    ASSERT_EQ(controller.log.size(), std::size(headers));
    for (std::size_t i = 0; i < std::size(headers); ++i) {
        expectHeader(controller.log[i], disk.path(), headers[i]);
    }
}

TEST_F(Identity, TheControllerTellsTrueIDsAndDiskNames) {
    sim::Disk& other = controller.addDisk({.id = 9, .reportedId = 4});
    const _LDTree otherPath = pathOf(other.path());
    // The first path is the one that is asked, the second the one looked up; the answer is the id
    // 9 and not the reportedId 4.
    EXPECT_EQ(ZyrGetTrueID(kAdapter, controllerPath, otherPath).trueID(), 9);
    controller.alter({Op::TrueId},
                     [](const sim::Request&, sim::Reply& reply) { reply.data.clear(); });
    EXPECT_EQ(ZyrGetTrueID(kAdapter, controllerPath, otherPath).trueID(), std::nullopt)
        << "a reply without data";
    controller.clearFaults();

    const sim::Array& array = controller.addArray(sim::Level::Raid1, {&disk, &other});
    const ZyrGetDiskInfo info(kAdapter, pathOf(array.path()));
    EXPECT_EQ(sim::slice(bytesOf(info.getDiskInfo()), 16, 4), hex("73 64 61 FF"));
}

TEST_F(Identity, AUnitIsReadyUntilItSaysOtherwise) {
    // Sense key 2 with these codes, or key 5 with 0x25, means not ready. The pairs 5/0x04 and
    // 6/0x3A show that neither key nor code decides alone.
    const std::pair<sim::Reply, bool> cases[] = {
        {sim::checkCondition(5, 0x25), false}, {sim::checkCondition(2, 0x04), false},
        {sim::checkCondition(2, 0x05), false}, {sim::checkCondition(2, 0x3A), false},
        {sim::checkCondition(5, 0x04), true},  {sim::checkCondition(6, 0x3A), true},
        {sim::firmwareStatus(), true},
    };
    for (const auto& [reply, ready] : cases) {
        controller.clearLog();
        ZyrTestUnitReady unit(kAdapter, diskPath);
        EXPECT_TRUE(unit.isUnitReady());
        EXPECT_THAT(controller.log, IsEmpty());

        answerAllWith(reply);
        unit.getPage();
        EXPECT_EQ(unit.isUnitReady(), ready) << testing::PrintToString(reply.sense);

        controller.clearFaults();
        // One good answer is enough to make the unit ready again.
        unit.getPage();
        EXPECT_TRUE(unit.isUnitReady());
    }
}

TEST_F(Identity, ANewLossTimeIsWrittenIntoThePageJustRead) {
    ZyrProtocolSpecificPort port = readPort();
    EXPECT_EQ(port.getITNexusLossTime(), 2000);
    EXPECT_TRUE(port.setITNexusLossTime(500));
    EXPECT_EQ(disk.nexusLossTime, 500);

    // The write keeps the block descriptor and AB CD, but clears the first three header bytes,
    // turns 0x99 into 0x19, zeroes the FF and stores 2000 as 07 D0 in bytes 16 and 17.
    answerAllWith(
        sim::success(hex("13 01 10 08  01 02 03 04 05 06 07 08  99 06 16 FF 00 01 AB CD")));
    EXPECT_TRUE(port.setITNexusLossTime(2000));
    EXPECT_EQ(controller.log.back().data,
              hex("00 00 00 08  01 02 03 04 05 06 07 08  19 06 16 00 07 D0 AB CD"));

    controller.clearFaults();
    controller.fail({Op::ModeSelect});
    EXPECT_FALSE(port.setITNexusLossTime(2000));
}

TEST_F(Identity, NoLossTimeIsWrittenAfterABadSecondRead) {
    const std::string head = "13 00 00 08  00 00 00 00 00 00 02 00 ";
    const std::pair<const char*, sim::Reply> cases[] = {
        {"failed", sim::checkCondition(4, 0x44)},
        {"empty", sim::success()},
        {"subpage format", sim::success(hex(head + "59 06 06"))},
        {"another length", sim::success(hex(head + "19 0E 06"))},
        {"not SAS", sim::success(hex(head + "19 06 01"))},
    };
    for (const auto& [why, reply] : cases) {
        SCOPED_TRACE(why);
        controller.clearFaults();
        // Built before the fault is set, so that its own reads succeed and the second read inside
        // the setter is the bad one.
        ZyrProtocolSpecificPort port = readPort();
        controller.answer({Op::ModeSense}, reply);
        EXPECT_FALSE(port.setITNexusLossTime(500));
        EXPECT_THAT(controller.writes(), IsEmpty());
    }
}

TEST_F(Identity, AHalfChangeableLossTimeIsLeftAlone) {
    // Bytes 16 and 17 of the mask cover the loss time; clearing one of them makes half the field
    // fixed, and the setter then refuses without sending anything.
    controller.alter({.where = [](const sim::Request& r) { return r.cdb.at(2) == 0x59; }},
                     [](const sim::Request&, sim::Reply& reply) { reply.data.at(17) = 0; });
    ZyrProtocolSpecificPort port = readPort();
    controller.clearLog();
    EXPECT_FALSE(port.getITNexusLossTimeChangeable());
    EXPECT_FALSE(port.setITNexusLossTime(500));
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(Identity, PhysComeOnlyFromTheBytesThatTheCommandAskedFor) {
    // A length of one byte allows at most four phys: 20 + 4 * 48 = 212, while a fifth would need
    // 260.
    const struct {
        std::uint8_t claimed, lengthByte;
        std::size_t dataLength;
        int count, readable;
    } cases[] = {
        {1, 68, 68, 1, 1},   {4, 212, 212, 4, 4},   {5, 212, 212, 4, 4},
        {8, 212, 212, 4, 4}, {255, 212, 212, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(+c.claimed);
        // Bytes past the asked length are filled too, so a phy read from there would show up as
        // readable.
        sim::Bytes page(2048, 0xEE);
        sim::putBytes(page, 12, {0x59, 0x01, 0, 0, 0, 0, 0, c.claimed});
        answerAllWith(sim::success(page));

        const ZyrProtocolSpecificPort port = readPort();
        EXPECT_EQ(controller.log.back().cdb[4], c.lengthByte);
        EXPECT_EQ(controller.log.back().data.size(), c.dataLength);
        EXPECT_EQ(port.getPhyCount(), c.count);
        int readable = 0;
        while (port.getPhy(readable)) ++readable;
        EXPECT_EQ(readable, c.readable);
    }
}

TEST_F(Identity, APhyPageThatShrankIsNotKept) {
    disk.phys = 4;
    // The 20-byte read claims four phys and the full read two, so the pages disagree and no phy is
    // kept.
    controller.alter({.where = asksForPhys, .nth = 2},
                     [](const sim::Request&, sim::Reply& reply) { reply.data.at(19) = 2; });
    const ZyrProtocolSpecificPort port = readPort();
    EXPECT_EQ(port.getPhyCount(), 0);
    EXPECT_EQ(port.getPhy(0), nullptr);
}

TEST_F(Identity, ADescriptorBecomesAPhyAndGivesTheSpeed) {
    sim::Bytes page(68);
    sim::putBytes(
        page, 12,
        hex("59 01 00 00 00 06 00 01"
            " 00 03 00 00 A1 F9 FF 09  50 00 C5 00 0A BC DE F1  50 01 02 03 04 05 06 07  0B"));
    // Byte 32 of the descriptor packs the lowest rates, 8 programmed and 7 in hardware, and byte
    // 33 the highest, 10 and 9.
    sim::putBytes(page, 20 + 32, hex("87 A9"));
    answerAllWith(sim::success(page));

    const std::unique_ptr<SASPhy> phy = readPort().getPhy(0);
    ASSERT_NE(phy, nullptr);
    EXPECT_EQ(phy->getPhyID(), 3u);
    EXPECT_EQ(describe(*phy),
              "5000C5000ABCDEF1 0/0 -> 5001020304050607 phy 11 14/8 type 2, rate 9 of 8-10 in 7-9, "
              "0 changes");

    // The first 16 characters have to match a phy's address in upper case; a match at rate 9 gives
    // 401, at rate 8 gives 400, and no match gives 0x7FFFFFFF.
    EXPECT_EQ(readPort("5000C5000ABCDEF1 and more").getCurrentSpeed(), 401);
    EXPECT_EQ(readPort("5000c5000abcdef1").getCurrentSpeed(), 0x7FFFFFFF);
    EXPECT_EQ(readPort(nullptr).getCurrentSpeed(), 0x7FFFFFFF);
    page[20 + 5] = 8;
    answerAllWith(sim::success(page));
    EXPECT_EQ(readPort("5000C5000ABCDEF1").getCurrentSpeed(), 400);
}

}  // namespace
