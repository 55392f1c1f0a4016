#include "tests/support/CapturedStream.h"
#include "tests/transport/TransportTest.h"
#include "transport/config/ZyrAdapterConfigPage.h"
#include "transport/config/ZyrAdapterPhysDevicePage.h"
#include "transport/config/ZyrControllerConfig.h"
#include "transport/config/ZyrControllerConfigPage.h"
#include "transport/config/ZyrControllerFuncPage.h"
#include "transport/config/ZyrDeviceConfigPage.h"
#include "transport/config/ZyrDeviceFuncPage.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

using ConfigPages = TransportTest;

/// A list that claims `count` records, in a data area of counting bytes.
sim::Reply listOf(std::uint16_t count) {
    sim::Bytes data = counting(2048);
    put(data, sim::le16(0), count);
    return sim::success(data);
}

std::vector<std::int64_t> fieldsOf(const ZyrDeviceDef& d) {
    return {d.getSD_Channel(),
            d.getSD_Device(),
            d.getSD_LUN(),
            d.getSD_SCSIDevType(),
            d.getSD_Capacity(),
            d.getSD_CapacityHigh(),
            d.getSD_Capability(),
            d.getSD_State(),
            d.getSD_Speed(),
            d.getSD_CurrentSpeed(),
            d.getSD_SOffset(),
            d.getSD_BWidth(),
            d.getSD_ExtendedAttributes(),
            d.getSD_PortNumber(),
            d.getSD_PortMultiplierId(),
            d.getSD_WorldWideID0(),
            d.getSD_WorldWideID1()};
}

TEST_F(ConfigPages, SendTheirHeaders) {
    answerAllWith(sim::success());
    ZyrControllerConfig(kAdapter, diskPath, 0x105);
    ZyrControllerFuncPage(kAdapter, diskPath);
    ZyrDeviceFuncPage(kAdapter, diskPath);
    ZyrAdapterPhysDevicePage(kAdapter, diskPath, 2);

    const Header headers[] = {
        {"5A 00 00 05 00 00 00 08 00 00", 0, 2048},
        {"5A 00 03 00 00 00 00 08 00 00", 0, 2048},
        {"5A 00 00 00 00 00 00 08 00 00", 0, 2048},
        {"5A 00 01 02 00 00 00 08 00 00", 0, 2048},
    };
    ASSERT_EQ(controller.log.size(), std::size(headers));
    for (std::size_t i = 0; i < std::size(headers); ++i) {
        expectHeader(controller.log[i], disk.path(), headers[i]);
    }
}

TEST_F(ConfigPages, DescribeTheControllerItsChannelAndItsDevices) {
    controller.reservedAtStart = 9;
    const sim::Disk& big = controller.addDisk({.channel = 1, .id = 6, .blocks = (3ull << 32) + 5});

    const ZyrControllerConfig root(kAdapter, pathOf(sim::kRootPath), 0);
    const ZyrControllerConfigPage self(root.getConfigPage(0).value().getUTPage());
    EXPECT_EQ(self.getCT_ReservedInBeginning(), 9);
    EXPECT_EQ(self.getCT_ReservedInEnd(), 128u);

    const ZyrControllerConfig units(kAdapter, controllerPath, 0);
    std::optional<ZyrAdapterConfigPage> channel;
    std::optional<ZyrDeviceConfigPage> last;
    for (unsigned i = 0; const auto unit = units.getConfigPage(i); ++i) {
        if (unit->getUT_Qualifier() == ZyrConfigPage::kChannel) channel.emplace(unit->getUTPage());
        if (unit->getUT_Qualifier() == ZyrConfigPage::kDevice) last.emplace(unit->getUTPage());
    }
    ASSERT_TRUE(channel && last);
    EXPECT_EQ(channel->getAT_PCIVendorId(), 0x1F7A);
    EXPECT_EQ(channel->getAT_PCIBus(), 3);
    EXPECT_EQ(channel->getAT_PhysInterface(), 5);
    EXPECT_EQ(last->getDT_Path(), pathOf(sim::belowController(big.path())));
    EXPECT_EQ(last->getDT_ReportedBus(), 1);
    EXPECT_EQ(last->getDT_ReportedId(), 6);
}

