/*
 * Feeds hand-built SES pages to SES2EnclosureDevice and holds the resulting elements, phys, sensor
 * answers and keys against expected values. Most tests hand addEnclosure a PageSet and then query
 * the enclosure or search its document; some rebuild it from that document to see what survives.
 * The configuration page decides which elements exist, and the other pages only add to them, so a
 * test may leave those out. The last tests cover an allocation that fails half way and pages that
 * are cut or damaged.
 */
#include "RaidModel/Interface/enclosure/ses/SESEnclosureDevice.h"
#include "RaidModel/Interface/sas/SASPhy.h"
#include "tests/RaidModel/enclosure/EnclosureTest.h"
#include "tests/support/FailingAllocations.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// std::invoke lets `describe` be a pointer to a member function such as &SESElement::typeName as
// well as a lambda.
std::vector<std::string> ofEachElement(const RaidObject& enclosure, auto describe) {
    std::vector<std::string> texts;
    for (const SESElement* element : enclosure.descendants<SESElement>()) {
        texts.push_back(std::invoke(describe, element));
    }
    return texts;
}

using SESPages = EnclosureTest;

// The descriptor page of shelf() holds 15 texts, but the six that belong to the overall elements
// of the six types must not show up, which leaves nine.
TEST_F(SESPages, BecomeOneElementEach) {
    const auto& enclosure = addEnclosure(shelf());
    const std::string document = documentOf(enclosure);

    EXPECT_TRUE(enclosure.isSESDataValid());
    EXPECT_THAT(ofEachElement(enclosure, &SESElement::getDescriptor),
                ElementsAre("Slot 01", "Slot 02", "Slot 03", "PSU A", "Fan <1>", "Fan 2", "Ambient",
                            "Buzzer", "Shelf"));
    // A status is written as one number with its first byte lowest: 02 00 00 40 becomes
    // 0x40000002, which is 1073741826. The alarm is the exception and gives its state, here 3. A
    // phy repeats the itemID of its slot, so the second phy of slot 0 has itemID 0 and phyID 1.
    for (const char* expected : {
             R"(<SESEnclosureDevice typeName="SES2EnclosureDevice")",
             R"( deviceType="13" vendor="Norvik" model="Shelf 12")",
             R"( sesVersionDescriptor="992" enclosureLogicalID="5000ABCDEF012300">)",
             R"(<SESElement typeName="SESArrayDeviceSAS")",
             R"( deviceID="100" itemID="1" status="1073741826" descriptor="Slot 02")"
             R"( elementType="23" protocolIdentifier="6" notAllPhys="false" eip="true")"
             R"( invalid="false" elementIndex="1" descriptorType="0" bayNumber="8">)",
             R"( deviceID="100" itemID="0" phyID="1" SASaddress="5000C50000000A02")",
             R"( attachedSASaddress="5000ABCDEF01233F")",
             R"( hwMinPhyLinkRate="9" hwMaxPhyLinkRate="9")",
             R"( itemID="4" status="603193601" descriptor="Fan &lt;1&gt;" elementType="3"/>)",
             R"( itemID="7" status="3" descriptor="Buzzer" elementType="6"/>)",
         }) {
        EXPECT_THAT(document, HasSubstr(expected));
    }
    EXPECT_EQ(enclosure.getNumSASPhys(), 3u);
    EXPECT_EQ(enclosure.getSESArrayDevice(2), enclosure.getSESElement(2));
    EXPECT_EQ(enclosure.getOtherSESElement(0), enclosure.getSESElement(3));
    EXPECT_EQ(enclosure.getSESDevice(0), nullptr);
}

