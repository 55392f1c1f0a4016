/*
 * Tests the SAF-TE side of an enclosure: decoding of the configuration and status buffers, the
 * item objects below an enclosure, and the SAF-TE records that SESEnclosureDevice derives from SES
 * pages. Tests on `Safte` either read buffers through ReadEnclosure or create items directly, then
 * compare answers and documents, often after a rebuild. The configuration has to be decoded before
 * the status, since its counts say where each part of the status begins. Fixture SESInSafteForm
 * goes from SES pages to the same two records.
 */
#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "RaidModel/Interface/enclosure/safte/SafteFan.h"
#include "RaidModel/Interface/enclosure/safte/SaftePowerSupply.h"
#include "RaidModel/Interface/enclosure/safte/SafteSlot.h"
#include "RaidModel/Interface/enclosure/safte/SafteTempSensor.h"
#include "RaidModel/Interface/enclosure/ses/SESEnclosureDevice.h"
#include "tests/RaidModel/enclosure/EnclosureTest.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

/// Stores its records as a controller family does.
struct ReadEnclosure : Enclosure {
    using Enclosure::Enclosure;

    // The status buffer has no counts of its own, so it is decoded with the configuration just
    // read. The children are copies: queries use the members, while the document shows the
    // children.
    void read(const Bytes& configuration, const Bytes& status) {
        safteConfig = std::make_unique<SafteConfig>();
        safteConfig->initFieldsFromData(configuration);
        safteStatus = std::make_unique<SafteStatus>();
        safteStatus->initFieldsFromData(*safteConfig, status);
        addChild(new SafteConfig(*safteConfig));
        addChild(new SafteStatus(*safteStatus));
        safteDataValid = true;
    }
};

// The reference is bound anew for each test, since the framework builds a fresh fixture every
// time.
struct Safte : EnclosureTest {
    ReadEnclosure& enclosure = addEnclosure<ReadEnclosure>();

    // The counts are 2 fans, 3 power supplies, 4 slots, a door lock and 1 sensor; 0x80 stands for
    // Celsius, and the 56 zeros put 5a at byte 63. The status follows in that order, with the
    // speaker after the door lock, then the temperature 0x23 and two flag bytes.
    void readSmallEnclosure() {
        enclosure.read(hex("02 03 04 01 01 00 80") + zeros(56) + hex("5a"),
                       hex("00 01  10 20 21  03 05 05 09  01 01  23  00 02  ee"));
    }
};

// The speaker byte is decoded although the configuration reports no speaker. Device ID 5 is in
// slots 1 and 2, and the first one wins; an ID that no slot has gives MAX_LONG.
TEST_F(Safte, DecodesBothBuffers) {
    readSmallEnclosure();

    EXPECT_THAT(documentOf(*enclosure.getChild(0)),
                EndsWith(R"( itemID="0" fanCount="2" powerSupplyCount="3" slotCount="4")"
                         R"( doorLockPresent="1" tempSensorCount="1" speakerPresent="0")"
                         " celsius=\"true\"/>\n"));
    EXPECT_THAT(documentOf(*enclosure.getChild(1)),
                EndsWith(R"( itemID="1" fan0="0" fan1="1" powerSupply0="16" powerSupply1="32")"
                         R"( powerSupply2="33" slot0="3" slot1="5" slot2="5" slot3="9")"
                         R"( doorLock="1" speaker="1" tempSensor0="35" tempFlags1="0")"
                         " tempFlags2=\"2\"/>\n"));
    EXPECT_EQ(enclosure.getSafteConfig()->getStatusLength(), 15);
    EXPECT_EQ(enclosure.getSafteConfig()->getVendorUniqueBytes(), 0x5A);
    EXPECT_EQ(enclosure.getFanCount(), 2);
    EXPECT_EQ(enclosure.getPowerSupplyCount(), 3);
    EXPECT_EQ(enclosure.getFanStatus(1), SafteFanStatus::Malfunctioning);
    EXPECT_EQ(enclosure.getPowerSupplyStatus(1), SaftePowerSupplyStatus::NotPresent);
    EXPECT_TRUE(enclosure.isTempOutOfRange());
    EXPECT_EQ(enclosure.getSlotNumberFromDeviceID(5), 1);
    EXPECT_EQ(enclosure.getSlotNumberFromDeviceID(4), MAX_LONG);
}