TEST_F(ConfigPages, ListsEndAtTheirCountOrAtTheDataArea) {
    const struct {
        sim::Reply reply;
        unsigned units, scsi, sas;
    } cases[] = {
        {listOf(0), 0, 0, 0},
        {listOf(3), 3, 3, 3},
        {listOf(0xFFFF), 18, 85, 32},
        {{.status = sim::kRefused, .data = listOf(3).data}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        answerAllWith(c.reply);
        const ZyrControllerConfig config(kAdapter, controllerPath, 0);
        const ZyrAdapterPhysDevicePage list(kAdapter, controllerPath, 0);
        ZyrDeviceDef device;
        unsigned units = 0, scsi = 0, sas = 0;
        while (config.getConfigPage(units)) ++units;
        while (list.getSCSIDevice(scsi, device)) ++scsi;
        while (list.getSASDevice(sas, device)) ++sas;
        EXPECT_EQ(std::tie(units, scsi, sas), std::tie(c.units, c.scsi, c.sas));
    }
}

TEST_F(ConfigPages, BothFormsOfDeviceRecordAnswerTheSameFields) {
    sim::Reply reply = listOf(2);
    reply.data[4 + 10] = 0;  // the first SAS device is not behind a port multiplier
    answerAllWith(reply);
    const ZyrAdapterPhysDevicePage list(kAdapter, controllerPath, 0);
    ZyrDeviceDef device;

    ASSERT_TRUE(list.getSASDevice(1, device));  // from byte 0x24
    EXPECT_TRUE(device.isSAS());
    EXPECT_THAT(fieldsOf(device),
                ElementsAre(0x24, 0x25, 0x26, 0x27, 0x37363534, 0x3B3A3938, 0x28, 0x29, 0x2A, 0x2B,
                            0, 1, 0x2C, 0x2D, 0x2F, 0x3F3E3D3C, 0x43424140));
    ASSERT_TRUE(list.getSASDevice(0, device));
    EXPECT_EQ(device.getSD_PortMultiplierId(), 0x7FFFFFFFu);

    ASSERT_TRUE(list.getSCSIDevice(1, device));  // from byte 0x1C
    EXPECT_FALSE(device.isSAS());
    EXPECT_THAT(fieldsOf(device),
                ElementsAre(0, 0x1D1C, 0x1F1E, 0x2524, 0x23222120, 0, 0x26, 0x27, 0x2B2A2928,
                            0x2F2E2D2C, 0x30, 0x31, 0x32, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0));
}

TEST_F(ConfigPages, AMemberStateOutsideTheDataAreaIsZero) {
    answerAllWith(sim::success(counting(2048)));
    const ZyrDeviceFuncPage page(kAdapter, diskPath);
    EXPECT_EQ(page.getDF_PhysState(0), 0x1514);
    EXPECT_EQ(page.getDF_PhysState(6), page.getDF_EndPointHigh() & 0xFFFF);
    EXPECT_EQ(page.getDF_PhysState(1013), 0xFFFE);
    for (const int outside : {1014, -1, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(page.getDF_PhysState(outside), 0) << outside;
    }
}

TEST_F(ConfigPages, TheFunctionPagePrintsItsMainFields) {
    answerAllWith(sim::success(counting(2048)));
    const ZyrControllerFuncPage page(kAdapter, controllerPath);
    EXPECT_THAT(diagnosticsOf(0, [&] { page.print(); }),
                AllOf(StartsWith("ZyrControllerFuncPage\nCF_Capabilities: 3020100\n"),
                      EndsWith("\nCF_MaxRAIDMembers: 46\nCF_Gt2TbSupport: 4d\n")));
}

}  // namespace