// Fans count from 0, so index 2 lies past the end and answers Unknown. A temperature byte is 20
// above the degrees: 0x2d is 45 and means 25, 0x0f is 15 and means -5. A zero byte is no reading,
// and with none at all the answer is MAX_LONG.
TEST_F(SESPages, AnswerForTheSensors) {
    const auto& enclosure = addEnclosure(shelf());
    EXPECT_EQ(enclosure.getFanCount(), 2);
    EXPECT_EQ(enclosure.getFanStatus(1), SESStatusCode::Unrecoverable);
    EXPECT_EQ(enclosure.getFanStatus(2), SESStatusCode::Unknown);
    EXPECT_EQ(enclosure.getPowerSupplyStatus(0), SESStatusCode::OK);

    const struct {
        const char* sensors;
        int degrees;
        bool outOfRange;
    } cases[] = {
        {"01 00 2d 00  01 00 0f 30", -5, false},
        {"01 00 2d 04  01 00 00 00", 25, true},
        {"01 00 00 00  05 00 00 00", MAX_LONG, true},
    };
    for (const auto& c : cases) {
        const auto& warm = addEnclosure(
            PageSet{configurationPage(hex("04 02 00 00")), page(0x02, zeros(4) + hex(c.sensors))});
        EXPECT_EQ(warm.getCelciusTemperature(), c.degrees) << c.sensors;
        EXPECT_EQ(warm.isTempOutOfRange(), c.outOfRange) << c.sensors;
    }
}

// Bit 0x20 of the first byte outranks bit 0x40 of the fourth: 21 00 00 42 gives 2, while 01 00 00
// 42 gives 3. The document holds this state and not the raw bytes, so a rebuilt alarm must take
// the number as it stands.
TEST_F(SESPages, AnAlarmKeepsItsStateThroughTheDocument) {
    const struct {
        const char* status;
        std::uint32_t state;
    } cases[] = {{"01 00 00 00", 1}, {"21 00 00 42", 2}, {"01 00 00 42", 3},
                 {"04 00 00 02", 4}, {"05 00 00 02", 0}, {"07 00 00 00", 2}};
    for (const auto& c : cases) {
        const auto& enclosure = addEnclosure(
            PageSet{configurationPage(hex("06 01 00 00")), page(0x02, zeros(4) + hex(c.status))});
        EXPECT_EQ(enclosure.getSESElement(0)->getStatus(), c.state) << c.status;
        EXPECT_EQ(rebuild(enclosure).getSESElement(0)->getStatus(), c.state) << c.status;
    }
}

// Only the first slot gets a descriptor here, so elements without one make the round trip too. The
// validity flag does not: a rebuilt enclosure has its elements but counts as not read.
TEST_F(SESPages, ElementsAndPhysSurviveTheDocumentWithTheirAddresses) {
    PageSet pages = shelf();
    pages.descriptors = descriptorPage({"", "Slot 01"});
    const auto& original = addEnclosure(pages);

    const auto& rebuilt = rebuild(original);

    EXPECT_EQ(documentOf(rebuilt), documentOf(original));
    EXPECT_EQ(rebuilt.getSESArrayDeviceSAS(1)->getSASPhy(0)->getItemID(), 1u);
    EXPECT_FALSE(rebuilt.isSESDataValid());
}

// An entry is 2 bytes plus the length in its second byte, and that is how entries of other
// protocols are stepped over: the seven bytes of `fibreChannel` are 2 + 5. Bit 0x10 of the first
// byte says that an index and a bay number follow; without it both read 2147483647. Bit 0x80 shows
// as invalid only in the indexed form, so 0x86 gives false and 0x96 true. In 0x41 the top two bits
// are descriptor type 1 and the lowest is notAllPhys.
TEST_F(SESPages, ReadEachFormOfAdditionalStatus) {
    const Bytes overall = hex("06 02 00 00"), fibreChannel = hex("00 05 00 00 00 00 00");
    const Bytes unindexed = hex("86 1e 01 01") + phy(0xA1, 4);
    const Bytes indexed = hex("96 06 00 02 00 41 00 05");
    const auto& enclosure =
        addEnclosure(PageSet{configurationPage(hex("01 03 00 00")),
                             page(0x02, hex("00 00 00 00  06 03 00 00")),
                             {},
                             page(0x0A, overall + fibreChannel + unindexed + indexed)});

    EXPECT_THAT(ofEachElement(enclosure, &SESElement::typeName),
                ElementsAre("SESDevice", "SESDeviceSAS", "SESDeviceSAS"));
    EXPECT_EQ(enclosure.getSESDevice(0)->getSlotAddress(), 3u);
    EXPECT_THAT(documentOf(*enclosure.getSESDevice(0)), HasSubstr(R"(protocolIdentifier="15"/>)"));
    EXPECT_THAT(
        documentOf(*enclosure.getSESDevice(1)),
        HasSubstr(R"(notAllPhys="true" eip="false" invalid="false")"
                  R"( elementIndex="2147483647" descriptorType="0" bayNumber="2147483647")"));
    EXPECT_STREQ(enclosure.getSESDeviceSAS(0)->getSASPhy(0)->getSASAddress(), "00000000000000A1");
    EXPECT_THAT(documentOf(*enclosure.getSESDevice(2)),
                HasSubstr(R"(notAllPhys="true" eip="true" invalid="true" elementIndex="2")"
                          R"( descriptorType="1" bayNumber="5")"));
}

