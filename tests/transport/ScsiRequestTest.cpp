#include "foundation/SCSICommand.h"
#include "tests/transport/TransportTest.h"
#include "transport/scsi/ZyrAdapterDeviceSettings.h"
#include "transport/scsi/ZyrHardDriveCachePolicy.h"
#include "transport/scsi/ZyrHardDriveSMARTData.h"
#include "transport/scsi/ZyrInquiry.h"
#include "transport/scsi/ZyrInquiryVPD.h"
#include "transport/scsi/ZyrReadDevice.h"
#include "transport/scsi/ZyrSCSIPassthrough.h"
#include "transport/scsi/ZyrUnitSerialNumber.h"
#include "transport/scsi/ZyrWriteDevice.h"

namespace {

using sim::Bytes;
using sim::Op;
using testing::IsEmpty;
using testing::SizeIs;

class ScsiRequests : public TransportTest {
protected:
    /// Has the drive answer every read of that page with `page`.
    void script(Op op, std::uint8_t code, const Bytes& page) {
        controller.answer(
            {.op = op,
             .where = [=](const sim::Request& request) { return request.cdb[2] == code; }},
            sim::success(page));
    }
};

TEST_F(ScsiRequests, InquiryFieldsLieInsideWhatWasRead) {
    disk.product = "NV-73";
    disk.serial = "SN123456";
    const ZyrInquiry full(0, diskPath, 164, 0);
    EXPECT_EQ(full.getVendorId().text(0, 99), "NORVANE ");
    EXPECT_EQ(full.getProductId().text(0, 99), "NV-73           ");
    EXPECT_EQ(full.getFirmware().text(0, 99), "0100");
    EXPECT_EQ(full.getSerialNumber().text(0, 8), "SN123456");
    EXPECT_EQ(full.getFruPartNumber().text(0, 8), "FRU-4471");
    EXPECT_TRUE(ZyrInquiry(0, diskPath, 36, 0).getFruPartNumber().empty());

    for (const auto& [field, version] : {std::pair<std::uint8_t, int>{0xFD, 5}, {6, 0}}) {
        controller.answer({.nth = 1}, sim::success({0, 0, field}));
        EXPECT_EQ(ZyrInquiry(0, diskPath, 36, 0).getANSIVersion(), version);
    }
    controller.fail({});
    EXPECT_TRUE(ZyrInquiry(0, diskPath, 36, 0).getVendorId().empty());
}

TEST_F(ScsiRequests, TheSerialNumberIsMadePrintable) {
    ZyrInquiryVPD request(0, diskPath, 0);
    script(Op::Vpd, 0x80, hex("00 80 00 07 20 20 41 07 42 20 20 43"));
    EXPECT_EQ(request.getUnitSerialNumber(), "  A?B");

    controller.clearFaults();
    controller.fail({});
    EXPECT_EQ(request.getUnitSerialNumber(), "");
    EXPECT_THAT(request.getRet(), HasCode(-5));
}

// Before the allocation length grew to two bytes, byte 3 was reserved: an older device reads
// byte 4 alone, and would take a length of 2048 for 0.
TEST_F(ScsiRequests, AnOlderDeviceGivesItsPagesToo) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older" : "present");
        disk.oneByteInquiryLength = older;
        ZyrInquiryVPD request(0, diskPath, 0);
        EXPECT_EQ(request.getUnitSerialNumber(), disk.serial);
        EXPECT_EQ(ZyrUnitSerialNumber(0, diskPath, 0).getSerialNumber(), disk.serial);
        std::uint32_t first = 0, second = 0;
        EXPECT_TRUE(request.getSASAddress(first, second));
        EXPECT_EQ(second, __builtin_bswap32(static_cast<std::uint32_t>(disk.sasAddress >> 32)));
        EXPECT_EQ(first, __builtin_bswap32(static_cast<std::uint32_t>(disk.sasAddress)));
    }

    // A page longer than one byte can say is read again, whole; the address lies at its end.
    disk.oneByteInquiryLength = false;
    ZyrInquiryVPD request(0, diskPath, 0);
    Bytes page = hex("00 83 01 4C");
    for (int i = 0; i < 5; ++i) {
        const Bytes vendor{0x02, 0x00, 0x00, 60};
        page.insert(page.end(), vendor.begin(), vendor.end());
        page.resize(page.size() + 60, 'v');
    }
    const Bytes device = hex("61 A3 00 08 50 00 00 00 03 00 00 00");
    page.insert(page.end(), device.begin(), device.end());
    ASSERT_EQ(page.size(), 4u + 0x14C);
    script(Op::Vpd, 0x83, page);
    std::uint32_t first = 0, second = 0;
    EXPECT_TRUE(request.getSASAddress(first, second));
    EXPECT_EQ(first, 0x03u);
    EXPECT_EQ(second, 0x50u);
}

