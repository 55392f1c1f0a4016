/*
 * Checks how an enclosure, built from raw diagnostic pages, is matched to hard drives by SAS
 * address and how a slot number is chosen. A test first hangs drives with phys on the channel,
 * then adds an enclosure, and calls setHardDriveLocationMap, which writes the slot and enclosure
 * IDs into the drives it finds. The order matters: the mapping can reach just the drives that
 * exist when it runs. A drive that matches no slot keeps kUnset.
 */
#include "RaidModel/Interface/sas/SASPhy.h"
#include "tests/RaidModel/enclosure/EnclosureTest.h"

namespace {

constexpr std::uint32_t kUnset = MAX_LONG;

struct Slots : EnclosureTest {
    HardDrive& addDriveAt(std::initializer_list<const char*> addresses) {
        HardDrive& drive = addDrive(channel.getChildCount());
        // The phys differ by address alone, so a match through the second one shows that the
        // search goes beyond the first.
        for (const char* address : addresses) {
            drive.addChild(new SASPhy(0, {.SASaddress = address}));
        }
        return drive;
    }
};

TEST_F(Slots, AreNumberedByTheBestMethodThatSuitsThemAll) {
    const Bytes empty = indexedSlot(0, 20, phy(0xE0));
    const Bytes withBay = indexedSlot(1, 21, phy(0xA1)), withoutBay = plainSlot(phy(0xA1));
    const Bytes notSAS = hex("00 01 00");
    // The drive with address A1 sits in the second slot in each case, so number is what that slot
    // must yield. Bay numbers come first (21), then the digits of the descriptor texts, then the
    // zero-based position among the SAS slots. One unsuitable slot moves both to the next method:
    // "SLOT04" has no blank, so "Slot 5" is ignored and the position 1 is used. Digits are joined,
    // so "Slot 1 ... bay 2" gives 12.
    const struct {
        const char* why;
        Bytes slots;
        std::string first, second;
        std::uint32_t number;
    } cases[] = {
        {"bay numbers", empty + withBay, "Slot 4", "Slot 5", 21},
        {"only SAS slots need a bay number", notSAS + withBay, "", "", 21},
        {"one lacks a bay number", empty + withoutBay, "DISK #4", "Drive Slot 05", 5},
        {"all digits count", empty + withoutBay, "Bay 1", "Slot 1 in the upper row, bay 2", 12},
        {"no blank after the word", empty + withoutBay, "SLOT04", "Slot 5", 1},
        {"the word comes too late", empty + withoutBay, "Slot 4", std::string(20, '-') + "slot 5",
         1},
        {"only SAS slots have an ordinal", notSAS + withoutBay, "", "", 0},
    };
    HardDrive& drive = addDriveAt({"00000000000000A1"});
    for (const char* header : {"01 02 00 00", "17 02 00 00"}) {
        for (const auto& c : cases) {
            // The drive is shared by the cases, so without this reset a number left by the
            // previous case could hide a mapping that did nothing.
            drive.setSlotID(kUnset);
            addEnclosure(PageSet{configurationPage(hex(header)),
                                 page(0x02, hex("00 00 00 00  01 30 00 00  01 31 00 00")),
                                 descriptorPage({"", c.first, c.second}), page(0x0A, c.slots)})
                .setHardDriveLocationMap(0);
            EXPECT_EQ(drive.getSlotID(), c.number) << header << ": " << c.why;
        }
    }
}

TEST_F(Slots, HoldTheDrivesWhoseAddressesTheyReport) {
    const HardDrive& bySecondPhy = addDriveAt({"5000C500000000FF", "5000C50000000A02"});
    const HardDrive& inTwoSlots = addDriveAt({"5000C50000000B01", "5000C50000000A01"});
    const HardDrive& elsewhere = addDriveAt({"5000ABCDEF01233F"});
    auto& enclosure = addEnclosure(shelf());

    enclosure.setHardDriveLocationMap(3);

    EXPECT_EQ(bySecondPhy.getSlotID(), 7u);
    EXPECT_EQ(bySecondPhy.getEnclosureID(), 3u);
    EXPECT_EQ(inTwoSlots.getSlotID(), 8u);
    EXPECT_EQ(elsewhere.getSlotID(), kUnset);
    EXPECT_EQ(elsewhere.getEnclosureID(), kUnset);
    EXPECT_EQ(enclosure.getArrayDeviceIndexForDrive(&bySecondPhy), 0u);
    EXPECT_EQ(enclosure.getArrayDeviceIndexForDrive(&inTwoSlots), 1u);
    // The two index lookups are separate: a drive found by the array device lookup is still unset
    // in the plain device lookup below.
    EXPECT_EQ(enclosure.getArrayDeviceIndexForDrive(&elsewhere), kUnset);
    EXPECT_EQ(enclosure.getDeviceIndexForDrive(&bySecondPhy), kUnset);
}

TEST_F(Slots, ThatAreEmptyDoNotHoldADriveWithoutAnAddress) {
    // The second phy's zero address equals the one reported by the empty slot 22. Were zeros
    // compared like other addresses, the drive would fit that slot too.
    const HardDrive& drive = addDriveAt({"00000000000000A1", "0000000000000000"});
    auto& enclosure = addEnclosure(PageSet{
        configurationPage(hex("01 03 00 00")), page(0x02, zeros(16)), descriptorPage({}),
        page(0x0A, hex("00 01 00") + indexedSlot(1, 21, phy(0xA1)) + indexedSlot(2, 22, phy(0)))});

    enclosure.setHardDriveLocationMap(0);

    EXPECT_EQ(drive.getSlotID(), 21u);
    EXPECT_EQ(enclosure.findSlots(drive).device, 1u);
    EXPECT_EQ(enclosure.getDeviceIndexForDrive(&drive), 0u);
}

TEST_F(Slots, OfARebuiltEnclosureHoldNoDrive) {
    const HardDrive& drive = addDriveAt({"5000C50000000A01"});
    auto& rebuilt = rebuild(addEnclosure(shelf()));

    rebuilt.setHardDriveLocationMap(3);

    EXPECT_EQ(drive.getSlotID(), kUnset);
    EXPECT_EQ(rebuilt.getArrayDeviceIndexForDrive(&drive), kUnset);
}

}  // namespace
