/*
 * Feeds firmware event records to ZyrGetEvents and checks how they are counted, validated and
 * turned into XML. The first two tests read events from the simulated controller; the others build
 * a record by hand and use the static functions, which need no controller. A record has 88 bytes,
 * and a VELK_EVENT puts 16 bytes in front of it.
 */
#include "tests/support/CapturedStream.h"
#include "tests/transport/TransportTest.h"
#include "transport/events/ZyrGetEvents.h"

namespace {

using sim::Bytes;
using testing::HasSubstr;

// Lays out a record: a little-endian path length and the path from byte 0, status at 52, qualifier
// at 53 and sense data from 56 to the end at 88.
VELK_EVENT eventOf(std::uint8_t status, std::uint8_t qualifier, const char* sense,
                   const Bytes& path = hex("02 00 00 00 C0 0A")) {
    Bytes bytes = path;
    sim::putBytes(bytes, 52, {status, qualifier});
    sim::putBytes(bytes, 56, hex(sense));
    VELK_EVENT event;
    ByteView(bytes).copyTo(&event.record, sizeof event.record);
    return event;
}

// Port details take the place of the path: port number 3, state 0xC8 or 200, flags 0x0A0B stored
// low byte first, then a WWN field of 20 bytes.
VELK_EVENT portEvent(std::uint8_t code, std::string_view wwn) {
    Bytes details = hex("03 C8 0B 0A");
    sim::append(details, sim::padded(wwn, 20, 0));
    VELK_EVENT event = eventOf(0x80, 7, "72 0C", details);
    event.record.sense[2] = code;
    return event;
}

std::string xmlOf(const VELK_EVENT& event) {
    std::string xml;
    ZyrGetEvents::toXML(event, xml);
    return xml;
}

using FirmwareEvents = TransportTest;

TEST_F(FirmwareEvents, AreHandedOutInTheirOrder) {
    controller.queueEvent({.code = 0x26});
    controller.queueEvent({.code = 0x27, .status = 0x81});
    const Bytes second = controller.events.back();

    const ZyrGetEvents request(0, controllerPath);
    ASSERT_EQ(request.getEventCount(), 2);
    EXPECT_TRUE(request.isEventValid(0));
    EXPECT_FALSE(request.isEventValid(1));
    // Index 2 lies past the count and still reads as valid, so a loop has to stop at
    // getEventCount().
    EXPECT_TRUE(request.isEventValid(2));

    VELK_EVENT event;
    const ByteView bytes(&event, sizeof event);
    Bytes expected = hex("01 00 00 00 00 00 00 00 00 00 00 00 68 00 00 00");
    sim::append(expected, second);
    request.getEvent(1, event);
    EXPECT_EQ(bytesOf(bytes), expected);
    request.getEvent(2, event);
    EXPECT_EQ(bytesOf(bytes), Bytes(104));
}

TEST_F(FirmwareEvents, NoMoreAreCountedThanTheReplyCanHold) {
    controller.answer({.nth = 1}, sim::success({200, 0}));
    const ZyrGetEvents request(0, controllerPath);
    // The reply has 1412 bytes, a head of 4 and 16 records of 88, so a claimed count of 200 is cut
    // to 16.
    EXPECT_EQ(request.getEventCount(), 16);
    VELK_EVENT event;
    request.getEvent(16, event);
    EXPECT_EQ(event.valid, 0u);

    controller.answer({}, {.status = sim::kRefused, .data = {3, 0}});
    EXPECT_EQ(ZyrGetEvents(0, controllerPath).getEventCount(), 0);
}

TEST(FirmwareEvent, AnOverlongPathSpoilsAllButAPortEvent) {
    const char* removed = "70 00 03 00 00 00 00 00 00 00 00 00 27";
    EXPECT_TRUE(ZyrGetEvents::isEventValid(eventOf(0x80, 7, removed, {48}).record));
    // A path starts at byte 4 and the status lies at byte 52, which leaves room for 48 path bytes
    // and no more.
    EXPECT_FALSE(ZyrGetEvents::isEventValid(eventOf(0x80, 7, removed, {49}).record));
    // Read as a length, 03 C8 0B 0A is far above 48; of these codes only 0xD1 to 0xD4 are exempt
    // from that check.
    for (int code = 0xD0; code <= 0xD5; ++code) {
        EXPECT_EQ(ZyrGetEvents::isEventValid(portEvent(code, "").record),
                  code != 0xD0 && code != 0xD5)
            << code;
    }
}

TEST(FirmwareEvent, IsAppendedAsOneElement) {
    VELK_EVENT event = eventOf(0x80, 10, "70 00 06 00 00 12 AB 00 00 00 00 00 16");
    // Printed as a signed number, hence -2 in the XML.
    event.sequence = 0xFFFFFFFE;
    std::string xml = "<EventLog>";
    const std::string description =
        "SetUserFailedDisk,ScsiStatGenerated,ArrayEvent,VerifyFailedAt LBA 0x000012AB";
    EXPECT_EQ(diagnosticsOf(0x2000, [&] { ZyrGetEvents::toXML(event, xml); }), description + "\n");
    EXPECT_EQ(xml,
              R"(<EventLog><Event Sequence="-2" Qual="a" LDPath="c0a" Status="80" SenseKey="6" )"
              R"(AdditionalSenseCode="16" LBA=" LBA 0x000012AB" Description=")" +
                  description + R"("></Event>)");
}