TEST_F(ScsiRequests, PagesThatTheDriveDoesNotListAreNotAskedFor) {
    disk.vpdPages = {0x00, 0xB0};
    ZyrInquiryVPD request(0, diskPath, 0);
    EXPECT_TRUE(request.supportsPage(0xB0));
    controller.clearLog();

    std::uint32_t first = 1, second = 1;
    EXPECT_FALSE(request.getSASAddress(first, second));
    EXPECT_EQ(first | second, 0u);
    EXPECT_EQ(request.getUnitSerialNumber(), "");
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(ScsiRequests, TheMostTellingSasAddressWins) {
    const std::string port = "61 93 00 08 50 00 00 00 01 00 00 00 ";
    const std::string unit = "01 03 00 08 50 00 00 00 02 00 00 00 ";
    const std::string device = "61 A3 00 08 50 00 00 00 03 00 00 00 ";
    const struct {
        const char* why;
        std::string descriptors;
        std::uint32_t first;
        int length = -1;
    } cases[] = {
        {"port alone", port, 1},
        {"unit over port", unit + port, 2},
        {"device over both", port + device + unit, 3},
        {"the later of a kind", unit + "F1 03 00 08 50 00 00 00 04 00 00 00", 4},
        {"after one of another length", "02 01 00 01 41 " + port, 1},
        {"16 bytes long", "01 03 00 10 50 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00", 0},
        {"text", "02 03 00 08 50 00 00 00 02 00 00 00", 0},
        {"not NAA", "01 02 00 08 50 00 00 00 02 00 00 00", 0},
        {"unit with a protocol", "61 83 00 08 50 00 00 00 02 00 00 00", 0},
        {"port of another protocol", "01 93 00 08 50 00 00 00 01 00 00 00", 0},
        {"cut off by the page's end", port + device, 1, 20},
        {"page longer than the data area", port, 1, 0xFFFF},
    };
    ZyrInquiryVPD request(0, diskPath, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Bytes page = hex("00 83 00 00 " + c.descriptors);
        put(page, sim::be16(2), c.length < 0 ? page.size() - 4 : c.length);
        controller.clearFaults();
        script(Op::Vpd, 0x83, page);

        std::uint32_t first = 9, second = 9;
        EXPECT_EQ(request.getSASAddress(first, second), c.first != 0);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.first != 0 ? 0x50u : 0u);
    }
}

TEST_F(ScsiRequests, ABlockThatWasWrittenReadsBack) {
    const Bytes block(512, 0x5A);
    ZyrWriteDevice(0, diskPath).setPage(block, 70000);
    EXPECT_EQ(disk.sector(70000), block);
    EXPECT_EQ(bytesOf(ZyrReadDevice(0, diskPath, 70000).getZyronaData()), block);
}

TEST_F(ScsiRequests, APassThroughBringsDataAndSenseBackEvenFromAFailure) {
    const Bytes untouched(4, 0xEE), data{1, 2, 3, 4}, sense = hex("70 00 05");
    controller.answer({},
                      {.status = sim::kCheckCondition, .sense = sense, .data = {1, 2, 3, 4, 5}});
    const struct {
        int direction;
        const Bytes& read;
        bool bringsSense;
    } cases[] = {
        {0, data, false}, {1, untouched, false}, {2, data, false}, {3, untouched, true},
        {4, data, true},  {5, untouched, false},  // the data area is empty, the read buffer is not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        SCSICommand command(Buffer(hex("C1 00 00 00 00 00")), EnumDirection{c.direction});
        command.setReadData(Buffer(untouched));
        command.setWriteData(Buffer(16));

        EXPECT_EQ(ZyrSCSIPassthrough(0, diskPath, command).send().getSenseKey(), 5u);
        EXPECT_EQ(command.getReadData(), Buffer(c.read));
        EXPECT_EQ(command.getSenseData(),
                  c.bringsSense ? Buffer(sim::slice(sense, 0, 32)) : Buffer());
    }
}