// The buffer has 40 fans and 70 slots, the record room for 32 and 64. The 8 and 6 surplus bytes
// must still be skipped: otherwise the supply would read 1 instead of 0x11, and the door lock 6
// instead of 1.
TEST_F(Safte, StepsOverElementsThatTheRecordHasNoRoomFor) {
    enclosure.read(hex("28 01 46 00 00 00 7f"),
                   Bytes(40, 0x01) + hex("11") + Bytes(70, 0x06) + hex("01 00 00 00 00"));
    const SafteStatus& status = *enclosure.getSafteStatus();

    EXPECT_FALSE(enclosure.getSafteConfig()->isCelsius());
    EXPECT_EQ(enclosure.getFanStatus(31), SafteFanStatus::Malfunctioning);
    EXPECT_EQ(enclosure.getFanStatus(32), SafteFanStatus::Unknown);
    EXPECT_EQ(status.getDeviceIDFromSlotNumber(63), 6);
    EXPECT_EQ(status.getDeviceIDFromSlotNumber(64), MAX_LONG);
    EXPECT_EQ(status.getDeviceIDFromSlotNumber(-1), MAX_LONG);
    EXPECT_THAT(documentOf(status), HasSubstr(R"(fan31="1" powerSupply0="17" slot0="6")"));
    EXPECT_THAT(documentOf(status), HasSubstr(R"(slot63="6" doorLock="1" speaker="0")"));
}

// Without a decoded configuration there are no counts to limit the list, so it runs to the last
// fan and slot. Unknown is 128 for fans, supplies and the lock but 255 for slots.
TEST_F(Safte, AFreshStatusListsEveryEntryAsUnknown) {
    const std::string document = documentOf(SafteStatus());
    EXPECT_THAT(document, HasSubstr(R"(fan31="128" powerSupply0="128")"));
    EXPECT_THAT(document, HasSubstr(R"(slot63="255" doorLock="128" speaker="0" tempSensor0="0")"));
}

// Of the two records only the configuration comes back, and only as a child. The queries do not
// look there, so they give their empty answers even though the flag says valid.
TEST_F(Safte, ARebuiltEnclosureKeepsItsFlagButAnswersAsIfUnread) {
    readSmallEnclosure();
    const Enclosure& rebuilt = rebuild<Enclosure>(enclosure);

    EXPECT_TRUE(rebuilt.isSafteDataValid());
    EXPECT_EQ(rebuilt.getFanCount(), 0);
    EXPECT_EQ(rebuilt.getFanStatus(0), SafteFanStatus::Unknown);
    EXPECT_FALSE(rebuilt.isTempOutOfRange());
    EXPECT_EQ(rebuilt.getSlotNumberFromDeviceID(5), MAX_LONG);
    ASSERT_EQ(rebuilt.getChildCount(), 1);
    EXPECT_EQ(documentOf(*rebuilt.getChild(0)), documentOf(*enclosure.getChild(0)));
}

// The constructors attach the items to the enclosure, which is why none is added by hand. Filing
// goes by class and not by item type, so a plain EnclosureItem of type Fan lands among the others.
// 0xFD clears only bit 0x02, the one for readyForInsertionRemoval.
TEST_F(Safte, NumbersItemsInOrderAndFilesEachUnderItsOwnClass) {
    auto* fan = new SafteFan(&enclosure, SafteFanStatus::NotInstalled, 0);
    enclosure.addChild(nullptr);
    enclosure.addChild(nullptr, 0);
    auto* other = new EnclosureItem(&enclosure, EnclosureItem::ITEM_TYPE::Fan, 1);
    auto* slot = new SafteSlot(&enclosure, 9, 0xFD, 0);

    EXPECT_EQ(enclosure.getSafteFan(0), fan);
    EXPECT_EQ(enclosure.getSafteFan(1), nullptr);
    EXPECT_EQ(enclosure.getOtherEnclosureItem(0), other);
    EXPECT_EQ(enclosure.getOtherEnclosureItem(1), nullptr);
    EXPECT_EQ(enclosure.getEnclosureItem(2), slot);
    EXPECT_THAT(documentOf(*slot),
                EndsWith(R"( deviceID="100" itemID="2" itemType="1" itemNum="0" scsiID="9")"
                         R"( deviceInserted="1" readyForInsertionRemoval="0")"
                         " preparedForOperation=\"1\"/>\n"));
}

// The index of a getter counts items of that class, so the supply with item number 4 is found at
// 0. The temperature is stored 10 above the degrees: 3 reads as -7.
TEST_F(Safte, ItemsSurviveTheDocument) {
    new SafteFan(&enclosure, SafteFanStatus::Malfunctioning, 0);
    new SaftePowerSupply(&enclosure, SaftePowerSupplyStatus::MalfunctioningOff, 4);
    new SafteSlot(&enclosure, 9, 0x03, 0);
    (new SafteTempSensor(&enclosure, 0, true, 0))->setTemperature(3);

    const Enclosure& rebuilt = rebuild<Enclosure>(enclosure);

    EXPECT_EQ(documentOf(rebuilt), documentOf(enclosure));
    EXPECT_EQ(rebuilt.getSafteFan(0)->getFanStatus(), SafteFanStatus::Malfunctioning);
    EXPECT_EQ(rebuilt.getSaftePowerSupply(0)->getItemNum(), 4u);
    EXPECT_TRUE(rebuilt.getSafteSlot(0)->getReadyForInsertionRemoval());
    EXPECT_EQ(rebuilt.getSafteTempSensor(0)->getTemperature(), -7);
}

