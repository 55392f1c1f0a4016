/*
 * Pins down the command bytes, direction, length, timeout and path of the requests that the
 * transport classes send. A case pairs an action with the requests it must cause; check() runs the
 * action against a controller that answers with empty success replies, then compares the log entry
 * by entry. Payloads from counting() make a shifted or missing byte show. The last test covers the
 * opposite: requests that do not fit must end with -2 and leave the log empty.
 */
#include "foundation/SCSICommand.h"
#include "tests/support/CapturedStream.h"
#include "tests/transport/TransportTest.h"
#include "transport/arrays/ZyrDefineArray.h"
#include "transport/arrays/ZyrDefineLogicalDevice.h"
#include "transport/arrays/ZyrInitializeArray.h"
#include "transport/arrays/ZyrMarkArrayBootable.h"
#include "transport/arrays/ZyrReactivateArray.h"
#include "transport/arrays/ZyrRecreateDevice.h"
#include "transport/arrays/ZyrServiceArrayDelete.h"
#include "transport/arrays/ZyrServiceVerifyDevice.h"
#include "transport/drives/ZyrBlockUnblockIO.h"
#include "transport/drives/ZyrChangeDrive.h"
#include "transport/drives/ZyrConfigureSingleDrive.h"
#include "transport/drives/ZyrCreateSpare.h"
#include "transport/drives/ZyrDeleteSpare.h"
#include "transport/drives/ZyrDriveCacheSettings.h"
#include "transport/drives/ZyrFailDrive.h"
#include "transport/enclosures/ZyrSES2Command.h"
#include "transport/enclosures/ZyrSESCommand.h"
#include "transport/enclosures/ZyrSafteCommand.h"
#include "transport/events/ZyrGetEvents.h"
#include "transport/metadata/ZyrMetaData.h"
#include "transport/metadata/ZyrReadMetaData.h"
#include "transport/metadata/ZyrWriteMetaData.h"
#include "transport/scsi/ZyrAdapterDeviceSettings.h"
#include "transport/scsi/ZyrHardDriveCachePolicy.h"
#include "transport/scsi/ZyrHardDriveSMARTData.h"
#include "transport/scsi/ZyrInquiry.h"
#include "transport/scsi/ZyrInquiryVPD.h"
#include "transport/scsi/ZyrReadDevice.h"
#include "transport/scsi/ZyrSCSIPassthrough.h"
#include "transport/scsi/ZyrWriteDevice.h"
#include "transport/tasks/ZyrAbortTask.h"
#include "transport/tasks/ZyrRescan.h"
#include "transport/tasks/ZyrSetPriority.h"

namespace {

using sim::Bytes;
using testing::IsEmpty;

const _LDTree kPath{7, 9};
constexpr std::uint8_t kIn = 0, kOut = 1, kBoth = 2;

/// A request as it must reach the driver.
struct Expected {
    const char* cdb;
    std::uint8_t direction;
    std::uint32_t length;
    Bytes data = {};  ///< Followed by zeros.
    std::uint16_t timeout = 60;
    // Follows from length, which is declared earlier and so is already set. A request that carries
    // one empty buffer has to say 1 itself.
    std::uint16_t buffers = length == 0 ? 0 : 1;
    std::uint16_t senseLength = 16;
    sim::Path path = {7, 9};
};

struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<Expected> requests;
};

ZyrMetaData recordOf(int length) {
    ZyrMetaData record(length, 5);
    record.copyFrom(counting(length));
    return record;
}

// Read and write sizes differ, so the length that arrives tells which buffer was used, and the
// 0xEE filling would betray read data that was sent out.
void passThrough(const char* cdb, int direction, std::size_t toRead, std::size_t toWrite) {
    SCSICommand command(Buffer(hex(cdb)), EnumDirection{direction});
    command.setReadData(Buffer(Bytes(toRead, 0xEE)));
    command.setWriteData(Buffer(counting(toWrite)));
    ZyrSCSIPassthrough(0, kPath, command).send();
}