TEST(FirmwareEvent, Descriptions) {
    // The dump covers sense bytes 15 to 31, so the bad-block case shows 45 67 AB, the end of its
    // own LBA, first.
    const std::string zeros = " SenseData( 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 )";
    const std::string port = "SetInformationEvent,ScsiStatGenerated,SasEvent,";
    // Sense format 70 keeps its key in byte 2 and its code in byte 12; formats 72 and 73 keep them
    // in bytes 1 and 2.
    const std::pair<VELK_EVENT, std::string> cases[] = {
        {eventOf(0x80, 11, "72 00 2A"),
         "UnknownEvent(0x0b),ScsiStatGenerated,UnknownSenseKey(0x00),UnknownCode(0x2a)"},
        {eventOf(0x04, 7, "72 F6 16"),
         "SetInformationEvent,UnknownStatus(0x04),SenseKey(0xf6),ASC(0x16)"},
        {eventOf(0x80, 1, "72 03 82"),
         "SetHardError,ScsiStatGenerated,DeviceEvent,DeviceFailed" + zeros},
        {eventOf(0x02, 8, "70 00 03 00 00 00 00 00 00 00 00 00 11"),
         "SetErrorLog,ScsiCheckCondition,SenseKey(0x03),ASC(0x11)" + zeros},
        {eventOf(0x80, 4, "73 03 81 00 00 00 00 00 00 00 00 00 00 01 23 45 67 AB"),
         "SetFatalBlockFailure,ScsiStatGenerated,DeviceEvent,BadBlockFailed LBA 0x1234567AB"
         " SenseData( 45 67 AB 00 00 00 00 00 00 00 00 00 00 00 00 00 00 )"},
        {portEvent(0xD1, "50001"), port + "LogicalDriveProbeFailed"
                                          "Port Number 3, SAS Flags 0xa0b, WWN 50001, "},
        {portEvent(0xD3, "50001"), port + "PortProtocolAutoConfigFailed"
                                          "Port Number 3, Port State 200, WWN 50001, "},
        {portEvent(0xD4, "0123456789ABCDEFGH"), port + "AdapterProtocolAutoConfigFailed"
                                                       "WWN 0123456789ABCDEF, "},
    };
    for (const auto& [event, description] : cases) {
        EXPECT_THAT(xmlOf(event), HasSubstr(" Description=\"" + description + "\">"));
    }
}

TEST(FirmwareEvent, AWwnCannotBreakTheDocument) {
    // Markup characters are escaped, and bytes outside printable ASCII become question marks, in
    // the attribute and in the description alike.
    const std::string xml = xmlOf(portEvent(0xD4, "\"<&>\x01\x7F\xE9"));
    EXPECT_THAT(xml, HasSubstr(R"( Qual="7" WWN="&quot;&lt;&amp;&gt;???" Status=)"));
    EXPECT_THAT(xml, HasSubstr(R"(WWN &quot;&lt;&amp;&gt;???, "></Event>)"));
}

}  // namespace