// The five texts are written together or not at all, so a single one brings the other four as
// empty strings. A fan without a status in the document gets 128.
TEST_F(Safte, OneFruTextInTheDocumentBringsAllFive) {
    const auto rebuilt = makeOwned<Enclosure>(
        nullptr, nullptr, parse(R"(<Enclosure><Fan/><Fan fruSerialNum="S7"/></Enclosure>)"));

    EXPECT_THAT(documentOf(*rebuilt->getSafteFan(0)), Not(HasSubstr("fru")));
    EXPECT_THAT(documentOf(*rebuilt->getSafteFan(1)),
                HasSubstr(R"(itemNum="1" fruPartNum="" fruSerialNum="S7" fruDateOfMfr="")"
                          R"( fruVendor="" fruType="" fanStatus="128")"));
}

struct SESInSafteForm : EnclosureTest {
    /// The enclosure's element with its two records.
    std::string translate(const Bytes& headers, const Bytes& elements) {
        auto& enclosure = addEnclosure<SESEnclosureDevice>();
        enclosure.setConfigurationPage(Buffer(configurationPage(headers)));
        enclosure.setStatusPage(Buffer(page(0x02, elements)));
        enclosure.initSafteData();
        // The second call must replace the two records and not add another pair, which the child
        // count shows.
        enclosure.initSafteData();
        EXPECT_EQ(enclosure.getChildCount(), 2);
        return documentOf(enclosure);
    }
};

// Overall elements are filled with ff so that reading one by mistake would show. Slots take their
// ID from the second byte, 0x0b being 11, even when the code is 05. Temperatures are passed on
// raw, 45 and 90, without taking off 20. The fan has no bytes left and becomes 128.
TEST_F(SESInSafteForm, TranslatesEveryKindOfElement) {
    const std::string document = translate(
        hex("01 02 00 00  0e 01 00 00  04 02 00 00  05 01 00 00  06 01 00 00  03 01 00 00"),
        hex("ff ff ff ff  01 0b 00 00  05 0c 00 00 "
            "ff ff ff ff  ff ff ff ff "
            "ff ff ff ff  01 00 2d 30  02 00 5a 04 "
            "ff ff ff ff  01 00 00 00 "
            "ff ff ff ff  01 00 00 02"));  // the page ends before the fan

    EXPECT_THAT(document, testing::StartsWith(R"(<Enclosure typeName="SESEnclosureDevice")"));
    EXPECT_THAT(document, HasSubstr(R"(safteDataValid="true")"));
    EXPECT_THAT(document,
                HasSubstr(R"(fanCount="1" powerSupplyCount="0" slotCount="2" doorLockPresent="1")"
                          R"( tempSensorCount="2" speakerPresent="1" celsius="true")"));
    EXPECT_THAT(document,
                HasSubstr(R"(fan0="128" slot0="11" slot1="12" doorLock="0" speaker="1")"
                          R"( tempSensor0="45" tempSensor1="90" tempFlags1="128" tempFlags2="0")"));
}

// Only the low four bits of the first byte count, so 41 acts like 01. Bit 0x10 of the fourth byte
// adds 1 to a supply and nothing to a fan: code 04 with it gives 0x10 + 1 = 0x11 and a plain 0x01.
TEST_F(SESInSafteForm, TranslatesTheCodesOfFansAndPowerSupplies) {
    const struct {
        const char* element;
        int fan, supply;
    } cases[] = {
        {"00 00 00 00", 0x80, 0x80}, {"01 00 00 00", 0x00, 0x00}, {"41 00 00 10", 0x00, 0x01},
        {"02 00 00 00", 0x01, 0x10}, {"03 00 00 00", 0x00, 0x00}, {"04 00 00 10", 0x01, 0x11},
        {"05 00 00 00", 0x02, 0x20}, {"06 00 00 00", 0x80, 0x80}, {"07 00 00 00", 0x80, 0x21},
    };
    for (const auto& c : cases) {
        // One run is an overall element and the element itself; the same bytes serve as the fan
        // and then as the supply.
        const Bytes run = zeros(4) + hex(c.element);
        EXPECT_THAT(translate(hex("03 01 00 00  02 01 00 00"), run + run),
                    HasSubstr("fan0=\"" + std::to_string(c.fan) + "\" powerSupply0=\"" +
                              std::to_string(c.supply) + R"(" doorLock="128" speaker="0")"))
            << c.element;
    }
}

}  // namespace