// Byte 4 is the phy count. The entry claims 200 phys but has room for 28 + 27 bytes, one short of
// a second phy, so one is read. The next slot is still found, because the step to it follows the
// entry's length and not its count.
TEST_F(SESPages, APhyCountIsHeldToItsDescriptor) {
    Bytes boastful = indexedSlot(0, 0, phy(0xA1) + zeros(27));
    boastful[4] = 200;
    const auto& enclosure =
        addEnclosure(PageSet{.configuration = configurationPage(hex("17 02 00 00")),
                             .additional = page(0x0A, boastful + indexedSlot(1, 1, phy(0xB1)))});

    EXPECT_EQ(enclosure.getSESArrayDeviceSAS(0)->getNumSASPhys(), 1u);
    EXPECT_STREQ(enclosure.getSESArrayDeviceSAS(1)->getSASPhy(0)->getSASAddress(),
                 "00000000000000B1");
}

// Each entry takes 8 + 2 * 28 = 64 bytes after a page header of 8. Entry 31 starts at 1992 and
// would end at 2056, past the 2048 that were fetched, so its slot gets no phys and 31 * 2 = 62
// remain.
TEST_F(SESPages, ASlotThatDidNotFitTheFetchStaysPlain) {
    Bytes slots;
    for (int i = 0; i < 32; ++i) slots = slots + indexedSlot(i, i, phy(0x100 + i) + phy(0x200 + i));
    const auto& enclosure = addEnclosure(PageSet{
        .configuration = configurationPage(hex("17 20 00 00")), .additional = page(0x0A, slots)});

    EXPECT_STREQ(enclosure.getSESElement(30)->typeName(), "SESArrayDeviceSAS");
    EXPECT_STREQ(enclosure.getSESElement(31)->typeName(), "SESArrayDevice");
    EXPECT_EQ(enclosure.getNumSASPhys(), 62u);
}

// The element of type 0x83 makes no child, yet its status and its text must be consumed, or the
// fans would take them over. The first fan's text ends at its zero byte. The second fan's would be
// the X past the page's length, so it stays empty.
TEST_F(SESPages, HiddenElementsTakeTheirEntriesButNoItemID) {
    // What lies behind the descriptor page's length is not part of it.
    const auto& enclosure = addEnclosure(PageSet{
        configurationPage(hex("83 01 00 00  03 02 00 00")),
        page(0x02, zeros(4) + hex("02 00 00 00") + zeros(4) + hex("01 00 00 00  03 00 00 00")),
        descriptorPage({"", "Hidden", "", std::string("Fan\0x", 5)}) + hex("00 00 00 01 58")});

    EXPECT_THAT(ofEachElement(enclosure, &SESElement::getDescriptor), ElementsAre("Fan", ""));
    EXPECT_EQ(enclosure.getSESElement(1)->getItemID(), 1u);
    EXPECT_EQ(enclosure.getFanStatus(1), SESStatusCode::Noncritical);
}

// Item IDs are given out on adding, so a refused null must not use one up.
TEST_F(SESPages, ANullChildTakesNoItemID) {
    auto& enclosure = addEnclosure();
    enclosure.addChild(nullptr);
    enclosure.addChild(nullptr, 0);
    EXPECT_EQ(add(enclosure, new SESDevice(0, "", SESProtocol::None)).getItemID(), 0u);
    EXPECT_EQ(enclosure.getChildCount(), 1);
}