class RequestHeaders : public TransportTest {
protected:
    void check(const std::vector<Case>& cases) {
        controller.answer({}, sim::success());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            controller.clearLog();
            // The cache policy prints even without any bits, and capturing keeps its text out of
            // the test's output.
            diagnosticsOf(0, c.act);
            // Stops at the first case with the wrong number of requests, because the comparison
            // indexes the log; the cases after it are then not run.
            ASSERT_EQ(controller.log.size(), c.requests.size());
            for (std::size_t i = 0; i < c.requests.size(); ++i) {
                const Expected& e = c.requests[i];
                expectHeader(controller.log[i], e.path,
                             {e.cdb, e.direction, e.length, e.timeout, e.buffers, e.senseLength});
                // The slice fills up with zeros to the expected length, so the zeros after the
                // listed data are compared too.
                EXPECT_EQ(controller.log[i].data, sim::slice(e.data, 0, e.length));
            }
        }
    }
};

TEST_F(RequestHeaders, OfMetadataAndArrayRequests) {
    ZyrMetaData target(232, 5);
    // Metadata is written as a whole sector, so 228 bytes go out followed by 284 zeros. Delete,
    // initialise, reactivate, recreate and verify send 2048 zero bytes, while marking an array
    // bootable sends no data at all.
    check({
        {"read from an array, then from a drive",
         [&] {
             // One object serves both reads; the source changes just the first byte of the
             // command, 5A for the array and 98 for the drive.
             ZyrReadMetaData request(0, kPath, 232);
             request.readFromArray(target);
             request.readFromDevice(target);
         },
         {{"5A 00 01 00 00 00 00 00 E8 00", kIn, 232},
          {"98 00 01 00 00 00 00 00 E8 00", kIn, 232}}},
        {"write",
         [] { ZyrWriteMetaData(0, kPath, 228).writeToDevice(recordOf(228)); },
         {{"99 00 00 00 00 00 00 02 01 00", kOut, 512, counting(228)}}},
        {"write a full sector",
         [] { ZyrWriteMetaData(0, kPath, 512).writeToDevice(recordOf(512)); },
         {{"99 00 00 00 00 00 00 02 00 00", kOut, 512, counting(512)}}},
        {"define logical device",
         [] { ZyrDefineLogicalDevice(0, kPath, 228).send(recordOf(228)); },
         {{"55 00 00 00 00 00 00 00 E4 00", kBoth, 228, counting(228)}}},
        {"define array",
         [] { ZyrDefineArray(0, kPath, 304).send(counting(304)); },
         {{"BC 00 00 00 00 00 00 00 00 00", kOut, 304, counting(304)}}},
        {"delete",
         [] { ZyrServiceArrayDelete(0, kPath).send(); },
         {{"BB 02 00 00 00 00 00 00 00 00 00 00", kOut, 2048}}},
        {"initialise",
         [] {
             for (int method : {1, 2}) ZyrInitializeArray(0, kPath, EnumInitMethod{method}).send();
         },
         {{"BF 00 00 00 00 00 00 00 00 00 00 00", kOut, 2048},
          {"BF 00 01 00 00 00 00 00 00 00 00 00", kOut, 2048}}},
        {"reactivate",
         [] { ZyrReactivateArray(0, kPath).send(); },
         {{"A3 00 00 00 00 00 00 00 00 00", kOut, 2048}}},
        {"mark bootable",
         [] { ZyrMarkArrayBootable(0, kPath).send(true); },
         {{"A8 00 00 00 00 00 00 00 00 00", kOut, 0}}},
        {"recreate",
         [] { ZyrRecreateDevice(0, kPath).send(); },
         {{"BB 04 00 00 00 00 00 00 00 00", kOut, 2048}}},
        {"verify",
         [] {
             for (bool repair : {false, true}) {
                 // The two flags are given opposite values, so that byte 2 becomes 1 when the
                 // second is set and 2 when the first, repair, is set.
                 ZyrServiceVerifyDevice(0, kPath, repair, !repair).send();
             }
         },
         {{"BB 05 01 00 00 00 00 00 00 00", kOut, 2048},
          {"BB 05 02 00 00 00 00 00 00 00", kOut, 2048}}},
    });
}

