#include "tests/support/CapturedStream.h"
#include "tests/transport/DescribePhy.h"
#include "tests/transport/TransportTest.h"
#include "transport/csmi/CSMIGetNVSegmentProperties.h"
#include "transport/csmi/CSMIGetPhyInfo.h"
#include "transport/csmi/CSMIGetQrvxControllerConfig.h"
#include "transport/csmi/CSMIReadNVSegment.h"
#include "transport/csmi/CSMISASCntlrConfig.h"
#include "transport/csmi/CSMISMPPassthrough.h"
#include "transport/csmi/CSMIWriteNVSegment.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

using Csmi = TransportTest;

TEST_F(Csmi, RequestsSendTheirBuffers) {
    answerAllWith(sim::success());
    CSMIGetQrvxControllerConfig{kAdapter};
    CSMIGetNVSegmentProperties(kAdapter, 0x0102);
    CSMIWriteNVSegment(kAdapter, 512).send(1, 0x0200, 3, hex("A1 B2 C3 D4").data());
    CSMIReadNVSegment(kAdapter, 512).send(1, 0x0200, 512);
    CSMIGetPhyInfo{kAdapter};
    CSMISASCntlrConfig{kAdapter};
    EXPECT_EQ(diagnosticsOf(0, [] { CSMISMPPassthrough{kAdapter}; }),
              "Result of CSMISMPPassthrough page retrieval = 0\n");

    const struct {
        unsigned long code;
        std::size_t length;
        const char* fields;
    } buffers[] = {
        {0xCC778001, 40, ""},
        {0xCC778002, 40, "00 00 00 00  02 01"},
        {0xCC778003, 551, "00 00 00 00  01 00 00 00  00 02 00 00  03 00 00 00  A1 B2 C3"},
        {0xCC778004, 555, "00 00 00 00  01 00 00 00  00 02 00 00  00 02 00 00"},
        {0xCC770014, 2072, ""},
        {0xCC770002, 200, ""},
        {0xCC770017, 2088, ""},
    };
    ASSERT_EQ(controller.log.size(), std::size(buffers));
    for (std::size_t i = 0; i < std::size(buffers); ++i) {
        sim::Bytes expected(buffers[i].length);
        put(expected, sim::le32(4), buffers[i].length);
        put(expected, sim::le32(12), 60);
        sim::putBytes(expected, 20, hex(buffers[i].fields));
        EXPECT_EQ(controller.log[i].code, buffers[i].code);
        EXPECT_EQ(controller.log[i].data, expected) << i;
    }
}

TEST_F(Csmi, OnlyThreeCodesSendDataByTheirHeader) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0xCC770004, 1}, {0xCC770015, 1}, {0xCC770023, 1}, {0xCC770022, 0}};
    for (const auto& [code, direction] : cases) {
        LinuxCSMICommand command(kAdapter, code, 20);
        command.setupBuffer();
        EXPECT_EQ(command.getBuffer().le16(16), direction) << std::hex << code;
    }
}

TEST_F(Csmi, TheDriversReturnCodeFailsARequestUnlessTheIoctlDid) {
    answerAllWith({.status = 3, .data = counting(200)});
    const CSMISASCntlrConfig refused(kAdapter);
    EXPECT_THAT(refused.getRet(), HasCode(-5));
    EXPECT_EQ(refused.getRet().getAPIReturn(), 3);
    EXPECT_EQ(refused.getDriverMajorRevision(), 0);

    answerAllWith({.error = EIO, .status = 3});
    const Ret lost = CSMISASCntlrConfig(kAdapter).getRet();
    EXPECT_THAT(lost, HasCode(-4));
    EXPECT_EQ(lost.getAPIReturn(), 0);

    EXPECT_EQ(CSMISASCntlrConfig(kAdapter + 1).getRet(), Ret(-3));
}