// The nine vendor-specific bytes make the first descriptor longer than the second, so a fixed step
// between them would miss the headers. The last byte of a header is the length of its text: 3, 0
// and 2 cut "onetw" into "one" and "tw", and the header with length 0 adds no text.
TEST_F(SESPages, TypesOfAllSubenclosuresFollowTheLastDescriptor) {
    const Bytes bytes = page(0x01,
                             enclosureDescriptor(1, {.vendorSpecific = zeros(9)}) +
                                 enclosureDescriptor(2, {.vendor = "Second"}) +
                                 hex("01 02 00 03  02 01 01 00  03 04 01 02") + ascii("onetw"),
                             1);
    const SESConfigurationPage configuration(bytes);
    SESTypeList types;
    configuration.appendTypes(configuration.subenclosureCount(), types);

    EXPECT_EQ(configuration.vendor(), "Norvik");
    ASSERT_EQ(types.headers.size(), 3u);
    EXPECT_EQ(types.headers[2].possibleElements, 4);
    EXPECT_THAT(types.texts, ElementsAre("one", "tw"));
}

// Configuration and status are swapped, so both codes are wrong and the enclosure keeps the vendor
// it had.
TEST_F(SESPages, APageWithAnotherCodeIsIgnored) {
    const PageSet right = shelf();
    auto& enclosure = addEnclosure(PageSet{right.status, right.configuration});
    EXPECT_FALSE(enclosure.isSESDataValid());
    EXPECT_STREQ(enclosure.getVendor(), "Vendor");
    EXPECT_EQ(enclosure.getChildCount(), 0);

    // In the good page, code 07 lies behind the length of 3 and does not count, and 0x102 must not
    // be cut down to 2. The refused pages have a wrong code or fewer bytes than their length
    // claims; either one also drops the list read before.
    for (const char* refused : {"01 00 00 01 02", "00 00 00 03"}) {
        enclosure.setSupportedDiagnosticPages(Buffer(hex("00 00 00 03  00 01 02  07")));
        EXPECT_TRUE(enclosure.supportsDiagnosticPage(2));
        EXPECT_FALSE(enclosure.supportsDiagnosticPage(7));
        EXPECT_FALSE(enclosure.supportsDiagnosticPage(0x102));
        enclosure.setSupportedDiagnosticPages(Buffer(hex(refused)));
        EXPECT_FALSE(enclosure.supportsDiagnosticPage(2)) << refused;
    }
}

// The vendor must match in full, since SUNNY gets neither value. The WWN comes from the
// vendor-specific bytes of the configuration page, the serial number from ten characters at offset
// 105 of page 4.
TEST_F(SESPages, OnlyCertainModelsHaveAWWNOrASerialNumberInThem) {
    const struct {
        const char *vendor, *product, *wwn, *serialNumber;
    } cases[] = {
        {"SUN", "ST J4500", "50010203040506FF", ""},
        {"SUN", "StorageTek J4400", "0000000000000000", "0123456789"},
        {"SUNNY", "ST J4500", "0000000000000000", ""},
        {"", "Storage J4200", "0000000000000000", ""},
    };
    for (const auto& c : cases) {
        auto& enclosure = addEnclosure(PageSet{
            configurationPage({}, {c.vendor, c.product, 1, hex("50 01 02 03 04 05 06 ff")})});
        enclosure.setStatusPage2(Buffer(hex("04") + zeros(104) + ascii("0123456789AB")));
        EXPECT_STREQ(enclosure.getVendor(), c.vendor);
        EXPECT_STREQ(enclosure.getWWN(), c.wwn);
        EXPECT_STREQ(enclosure.getSerialNumber(), c.serialNumber);
    }
}

