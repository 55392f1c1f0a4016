/*
 * Builds SCSI and ATA pass-through commands and compares their bytes, direction and buffer sizes
 * with expected values. It then checks what a command does with sizes that do not fit its fields,
 * with data left from an earlier use, and with transfers in both directions. The last test sets
 * fields of a VPD page that share a byte or have a fixed length.
 */
#include <gmock/gmock.h>

#include "foundation/SCSICommand.h"
#include "foundation/VPDData.h"

namespace {

using Build = void (*)(SCSICommand&);

std::string hexOf(const Buffer& buffer) {
    std::string text;
    for (const std::uint8_t byte : buffer.view()) {
        // Room for a blank, two digits and the terminator. The first byte gets no blank in front.
        char digits[4];
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}

TEST(SCSICommand, BuildsTheStandardCommandBlocks) {
    // Lengths in the plain SCSI blocks have the high byte first: 600 is 0x258 and appears as 02
    // 58. The ATA blocks put the low byte first, so 0x1234 appears as 34 12. Reads and writes
    // count sectors of 512 bytes, so two sectors make a transfer of 1024.
    const struct {
        Build build;
        const char* block;
        int direction;
        std::uint32_t transfer, sense;
    } cases[] = {
        {[](auto& c) { c.initInquiry(0); }, "12 00 00 00 FF 00", 4, 255, 255},
        {[](auto& c) { c.initInquiry(0x80); }, "12 01 80 00 FF 00", 4, 255, 255},
        {[](auto& c) { c.initInquiry(0x83, 600, true); }, "12 01 83 02 58 00", 4, 600, 600},
        {[](auto& c) { c.initTestUnitReady(); }, "00 00 00 00 00 00", 5, 0, 255},
        {[](auto& c) { c.initModeSense(8); }, "1A 08 08 00 FF 00", 4, 255, 255},
        {[](auto& c) { c.initModeSelect(24, nullptr); }, "15 11 00 00 18 00", 3, 24, 255},
        {[](auto& c) { c.initRead(0x01020304, 2, true); }, "28 08 01 02 03 04 00 00 02 00", 4, 1024,
         255},
        {[](auto& c) { c.initWrite(5, 0xFFFF, nullptr, false); }, "2A 00 00 00 00 05 00 FF FF 00",
         3, 0xFFFF * 512, 255},
        {[](auto& c) { c.initReadSES(2, 0x1234); }, "1C 01 02 12 34 00", 4, 0x1234, 255},
        {[](auto& c) { c.initWriteBuffer(5, 0x123456); }, "3B 05 00 00 00 00 12 34 56 00", 3, 0,
         255},
        {[](auto& c) { c.initAtaPassthrough12DownloadMicrocode(7, 0x1234); },
         "A1 0A 06 07 34 12 00 00 00 92 00 00", 3, 0, 255},
        {[](auto& c) { c.initAtaPassthrough12IdentifyDevice(); },
         "A1 08 0E 00 01 00 00 00 00 EC 00 00", 4, 512, 255},
        {[](auto& c) { c.initRead(0xD0, 0xB0, EnumDirection::In); },
         "A1 08 0E D0 01 00 4F C2 00 B0 00 00", 0, 512, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        SCSICommand command;
        c.build(command);
        EXPECT_EQ(hexOf(command.getScsiCmd()), c.block);
        EXPECT_EQ(static_cast<int>(command.getDirection()), c.direction);
        EXPECT_EQ(command.getMaxTransferLength(), c.transfer);
        EXPECT_EQ(command.getSenseData().Size(), c.sense);
    }
}

TEST(SCSICommand, ATransferThatItCannotExpressLeavesNoCommand) {
    // Each size is too large for its field: 0x10000 needs more than the two bytes of a sector
    // count, and 0x1000000 more than the three bytes of a buffer length. The second would also
    // wrap in 32 bits, as 0x800001 sectors of 512 bytes come to 0x100000200, which would look like
    // a single sector.
    const Build builds[] = {
        [](auto& c) { c.initRead(0, 0x10000, false); },
        [](auto& c) { c.initWrite(0, 0x800001, nullptr, false); },
        [](auto& c) { c.initWriteBuffer(5, 0x1000000); },
        [](auto& c) { c.initAtaPassthrough12DownloadMicrocode(7, 0x10000); },
        [](auto& c) { c.initReadSES(2, 0xFFFFFFFF); },
    };
    for (const Build build : builds) {
        SCSICommand command;
        // A valid command comes first, so that a size of 0 shows that the refused one cleared it.
        // Otherwise the old write could be sent in its place.
        command.initWrite(0, 1, nullptr, false);
        build(command);
        EXPECT_EQ(command.getScsiCmdSize(), 0u);
    }
}

TEST(SCSICommand, AReusedCommandSendsOnlyTheDataItWasGiven) {
    const std::uint8_t page[] = {1, 2, 3};
    SCSICommand command;
    command.initModeSelect(3, page);
    // The source lies inside the command's own write data, so it has to be read before that buffer
    // is replaced. The call after it passes no data and must leave these two bytes as they are.
    command.initModeSelect(2, command.getWriteData().CPtr() + 1);
    command.initWriteBuffer(5, 2);
    EXPECT_EQ(hexOf(command.getWriteData()), "02 03");

    // Without data the area is filled with zeros, so nothing of the earlier page goes out.
    command.initModeSelect(2, nullptr);
    EXPECT_EQ(hexOf(command.getWriteData()), "00 00");
}

TEST(SCSICommand, ATransferBothWaysNeedsTheLargerArea) {
    SCSICommand command(Buffer(6), EnumDirection::Both);
    command.setReadData(Buffer(100));
    command.setWriteData(Buffer(300));
    EXPECT_EQ(command.getMaxTransferLength(), 300u);
}

TEST(VPDData, SettersStayWithinTheirFields) {
    VPDData page(0, 0xFB, 0x80, 0, 4, std::string(100, 'x').c_str());
    // The type has the low five bits, so 0xE5 becomes 5 and its upper bits do not spill into the
    // qualifier. The qualifier kept three bits of 0xFB, which is 3.
    page.setDeviceType(0xE5);
    page.setVendorSpecific("ab");
    EXPECT_EQ(page.getDeviceType(), 5);
    EXPECT_EQ(page.getDeviceTypeQual(), 3);
    // The field holds 68 bytes and no terminator is written after "ab", so the rest of the old
    // text stays.
    EXPECT_EQ(std::string(page.getVendorSpecific(), 68), "ab" + std::string(66, 'x'));
}

}  // namespace