TEST_F(RequestHeaders, OfDriveAndSpareRequests) {
    // Path length 1 and device 5 at byte 4, then the second argument at byte 52 and the third, low
    // byte first, at byte 56; the whole has 60 bytes, the 3C of the command.
    Bytes change = hex("01 00 00 00 05");
    sim::putBytes(change, 52, hex("10 00 00 00 44 33 22 11"));
    check({
        {"create spare",
         [] { ZyrCreateSpare(0, kPath, 232).send(recordOf(232)); },
         {{"BD 01 00 00 00 00 00 00 E8 00 00 00", kOut, 232, counting(232)}}},
        {"delete spare",
         [] { ZyrDeleteSpare(0, kPath, 232).send(); },
         {{"BD 02 00 00 00 00 00 00 00 00 00 00", kOut, 0}}},
        {"fail",
         [] { ZyrFailDrive(0, kPath).send(); },
         {{"A1 00 00 00 00 00 00 00 00 00", kOut, 0}}},
        {"change",
         [] {
             ZyrChangeDrive(0, kPath).send({_LDTree{5}, 0x10, 0x11223344});
         },
         {{"BD 00 00 00 00 00 00 00 3C 00 00 00", kOut, 60, change}}},
        {"configure and release",
         [] {
             // The flag is inverted on its way: configuring sends 0 in byte 2, releasing sends 1.
             for (bool configure : {true, false}) ZyrConfigureSingleDrive(0, kPath).send(configure);
         },
         {{"4A 00 00 00 00 00 00 00 00 00", kOut, 2048},
          {"4A 00 01 00 00 00 00 00 00 00", kOut, 2048}}},
        {"unblock and block",
         [] {
             // Sharing one object shows that block() puts 0 back where unblock() had written 1 in
             // byte 4.
             ZyrBlockUnblockIO request(0, kPath);
             request.unblock();
             request.block();
         },
         {{"A0 00 00 00 01 00 00 00 00 00", kOut, 0}, {"A0 00 00 00 00 00 00 00 00 00", kOut, 0}}},
        {"cache modes",
         [] {
             // Modes 1 and 3 both send 0 in byte 2, mode 2 sends 1 and mode 4 sends 2.
             for (int mode : {1, 2, 3, 4}) {
                 ZyrDriveCacheSettings(0, kPath, EnumLogicalDriveCacheMode{mode}).send();
             }
         },
         {{"4C 00 00 00 00 00 00 00 00 00 00 00", kOut, 2048},
          {"4C 00 01 00 00 00 00 00 00 00 00 00", kOut, 2048},
          {"4C 00 00 00 00 00 00 00 00 00 00 00", kOut, 2048},
          {"4C 00 02 00 00 00 00 00 00 00 00 00", kOut, 2048}}},
    });
}

TEST_F(RequestHeaders, OfTaskAndEventRequests) {
    const auto priority = [](const char* cdb) {
        return Expected{.cdb = cdb, .direction = kOut, .length = 2048, .senseLength = 8};
    };
    // The event request asks for 0x0584 or 1412 bytes, room for a head of 4 and 16 records of 88,
    // and adds an element 0 to the path.
    check({
        {"abort",
         [] { ZyrAbortTask(0, kPath).send(); },
         {{"17 00 00 00 00 00 00 00 00 00", kOut, 2048}}},
        {"priorities",
         [] {
             // Levels 0, 1 and 2 become 0x40, 0x10 and 0x08 in byte 8. Level 7 shows that a value
             // beyond them is sent like level 2.
             for (int level : {0, 1, 2, 7}) {
                 ZyrSetPriority(0, kPath, EnumPriorityLevel{level}).send();
             }
         },
         {priority("A4 19 00 00 00 00 00 00 40 00"), priority("A4 19 00 00 00 00 00 00 10 00"),
          priority("A4 19 00 00 00 00 00 00 08 00"), priority("A4 19 00 00 00 00 00 00 08 00")}},
        {"rescan",
         [] {
             // The constructor sends the rescan, with a timeout of 360 instead of the usual 60;
             // the asynchronous form sets byte 5 and keeps that timeout.
             for (bool asynchronous : {false, true}) ZyrRescan(0, kPath, asynchronous);
         },
         {{"A2 00 00 00 00 00 00 00 00 00 00 00", kOut, 0, {}, 360},
          {"A2 00 00 00 00 01 00 00 00 00 00 00", kOut, 0, {}, 360}}},
        {"events",
         [] { ZyrGetEvents(0, kPath); },
         {{.cdb = "4D 00 00 00 00 00 00 05 84 00 00 00",
           .direction = kIn,
           .length = 1412,
           .path = {7, 9, 0}}}},
    });
}