TEST_F(SESPages, TheKeyIsTheWWNOnlyWhereThatAloneJoinsTwoPaths) {
    const auto path = [&](std::uint64_t logicalID, std::uint64_t wwn) {
        return &addEnclosure(
            PageSet{configurationPage({}, {"SUN", "ST4500", logicalID, bigEndian(wwn, 8)})});
    };
    // Initialising the table adds all seven enclosures before the loop makes the first key, which
    // matters because a key depends on the other enclosures. 0x11 and 0x12 share only their WWN
    // and so use it; the pair 0x21 already agrees on the logical ID, a zero WWN joins nothing, and
    // 0x41 has no partner.
    const struct {
        SES2EnclosureDevice* enclosure;
        const char* key;
    } cases[] = {
        {path(0x11, 0xA1), "00000000000000A1"}, {path(0x12, 0xA1), "00000000000000A1"},
        {path(0x21, 0xA2), "0000000000000021"}, {path(0x21, 0xA2), "0000000000000021"},
        {path(0x31, 0x00), "0000000000000031"}, {path(0x32, 0x00), "0000000000000032"},
        {path(0x41, 0xA4), "0000000000000041"},
    };
    for (const auto& c : cases) {
        c.enclosure->makeEnclosureKey();
        EXPECT_STREQ(c.enclosure->getEnclosureKey(), c.key);
    }

    auto& withoutController = rebuild(*cases[0].enclosure);
    withoutController.makeEnclosureKey();
    EXPECT_STREQ(withoutController.getEnclosureKey(), "0000000000000011");
}

// No additional status is loaded, so the slots are plain SESArrayDevice objects, the size that the
// shortage counts. The second one fails; the first is already a child and stays.
TEST_F(SESPages, StayInvalidWhenMemoryRunsOutForAnElement) {
    SKIP_WITHOUT_OWN_HEAP();
    auto& enclosure = addEnclosure();
    enclosure.setConfigurationPage(fetched(shelf().configuration));
    enclosure.setStatusPage(fetched(shelf().status));
    {
        const auto shortage = FailingAllocations::nth(2, sizeof(SESArrayDevice));
        EXPECT_THROW(enclosure.initSESData(), std::bad_alloc);
    }
    EXPECT_FALSE(enclosure.isSESDataValid());
    EXPECT_EQ(enclosure.getChildCount(), 1);
}

// Each page lies in an allocation of its own size, so the sanitizers see any read past its end.
TEST_F(SESPages, CutOrLyingPagesAreReadWithinTheirBounds) {
    // Damage may change what is decoded but not crash it. A phy takes 28 bytes, so the additional
    // page's size caps their number whatever its counts claim.
    const auto decode = [&](const PageSet& pages) {
        const auto ses2 = makeOwned<SES2EnclosureDevice>();
        ses2->setConfigurationPage(Buffer(pages.configuration));
        ses2->setStatusPage(Buffer(pages.status));
        ses2->setElementDescriptorPage(Buffer(pages.descriptors));
        ses2->setDeviceElementStatusPage(Buffer(pages.additional));
        ses2->initSESData();
        ses2->determineSlotIDMethod();
        EXPECT_TRUE(failed(ses2->setAlarmState(EnumAlarmState::Muted)));
        EXPECT_LE(ses2->getNumSASPhys(), pages.additional.size() / 28);

        const auto ses = makeOwned<SESEnclosureDevice>();
        ses->setConfigurationPage(Buffer(pages.configuration));
        ses->setStatusPage(Buffer(pages.status));
        ses->initSafteData();
        EXPECT_TRUE(ses->isSAFTEDataValid());
    };

    const PageSet whole = shelf();
    for (const auto which :
         {&PageSet::configuration, &PageSet::status, &PageSet::descriptors, &PageSet::additional}) {
        // Each position is tried twice: with that byte set to 0xFF, then with the page cut just
        // before it. The cut also removes the 0xFF, so what is left is intact, and position 0
        // gives an empty page.
        for (std::size_t i = 0; i < (whole.*which).size(); ++i) {
            PageSet damaged = whole;
            (damaged.*which)[i] = 0xFF;
            decode(damaged);
            (damaged.*which).resize(i);
            decode(damaged);
        }
    }
}

}  // namespace