TEST_F(ScsiRequests, TheInitiatorIdIsTheLowHalfOfItsByte) {
    Bytes page;
    put(page, sim::u8(64), 0x37);
    controller.answer({.nth = 1}, sim::success(page));
    EXPECT_EQ(ZyrAdapterDeviceSettings(0, diskPath).getSCSIInitiatorID(), 7);
    controller.fail({});
    EXPECT_EQ(ZyrAdapterDeviceSettings(0, diskPath).getSCSIInitiatorID(), -1);
}

TEST_F(ScsiRequests, SwitchingTheWriteCacheKeepsTheRestOfThePage) {
    ZyrHardDriveCachePolicy policy(0, diskPath);
    EXPECT_EQ(policy.getHardDriveWriteCacheEnable(), EnumHardDriveCacheMode::Disabled);
    EXPECT_TRUE(policy.setHardDriveWriteCacheEnable(true));
    EXPECT_TRUE(disk.writeCache);
    EXPECT_EQ(ZyrHardDriveCachePolicy(0, diskPath).getHardDriveWriteCacheEnable(),
              EnumHardDriveCacheMode::Enabled);

    script(Op::ModeSense, 0x08, hex("1F 01 10 08 01 02 03 04 05 06 07 08 88 12 FF 99"));
    controller.fail({Op::ModeSelect});
    EXPECT_FALSE(policy.setHardDriveWriteCacheEnable(false));
    EXPECT_EQ(controller.log.back().data,
              sim::slice(hex("00 00 00 08 01 02 03 04 05 06 07 08 08 12 03 99"), 0, 32));
}

TEST_F(ScsiRequests, ACachingPageThatIsNotWhereExpectedIsNeverSaved) {
    const char* noDescriptor = "17 00 10 00 88 12 04 00 FF FF 00 00 08 FF FF FF";
    const char* otherPage = "1F 00 10 08 00 00 00 00 00 00 02 00 8A 12 04 00";
    for (const char* page : {noDescriptor, otherPage}) {
        SCOPED_TRACE(page);
        controller.clearFaults();
        ZyrHardDriveCachePolicy policy(0, diskPath);
        script(Op::ModeSense, 0x08, hex(page));
        EXPECT_FALSE(policy.setHardDriveWriteCacheEnable(true));
        EXPECT_EQ(policy.getHardDriveWriteCacheEnable(), EnumHardDriveCacheMode::Unknown);

        script(Op::ModeSense, 0x48, hex(page));
        EXPECT_FALSE(ZyrHardDriveCachePolicy(0, diskPath).getHardDriveWriteCacheChangeable());
    }
    EXPECT_THAT(controller.writes(), IsEmpty());
}

TEST_F(ScsiRequests, AFixedWriteCacheIsLeftAlone) {
    disk.writeCacheChangeable = false;
    EXPECT_FALSE(ZyrHardDriveCachePolicy(0, diskPath).setHardDriveWriteCacheEnable(true));
    EXPECT_THAT(controller.log, SizeIs(2));
}

TEST_F(ScsiRequests, OnlyAFailurePredictionIsASmartError) {
    const struct {
        std::uint8_t key, asc, ascq;
        bool error;
    } cases[] = {
        {0xF0, 0x5D, 0xFF, true}, {0, 0x5D, 0, true}, {1, 0x5D, 0xFF, false},
        {0, 0x5D, 0x10, false},   {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        controller.answer({.op = Op::RequestSense, .nth = 1},
                          sim::success({0x70, 0, c.key, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.asc, c.ascq}));
        EXPECT_EQ(ZyrHardDriveSMARTData(0, diskPath).getSMARTErrorOccurred(), c.error)
            << &c - cases;
    }

    disk.predictsFailure = true;
    EXPECT_TRUE(ZyrHardDriveSMARTData(0, diskPath).getSMARTErrorOccurred());
    controller.fail({Op::ModeSense});
    EXPECT_FALSE(ZyrHardDriveSMARTData(0, diskPath).getSMARTErrorOccurred());
}

}  // namespace