TEST_F(RequestHeaders, OfScsiRequests) {
    check({
        {"inquiry", [] { ZyrInquiry(0, kPath, 36, 1); }, {{"12 20 00 00 24 00", kIn, 36}}},
        {"VPD",
         [] {
             // Constructing it already reads page 0 with 255 bytes. Byte 1 is 0x21: the last
             // argument 1 shifted into the top three bits, plus the bit that asks for a VPD page.
             ZyrInquiryVPD request(0, kPath, 1);
             request.getPage(0x83, 0x104);
             // Lengths are cut to 2048, so 0xFFFF goes out as 08 00, while 0x104 above goes out
             // unchanged as 01 04.
             request.getPage(0x83, 0xFFFF);
         },
         {{"12 21 00 00 FF 00", kIn, 255},
          {"12 21 83 01 04 00", kIn, 260},
          {"12 21 83 08 00 00", kIn, 2048}}},
        {"read",
         [] { ZyrReadDevice(0, kPath, 0x01020304); },
         {{"28 00 01 02 03 04 00 00 01 00", kIn, 512}}},
        {"write a block, then zeros",
         [] {
             // Each call of setPage() sends at once, and an empty page stands for a block of 512
             // zeros.
             ZyrWriteDevice request(0, kPath);
             request.setPage(counting(512), 0x01020304);
             request.setPage({}, 0);
         },
         {{"2A 00 01 02 03 04 00 00 01 00", kOut, 512, counting(512)},
          {"2A 00 00 00 00 00 00 00 01 00", kOut, 512}}},
        {"pass-through in each direction",
         [] {
             // Directions 0 and 4 read the 64 bytes, 1 and 3 write the 80, and 2 goes both ways
             // with the 80. Direction 5 carries no bytes but still counts as a read with one
             // buffer.
             for (int direction : {0, 1, 2, 3, 4, 5}) {
                 passThrough("C1 02 03 04 05 06", direction, 64, 80);
             }
         },
         {{"C1 02 03 04 05 06", kIn, 64, {}, 5},
          {"C1 02 03 04 05 06", kOut, 80, counting(80), 5},
          {"C1 02 03 04 05 06", kBoth, 80, counting(80), 5},
          {"C1 02 03 04 05 06", kOut, 80, counting(80), 5},
          {"C1 02 03 04 05 06", kIn, 64, {}, 5},
          {"C1 02 03 04 05 06", kIn, 0, {}, 5, 1}}},
        {"device settings",
         [] { ZyrAdapterDeviceSettings(0, kPath); },
         {{"5A 00 02 00 00 00 00 08 00 00", kIn, 2048}}},
        {"cache policy",
         [] {
             // The constructor reads the current page and the changeable mask, 0x08 and 0x48,
             // before setCurrent() writes 32 bytes that begin with the three given ones.
             ZyrHardDriveCachePolicy(0, kPath).setCurrent(true, {1, 2, 3});
         },
         {{"1A 00 08 00 20 00", kIn, 32, {}, 5},
          {"1A 00 48 00 20 00", kIn, 32, {}, 5},
          {"15 11 00 00 20 00", kOut, 32, {1, 2, 3}, 5}}},
        {"SMART",
         [] { ZyrHardDriveSMARTData(0, kPath); },
         {{"1A 00 1C 00 10 00", kIn, 16, {}, 5}, {"03 00 00 00 0E 00", kIn, 14, {}, 5}}},
    });
}