TEST_F(Csmi, ReadsVersionsAndIdentity) {
    const CSMISASCntlrConfig v(kAdapter);
    EXPECT_EQ((sim::ControllerSpec::Version{v.getDriverMajorRevision(), v.getDriverMinorRevision(),
                                            v.getDriverBuildVersion(), v.getVornVersion()}),
              controller.driverVersion);
    EXPECT_EQ((sim::ControllerSpec::Version{v.getBIOSMajorVersion(), v.getBIOSMinorVersion(),
                                            v.getBIOSBuildRevision(), v.getBIOSReleaseRevision()}),
              controller.biosVersion);

    const CONFIG_DATA config = CSMIGetQrvxControllerConfig(kAdapter).getConfigData();
    EXPECT_EQ(config.usPCIDeviceID, controller.pci.deviceId);
    EXPECT_EQ(config.usPCISubsystemID, controller.pci.subDeviceId);
    EXPECT_EQ(config.usFlashDeviceID, controller.flash.deviceId);
}

TEST_F(Csmi, AnEntryBecomesAPhy) {
    sim::Bytes info(2072);
    info[20] = 200;
    sim::putBytes(info, 24 + 64, counting(64));
    info[24 + 64 + 36] = 0x20;
    info[24 + 128 + 36] = 0x40;
    answerAllWith(sim::success(info));

    const CSMIGetPhyInfo phys(kAdapter);
    const std::unique_ptr<SASPhy> phy = phys.getPhy(1);
    ASSERT_NE(phy, nullptr);
    EXPECT_EQ(phy->getPhyID(), 1u);
    EXPECT_EQ(describe(*phy),
              "0C0D0E0F10111213 2/3 -> 3031323334353637 phy 56 38/39 type 2, rate 29 of 1-1 in "
              "14-15, 32 changes");
    EXPECT_EQ(phys.getPhy(2)->getProperties().attachedDeviceType, EnumSASDeviceType::None);
    EXPECT_NE(phys.getPhy(31), nullptr);
    EXPECT_EQ(phys.getPhy(32), nullptr);

    info[20] = 2;
    answerAllWith(sim::success(info));
    EXPECT_EQ(CSMIGetPhyInfo(kAdapter).getPhy(2), nullptr);
}

TEST_F(Csmi, ASegmentRequestHasAStatusOfItsOwn) {
    sim::Bytes data = counting(48);
    put(data, sim::le32(20), 0);
    answerAllWith(sim::success(data));
    CSMIGetNVSegmentProperties properties(kAdapter, 7);
    EXPECT_EQ(properties.getSegmentAttributes(), 0x1D1C);
    EXPECT_EQ(properties.getSegmentSize(), 0x23222120u);
    EXPECT_EQ(properties.getSegmentImageSize(), 0x27262524u);
    CSMIReadNVSegment read(kAdapter, 4);
    read.send(7, 0, 4);
    EXPECT_EQ(bytesOf(read.getData()), hex("28 29 2A 2B"));

    put(data, sim::le32(20), 1);
    answerAllWith(sim::success(data));
    EXPECT_THAT(read.send(7, 0, 4), IsSuccess());
    EXPECT_FALSE(read.isCommandOK());
    EXPECT_EQ(read.getStatus(), 1u);
    EXPECT_TRUE(read.getData().empty());
}

TEST_F(Csmi, APieceBeyondTheCapacityIsNotSentAndNotOK) {
    answerAllWith(sim::success());
    const sim::Bytes piece(513);
    CSMIReadNVSegment read(kAdapter, 512);
    CSMIWriteNVSegment write(kAdapter, 512);

    EXPECT_EQ(read.send(1, 0, 513), Ret(-2));
    EXPECT_FALSE(read.isCommandOK());
    EXPECT_EQ(write.send(1, 0, 513, piece.data()), Ret(-2));
    EXPECT_FALSE(write.isCommandOK());
    EXPECT_EQ(write.send(1, 0, 512, nullptr), Ret(-2));
    EXPECT_THAT(controller.log, IsEmpty());

    write.send(1, 0, 512, piece.data());
    EXPECT_TRUE(write.isCommandOK());
}

TEST_F(Csmi, DumpsItsHeaderAndItsReply) {
    EXPECT_THAT(
        diagnosticsOf(0x300, [] { CSMIGetQrvxControllerConfig{kAdapter}; }),
        AllOf(StartsWith("\n\nInput buffer (CSMI)\n"
                         " 0: 00000000\n 4: 00000028\n 8: 00000000\n c: 0000003c\n10: 00000000\n"
                         "\n\nOutput buffer (CSMIGetQrvxControllerConfig)\n"),
              EndsWith("\n20: 00da0001\n24: 00000000\n")));
}

}  // namespace