TEST_F(RequestHeaders, OfEnclosureRequests) {
    const auto receive = [](const char* cdb) { return Expected{cdb, kIn, 2048, {}, 5}; };
    // The enclosure's name decides how long the SAF-TE records are: 64 and 5 bytes for the first
    // name, 63 and 4 for the second. The slot status read comes after empty replies, so it asks
    // for 0 bytes but still passes one buffer.
    check({
        {"SAF-TE reads",
         [] { ZyrSafteCommand(0, kPath, 2048, true, "SUPER   GEN").readSlotStatus(); },
         {{"3C 01 00 00 00 00 00 00 40 00", kIn, 64, {}, 5},
          {"3C 01 01 00 00 00 00 00 05 00", kIn, 5, {}, 5},
          {"3C 01 04 00 00 00 00 00 00 00", kIn, 0, {}, 5, 1}}},
        {"SAF-TE short records",
         [] { ZyrSafteCommand(0, kPath, 2048, true, "SUPER   GEM318 with a long name"); },
         {{"3C 01 00 00 00 00 00 00 3F 00", kIn, 63, {}, 5},
          {"3C 01 01 00 00 00 00 00 04 00", kIn, 4, {}, 5}}},
        {"SAF-TE slot status over 255 bytes",
         [] { ZyrSafteCommand(0, kPath, 300, false, nullptr).writeSlotStatus(counting(300)); },
         {{"3B 01 00 00 00 00 00 01 2C 00", kOut, 300, counting(300), 5}}},
        {"SES reads",
         [] {
             Buffer page;
             ZyrSES2Command request(0, kPath, 2048, true);
             request.getSupportedDiagnosticPages(page);
             request.getConfigurationPage(page);
             request.getEnclosureStatusPage(page);
             request.getElementDescriptorPage(page);
             request.getDeviceElementStatusPage(page);
             request.getDownloadMicrocodeStatusPage(page);
         },
         {{"1C 01 00 00 FF 00", kIn, 255, {}, 5},
          receive("1C 01 01 08 00 00"),
          receive("1C 01 02 08 00 00"),
          receive("1C 01 07 08 00 00"),
          receive("1C 01 0A 08 00 00"),
          receive("1C 01 0E 08 00 00")}},
        {"SES write",
         [] { ZyrSESCommand(0, kPath, 2048, true).sendArrayControlPage(Buffer(counting(536))); },
         {{"1D 10 00 02 18 00", kOut, 536, counting(536), 5}}},
    });
}

TEST_F(RequestHeaders, ARequestThatDoesNotFitIsRefusedUnsent) {
    // Room for the data is fixed when the request is built with 8 bytes; the command changes
    // afterwards, and send() has to notice that 9 no longer fit. With 8 the data fits, which
    // leaves the command block's length, 0 or 13, as the reason for the refusal.
    const auto carry = [](std::size_t cdbSize, std::uint32_t grownTo) {
        SCSICommand command(Buffer(counting(cdbSize)), EnumDirection::Out);
        command.setWriteData(Buffer(8));
        ZyrSCSIPassthrough request(0, kPath, command);
        command.setWriteData(Buffer(grownTo));
        return request.send();
    };
    ZyrWriteDevice write(0, kPath);
    write.setPage(counting(513), 0);
    ZyrSESCommand ses(0, kPath, 2048, false);
    EXPECT_FALSE(ses.sendEnclosureControlPage(Buffer(2049)));
    _LDTree fullPath;
    // A path holds 48 bytes at most, and the event request has to append one more.
    fullPath.append(counting(48));

    // Sizes lie just above the limit in several cases: 305 for 304, 17 for 16. The 528-byte
    // metadata matches its announced length and is refused because a sector has 512.
    const std::pair<const char*, Ret> outcomes[] = {
        {"metadata over a sector", ZyrWriteMetaData(0, kPath, 528).writeToDevice(recordOf(528))},
        {"record larger than announced",
         ZyrWriteMetaData(0, kPath, 232).writeToDevice(recordOf(528))},
        {"logical device", ZyrDefineLogicalDevice(0, kPath, 228).send(recordOf(232))},
        {"array", ZyrDefineArray(0, kPath, 304).send(counting(305))},
        {"spare", ZyrCreateSpare(0, kPath, 228).send(recordOf(232))},
        {"no room for the log's element", ZyrGetEvents(0, fullPath).getRet()},
        {"block", write.getRet()},
        {"empty command block", carry(0, 8)},
        {"long command block", carry(13, 8)},
        {"data that has grown", carry(6, 9)},
        {"slot status", ZyrSafteCommand(0, kPath, 16, false, "").writeSlotStatus(counting(17))},
        {"SES page", ses.getRet()},
    };
    for (const auto& [what, ret] : outcomes) EXPECT_THAT(ret, HasCode(-2)) << what;
    EXPECT_THAT(controller.log, IsEmpty());
}

}  // namespace
