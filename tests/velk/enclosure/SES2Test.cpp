/*
 * Checks how the library reads, numbers and controls SES-2 enclosures, using a simulated
 * controller whose request log shows what was sent. A test arranges the shelf and its faults, then
 * calls rebuild() so that the library builds its device tree from the simulated pages. Shelf
 * changes after rebuild() leave the library with older knowledge than the enclosure has, which
 * several tests rely on. Results are read from three places: the built elements, the return codes,
 * and the control bytes that reached the simulated enclosure. One fixture replaces the simulated
 * pages with literal bytes and compares the outcome with what sg_ses reads from them.
 */
#include <map>
#include <regex>
#include <sstream>

#include "simulator/Sandbox.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/Files.h"
#include "tests/support/FlashImages.h"
#include "tests/support/Hex.h"
#include "tests/velk/VelkTest.h"
#include "velk/device/VelkHardDrive.h"
#include "velk/enclosure/VelkSES2EnclosureDevice.h"
#include "velk/enclosure/VelkSES2Manager.h"

namespace {

using namespace sim;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr std::uint8_t kConfigurationPage = 0x01;
constexpr Field kPageLength = be16(2);
/// The page length counts from here; the last type header's element count stands this far from the
/// end.
constexpr std::size_t kLengthCountsFrom = 4, kLastTypeCount = 3;

constexpr EnumIdentifyOption kOn = EnumIdentifyOption::On, kOff = EnumIdentifyOption::Off;

// Matches on byte 2 of the command block, which holds the page code of a RECEIVE DIAGNOSTIC
// RESULTS command. No device is named, so a read of that page from any enclosure matches. The code
// is captured by value because the Match outlives this call.
Match readOfPage(std::uint8_t code) {
    return {.op = Op::ReceiveDiagnostic,
            .where = [=](const Request& request) { return request.cdb[2] == code; }};
}

/// No drive is in the slot that has its ID as its number.
struct SES2 : VelkTest {
    Ret identify(const Device& device, EnumIdentifyOption option = kOn) {
        return lib.identifyDevice(addrOf(device), option);
    }
    // Goes past the library's entry point to this one manager. identifyDevice() may go on to other
    // managers and return the answer of the last, which would hide what this one said.
    Ret askManager(const Disk& disk) { return VelkSES2Manager::identify(&objectOf(disk), true); }

    /// The codes of the pages that the last build asked for.
    Bytes pagesRead() const {
        // Order and repeats are kept, so a comparison with this list also fails when a page is
        // read twice or out of turn.
        Bytes codes;
        for (const Request& request : earlierRequests) {
            if (request.op == Op::ReceiveDiagnostic) codes.push_back(request.cdb[2]);
        }
        return codes;
    }

    // Must stay declared before the shelf, whose initializer uses these pointers. Slots 0 to 3
    // then hold drive 2, drive 0, nothing and drive 1, so code that took a drive's ID for its slot
    // would light the wrong one.
    const std::vector<Disk*> disks = controller.addDisks(3);
    SesEnclosure& shelf = controller.addSes({disks[2], disks[0], nullptr, disks[1]});
};

TEST_F(SES2, EnclosuresAreNumberedByLogicalIDAndLocateTheirDrives) {
    Disk& far = controller.addDisk({.channel = 1});
    shelf.logicalId = 0xB;
    shelf.firstBay = 10;
    controller.addSes({nullptr, &far}).logicalId = 0xA;
    // A second path to the enclosure with logical ID A. It takes no number of its own: the shelf
    // with ID B is expected to be 1, not 2. The drive sits at slot 1 on the first path and slot 0
    // on this one, and slot 1 is the expected answer.
    SesEnclosure& secondPath = controller.addSes({&far});
    secondPath.logicalId = 0xA;
    rebuild();

    EXPECT_THAT(elementOf(shelf),
                Has("typeName=VelkSES2EnclosureDevice deviceType=13 state=3 model='Rookery E12' "
                    "serialNumber='' fruNumber='' enclosureLogicalID=000000000000000B"));
    // Bay numbers start at firstBay while the descriptor text counts from zero, so the slot at
    // position 3 is bay 10 + 3 = 13.
    EXPECT_THAT(elementOf(shelf).only("SESElement", "bayNumber=13"), Has("descriptor='Slot 3'"));
    EXPECT_THAT(elementOf(*disks[0]), Has("enclosureID=1 slotID=11"));
    EXPECT_THAT(elementOf(*disks[1]), Has("enclosureID=1 slotID=13"));
    EXPECT_THAT(elementOf(far), Has("enclosureID=0 slotID=1"));
}

// Its drives would otherwise be looked for in the enclosure that takes its number.
TEST_F(SES2, WhileOneEnclosureCannotBeReadNoneIsNumbered) {
    Disk& far = controller.addDisk({.channel = 1});
    shelf.logicalId = 0xB;
    // Has the lower logical ID, so it would be number 0 and the shelf number 1. Were the shelf
    // numbered alone while this one is unreadable, it would get 0, which belongs to this
    // enclosure.
    SesEnclosure& unread = controller.addSes({&far});
    unread.logicalId = 0xA;
    const struct {
        const char* why;
        Match fault;
    } cases[] = {
        {"its inquiry", {.op = Op::Inquiry, .device = &unread}},
        {"its pages", {.op = Op::ReceiveDiagnostic, .device = &unread}},
        {"its configuration page",
         {.op = Op::ReceiveDiagnostic, .device = &unread, .where = readOfPage(1).where}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Rewritten for each case, so that a message left by the case before cannot satisfy the
        // search below.
        writeFile("/var/log/krerror.txt");
        controller.clearFaults();
        controller.fail(c.fault);
        rebuild();

        // The shelf's own three drives are included: although the shelf itself can be read, its
        // drives also get 2147483647, the largest 32-bit int, in both fields.
        for (const Disk* disk : {disks[0], disks[1], disks[2], &far}) {
            EXPECT_THAT(elementOf(*disk), Has("enclosureID=2147483647 slotID=2147483647"));
        }
        EXPECT_THAT(readFile("/var/log/krerror.txt"),
                    testing::HasSubstr("the SES-2 enclosure at channel 0, ID 4 of controller 0 "
                                       "cannot be read; no enclosure of it is numbered"));
    }

    controller.clearFaults();
    // The same arrangement without a fault yields 1 and 0, which shows that the fault alone held
    // back the numbers.
    rebuild();
    EXPECT_THAT(elementOf(*disks[0]), Has("enclosureID=1"));
    EXPECT_THAT(elementOf(far), Has("enclosureID=0"));
}

TEST_F(SES2, IsBuiltFromThePagesThatItListsAndGives) {
    // No case lists a page with this code, so a fault on it never applies and the case runs
    // without a failure.
    constexpr int kNone = 0xFF;
    const Bytes all{0, 1, 2, 7, 10};
    const struct {
        Bytes listed;
        std::uint8_t failing;
        Bytes read;
        std::size_t elements;
    } cases[] = {
        {all, kNone, all, 11},
        {all, 0, {0}, 0},
        {all, 1, all, 0},
        {all, 2, all, 0},
        {all, 7, all, 11},
        {{0, 1, 2}, kNone, {0, 1, 2}, 11},
        {{0, 2, 7, 10}, kNone, {0}, 0},
        {{0, 1, 7, 10}, kNone, {0}, 0},
    };
    // Exactly sixteen characters long. The model keeps all of them when elements were built and
    // loses the last one otherwise, so the length shows which way the model was obtained.
    shelf.product = "Rookery E12 Plus";
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        shelf.pages = c.listed;
        controller.clearFaults();
        controller.fail(readOfPage(c.failing));
        rebuild();

        EXPECT_EQ(pagesRead(), c.read);
        EXPECT_EQ(elementOf(shelf).children.size(), c.elements);
        EXPECT_EQ(elementOf(shelf)["model"], c.elements ? "Rookery E12 Plus" : "Rookery E12 Plu");
    }

    // The last case left the shelf without page 2. Both calls must fail from what the build found,
    // before any request is sent.
    EXPECT_THAT(identify(shelf), HasCode(-2));
    EXPECT_THAT(lib.setAlarmState(addrOf(shelf), EnumAlarmState::Muted), HasCode(-2));
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(SES2, IdentifiesTheDrivesSlotAndSelectsNothingElse) {
    shelf.generation = 0x01020304;
    for (const auto type : {SesEnclosure::kArraySlot, SesEnclosure::kDeviceSlot}) {
        shelf.groups.front().type = type;
        rebuild();
        // The expected control page: code 2, a length of 72 that leaves out the first four bytes
        // (72 + 4 = 76), then the generation, which must be the one the enclosure reported.
        Bytes expected{0x02, 0, 0, 72, 1, 2, 3, 4};
        expected.resize(76);
        // After the 8-byte header come four bytes for the run as a whole, then four for each slot.
        // Slot 3 is therefore at 8 + 4 * (1 + 3) = 24. The 0x80 selects the element and the 0x02
        // asks for its light; the other elements stay zero and so unselected.
        putBytes(expected, 24, {0x80, 0, 0x02, 0});

        EXPECT_THAT(identify(*disks[1]), IsSuccess());
        EXPECT_THAT(controller.writes(), ElementsAre(testing::Field(&Request::data, expected)));
        EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(3));

        EXPECT_THAT(identify(*disks[1], kOff), IsSuccess());
        EXPECT_THAT(shelf.identifiedSlots(), IsEmpty());
    }
}

TEST_F(SES2, AnOptionNeitherOnNorOffIsRefusedAndLeavesTheLightOn) {
    rebuild();
    ASSERT_THAT(identify(*disks[1]), IsSuccess());
    // Drops the request that lit the slot, so that the empty log below proves that the refused
    // options sent nothing.
    controller.clearLog();
    for (const std::int32_t option : {2, 7, -1}) {
        SCOPED_TRACE(option);
        EXPECT_THAT(identify(*disks[1], EnumIdentifyOption{option}), IsRefusal(0));
        EXPECT_THAT(lib.identifyDevice(controllerAddr, EnumIdentifyOption{option}), IsRefusal(0));
    }
    EXPECT_THAT(controller.log, IsEmpty());
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(3));
}

TEST_F(SES2, CountsSlotsOverAllRunsWhetherOrNotTheyAreSAS) {
    Disk& last = controller.addDisk();
    shelf.slot(0).sas = shelf.slot(2).sas = false;
    // Slot numbers run on across the groups: the first has 0 to 3, this one 4 and 5, the next 6
    // and 7. The last drive is thus in slot 7. Skipping the two slots that are not SAS would give
    // 5 for it and 0 for the drive in slot 1.
    shelf.groups.push_back({SesEnclosure::kDeviceSlot, {{}, {}}});
    shelf.groups.push_back({SesEnclosure::kArraySlot, {{}, {.disk = &last}}});
    rebuild();

    EXPECT_THAT(identify(*disks[0]), IsSuccess());
    EXPECT_THAT(identify(last), IsSuccess());

    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(1, 7));
}

TEST_F(SES2, IdentifiesTheDrivesOfALogicalDriveOrAController) {
    Disk& far = controller.addDisk({.channel = 1});
    const SesEnclosure& second = controller.addSes({nullptr, &far});
    const sim::Array& mirror = controller.addArray(Level::Raid1, {disks[1], &far});
    rebuild();

    EXPECT_THAT(lib.identifyDevice(addrOf(mirror), kOn), IsSuccess());
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(3));
    EXPECT_THAT(second.identifiedSlots(), ElementsAre(1));

    EXPECT_THAT(lib.identifyDevice(controllerAddr, kOn), IsSuccess());
    // Slot 2 is empty and stays dark, as the controller's request is carried out drive by drive.
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(0, 1, 3));

    // Switching off the mirror must reach its two members only. Slots 0 and 1, lit through the
    // controller, stay on.
    EXPECT_THAT(lib.identifyDevice(addrOf(mirror), kOff), IsSuccess());
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(0, 1));
    EXPECT_THAT(second.identifiedSlots(), IsEmpty());
}

TEST_F(SES2, ALogicalDriveOrAControllerFailsOnlyIfNoneOfItsDrivesLit) {
    const std::vector<Disk*> outside = controller.addDisks(3, {.channel = 1});
    const sim::Array& apart = controller.addArray(Level::Raid1, {outside[0], outside[1]});
    const sim::Array& half = controller.addArray(Level::Raid1, {disks[0], outside[2]});
    rebuild();

    EXPECT_THAT(lib.identifyDevice(addrOf(apart), kOn), HasCode(-2));
    // One member is in slot 1 and the other in no enclosure; a single success is enough for the
    // whole.
    EXPECT_THAT(lib.identifyDevice(addrOf(half), kOn), IsSuccess());
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(1));

    // The enclosure now reports another generation than the one its slots were built from, so none
    // of its drives can be switched. Both calls fail, and slot 1 stays lit even though the first
    // of them asked for off.
    ++shelf.generation;
    EXPECT_THAT(lib.identifyDevice(addrOf(half), kOff), HasCode(-2));
    EXPECT_THAT(lib.identifyDevice(controllerAddr, kOn), HasCode(-2));
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(1));
}

TEST_F(SES2, SataDrivesAreInTheSlotOfTheirPortOrLeftToTheOtherManagers) {
    controller.interface = Interface::SataOnSas;
    disks[0]->port = 1;
    // The shelf's four slots answer to ports 0 to 3, so port 4 lies just past the end. This
    // manager must decline without a write for the SAF-TE enclosure to get its turn.
    Disk& beyond = controller.addDisk({.port = 4});
    const SafteEnclosure& safte = controller.addSafte({disks[0], &beyond});
    rebuild();

    EXPECT_THAT(askManager(beyond), HasCode(-2));
    EXPECT_THAT(controller.writes(), IsEmpty());

    EXPECT_THAT(identify(*disks[0]), IsSuccess());
    EXPECT_THAT(identify(beyond), IsSuccess());
    EXPECT_THAT(shelf.identifiedSlots(), ElementsAre(1));
    // The drive on port 1 is also in slot 0 of this enclosure, but that light stays off: the SES-2
    // manager had already answered for it.
    EXPECT_THAT(safte.identifiedSlots, ElementsAre(1));
}

TEST_F(SES2, LightsNothingOnceItHasBeenRearranged) {
    const Disk& outside = controller.addDisk();
    rebuild();
    // Changed after the build on purpose. For a drive, the mismatch is noticed before anything is
    // written, giving -2. For the enclosure's own light the control page is sent and fails, giving
    // -9, which accounts for the single write.
    ++shelf.generation;

    EXPECT_THAT(askManager(*disks[0]), HasCode(-2)) << "its slots are not known any more";
    EXPECT_THAT(askManager(outside), HasCode(-2));
    EXPECT_THAT(identify(*disks[0]), HasCode(-2)) << "the answer of the last manager";
    EXPECT_THAT(identify(shelf), HasCode(-9));
    EXPECT_THAT(shelf.identifiedSlots(), IsEmpty());
    EXPECT_THAT(controller.writes(), testing::SizeIs(1)) << "only the enclosure's own light";
}

TEST_F(SES2, SendsNoControlPageLongerThanARequestHolds) {
    // With the usual 76 bytes these make 2048.
    shelf.groups.push_back({SesEnclosure::kCooling, std::vector<SesEnclosure::Element>(255)});
    // An element count is one byte, so two groups are needed. Each group adds four bytes for
    // itself and four per element: 76 + 4 * 256 + 4 * 237 = 2048.
    shelf.groups.push_back({SesEnclosure::kCooling, std::vector<SesEnclosure::Element>(236)});
    rebuild();
    EXPECT_THAT(identify(*disks[0]), IsSuccess());
    EXPECT_EQ(controller.log.at(0).data.size(), 2048u);

    // One more element makes 2052 bytes. The page must be refused before sending, not cut short,
    // hence the empty log.
    shelf.groups.back().elements.emplace_back();
    rebuild();
    EXPECT_THAT(askManager(*disks[0]), HasCode(-2));
    EXPECT_THAT(identify(shelf), HasCode(-9));
    EXPECT_THAT(lib.setAlarmState(addrOf(shelf), EnumAlarmState::Muted), HasCode(-9));
    EXPECT_THAT(controller.log, IsEmpty());

    // The status page fits, but the configuration page counts one element more than it holds.
    shelf.groups.back().elements.pop_back();
    // Raises the last group's count from 236 to 237 in the reply alone. A control page sized by
    // the configuration would need 2052 bytes although the status page has 2048. The edit has to
    // be in place before rebuild(), which reads the page.
    controller.alter(readOfPage(kConfigurationPage), [](const Request&, Reply& reply) {
        const std::size_t end = get(reply.data, kPageLength) + kLengthCountsFrom;
        ++reply.data.at(end - kLastTypeCount);
    });
    rebuild();
    EXPECT_THAT(askManager(*disks[0]), HasCode(-2));
    EXPECT_THAT(lib.setAlarmState(addrOf(shelf), EnumAlarmState::Muted), HasCode(-9));
    EXPECT_THAT(controller.log, IsEmpty());
}

TEST_F(SES2, IdentifiesItself) {
    rebuild();

    EXPECT_THAT(identify(shelf), IsSuccess());
    // The enclosure's light is asked for in byte 1, whereas a slot's is in byte 2. No slot may
    // light up along with it.
    EXPECT_EQ(shelf.element(SesEnclosure::kEnclosure).control, (Bytes{0x80, 0x80, 0, 0}));
    EXPECT_THAT(shelf.identifiedSlots(), IsEmpty());

    EXPECT_THAT(identify(shelf, kOff), IsSuccess());
    EXPECT_FALSE(shelf.isIdentified());
}

TEST_F(SES2, SetsEveryAlarm) {
    // The order matters: each state that sets an extra bit is followed by one that sends 0x80
    // alone. A bit left over from the call before would therefore show up in the comparison.
    const std::pair<int, Bytes> cases[] = {
        {2, {0xA0, 0, 0, 0}}, {1, {0x80, 0, 0, 0}},    {4, {0x80, 0, 0, 0x02}},
        {5, {0x80, 0, 0, 0}}, {3, {0x80, 0, 0, 0x40}}, {6, {0x80, 0, 0, 0}},
    };
    shelf.groups.push_back({SesEnclosure::kAlarm, {{}, {}}});
    rebuild();
    for (const auto& [state, control] : cases) {
        EXPECT_THAT(lib.setAlarmState(addrOf(shelf), EnumAlarmState{state}), IsSuccess());
        EXPECT_EQ(shelf.element(SesEnclosure::kAlarm).control, control) << state;
        // The last element of the added run is checked as well, so that setting just one alarm
        // would not pass.
        EXPECT_EQ(shelf.groups.back().elements.back().control, control) << state;
    }
}

struct SES2Firmware : SES2 {
    SES2Firmware() {
        sandbox::skipSleeps();
        shelf.product = "618KQT";
    }

    Ret flash(const Bytes& file) {
        const std::string path = folder.write("firmware", file);
        Ret ret;
        // The result is carried out of the callback through ret, since diagnosticsOf() is the one
        // that runs it.
        diagnosticsOf(
            0, [&] { ret = lib.upgradeControllerFirmware(addrOf(shelf), path.c_str(), false); });
        return ret;
    }

    ImageFolder folder;
};

TEST_F(SES2Firmware, OneProductTakesARawImage) {
    // One byte more than 512, so that the image takes two pieces and the second holds a single
    // byte.
    const Bytes image = patternBytes(513);
    rebuild();
    // Set after the build, yet expected in the pieces: the flash has to read the current
    // generation again and not use the one the build saw.
    shelf.generation = 0x0A0B0C0D;

    EXPECT_THAT(flash(image), IsSuccess());

    EXPECT_THAT(shelf.download.images, ElementsAre(Pair(2, image)));
    // The second piece: image 2, offset 0x200 = 512, total size 0x201 = 513, and 1 byte of data.
    // Three zero bytes pad the data to a multiple of four, which makes 28 bytes and a page length
    // of 24.
    EXPECT_EQ(controller.writes().at(1).data,
              (Bytes{0x0E, 0, 0, 24, 0x0A, 0x0B, 0x0C, 0x0D, 7, 0, 0,          2, 0, 0,
                     2,    0, 0, 0,  2,    1,    0,    0,    0, 1, image[512], 0, 0, 0}));
}

TEST_F(SES2Firmware, TheOtherTakesATargetFlashImage) {
    const Bytes first = patternBytes(256, 1), second = patternBytes(601, 2),
                third = patternBytes(10, 3);
    const TargetFlashImage file{
        "NORV", "Kolb", "0200", "0100", {{0x1010, first}, {0x1011, second}, {0x1012, third}}};
    // Replaces the product set by the fixture's constructor. It has to happen before rebuild(), as
    // the product decides which kind of file is accepted.
    shelf.product = "Kolbrix K70";
    rebuild();

    EXPECT_THAT(flash(first), IsRefusal(28));
    EXPECT_THAT(controller.writes(), IsEmpty());

    EXPECT_THAT(flash(file.bytes()), IsSuccess());
    EXPECT_THAT(shelf.download.images,
                ElementsAre(Pair(1, first), Pair(2, second), Pair(3, third)));
}

TEST_F(SES2Firmware, StopsAtARequestThatFails) {
    // The data stay intact and only the status is bad, so code that looked at the page alone would
    // carry on. The next edit is the reverse: a good status with another page's code in byte 0.
    const auto failsWithData = [](const Request&, Reply& reply) { reply.status = kRefused; };
    const auto givesAnotherPage = [](const Request&, Reply& reply) { reply.data[0] = 0x02; };
    const struct {
        const char* why;
        Match request;
        void (*edit)(const Request&, Reply&);
        int code;
        std::size_t pieces;
    } cases[] = {
        {"status read fails", readOfPage(0x0E), failsWithData, -2, 0},
        {"not the status page", readOfPage(0x0E), givesAnotherPage, -2, 0},
        {"configuration read fails", readOfPage(0x01), failsWithData, -2, 0},
        {"not the configuration page", readOfPage(0x01), givesAnotherPage, -2, 0},
        {"send fails", {Op::SendDiagnostic}, failsWithData, -9, 1},
    };
    // Built before any edit is made, because the build reads the configuration page too. The edits
    // are meant for the reads that the flash itself makes.
    rebuild();
    for (const auto& c : cases) {
        controller.clearFaults();
        controller.alter(c.request, c.edit);
        // At 512 bytes a piece, 2000 bytes would take four. The case in which sending fails must
        // stop after the first.
        EXPECT_THAT(flash(patternBytes(2000)), HasCode(c.code)) << c.why;
        EXPECT_EQ(controller.writes().size(), c.pieces) << c.why;
    }
}

TEST_F(SES2Firmware, NeedsTheDownloadPageAndSESData) {
    shelf.pages = {0x00, 0x01, 0x02};
    rebuild();
    EXPECT_THAT(flash(patternBytes(10)), HasCode(-1));
    EXPECT_THAT(controller.log, IsEmpty());

    // Now the download page is listed but page 2 is not. The code changes from -1 to -2, and again
    // nothing is sent.
    shelf.pages = {0x00, 0x01, 0x0E};
    rebuild();
    EXPECT_THAT(flash(patternBytes(10)), HasCode(-2));
    EXPECT_THAT(controller.log, IsEmpty());
}

/// An enclosure that describes its SAS expander before its three array device slots, whose
/// descriptors are not in their order either; its pages are as written here.
class ExpanderFirst : public VelkTest {
protected:
    // The members declared below are initialized before this body runs, so the drives and page
    // bytes already exist here.
    ExpanderFirst() {
        SesEnclosure& shelf = controller.addSes({});
        // Has to agree with the literal pages: one expander, then three slots. The pages tell the
        // library what to send, while these groups decide which slot the simulator reports as lit.
        shelf.groups = {{0x18, {{}}}, {SesEnclosure::kArraySlot, {}}};
        for (Disk* disk : disks) shelf.groups.back().elements.push_back({.disk = disk});
        shelf.pages = {0x00, 0x01, 0x02, 0x0A};
        shelf.givenPages = {{0x01, configuration}, {0x02, status}, {0x0A, additional}};
        enclosure = &shelf;
    }

    /// The slot number of each SAS address, as sg_ses reads the pages.
    std::map<std::string, std::string> slotsByReference() const {
        std::ostringstream text;
        for (const Bytes* page : {&configuration, &status, &additional}) {
            // The byte is widened to unsigned because a stream would print an 8-bit value as a
            // character. Two separate digits keep leading zeros, so 0x0E becomes "0e".
            for (const unsigned byte : *page) text << std::hex << byte / 16 << byte % 16 << '\n';
        }
        const std::string lines = text.str();
        const ImageFolder folder;
        const std::string file = folder.write("pages.hex", Bytes(lines.begin(), lines.end()));
        FILE* pipe = popen(("sg_ses --join --status --inhex=" + file).c_str(), "r");
        std::string output;
        for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
        // Waits for the command to end. A nonzero status, for instance when sg_ses is not
        // installed, fails the test here.
        EXPECT_EQ(pclose(pipe), 0);

        std::map<std::string, std::string> slots;
        const std::regex slot(R"(device slot number: (\d+))"),
            address(R"(^ +SAS address: 0x(\w+))");
        std::istringstream outputLines(output);
        std::string number;
        std::smatch match;
        for (std::string line; std::getline(outputLines, line);) {
            // An address belongs to the slot number printed most recently before it. One that
            // comes before any number is stored with an empty string.
            if (std::regex_search(line, match, slot)) number = match[1];
            if (std::regex_search(line, match, address)) slots[match[1]] = number;
        }
        return slots;
    }

    const std::vector<Disk*> disks = {&controller.addDisk({.sasAddress = 0x5000C50000000A01}),
                                      &controller.addDisk({.sasAddress = 0x5000C50000000A02}),
                                      &controller.addDisk({.sasAddress = 0x5000C50000000A03})};
    SesEnclosure* enclosure = nullptr;

    const Bytes configuration = hex(
        "01 00 00 34  00 00 00 01"
        "  11 00 02 24  50 00 C5 00 00 00 0E 00"  // enclosure descriptor, logical ID
        "  4B 4F 4C 42 52 49 58 20  4B 6F 6C 62 72 69 78 20 4B 32 34 20 20 20 20 20  30 31 30 30"
        "  18 01 00 00  17 03 00 00");  // one SAS expander, then three array device slots
    const Bytes status =
        hex("02 00 00 1C  00 00 00 01"
            "  00 00 00 00  01 00 00 00"
            "  00 00 00 00  01 00 00 00  01 00 00 00  01 00 00 00");
    // The length 0x84 = 132 covers all but the first four bytes: 4 + 20 for the expander + 3 * 36
    // for the slots. The indexes count single elements over both groups, so a slot's position is
    // its index minus the one expander: the drive ending in A02 has index 2, position 1, bay 8.
    const Bytes additional =
        hex("0A 00 00 84  00 00 00 01"
            // The expander, element 0, with its address and two phys that lead to no connector.
            "  16 12 00 00  02 40 00 00  50 00 C5 00 00 00 0E 3F  FF 01  FF 02"
            // Element 1, bay 7
            "  16 22 00 01  01 00 00 07  10 00 00 08  50 00 C5 00 00 00 0E 3F"
            "    50 00 C5 00 00 00 0A 01  00 00 00 00 00 00 00 00"
            // Element 3, bay 9, before element 2
            "  16 22 00 03  01 00 00 09  10 00 00 08  50 00 C5 00 00 00 0E 3F"
            "    50 00 C5 00 00 00 0A 03  00 00 00 00 00 00 00 00"
            // Element 2, bay 8
            "  16 22 00 02  01 00 00 08  10 00 00 08  50 00 C5 00 00 00 0E 3F"
            "    50 00 C5 00 00 00 0A 02  00 00 00 00 00 00 00 00");
};

TEST_F(ExpanderFirst, EachDriveIsInTheSlotThatItsPagesGiveIt) {
    rebuild();
    const std::map<std::string, std::string> reference = slotsByReference();
    ASSERT_EQ(reference.size(), 4u) << "the expander and the three drives";
    for (const Disk* disk : disks) {
        // Sixteen digits and the terminating zero. They must be lower case and zero-filled to
        // equal the keys taken from the output of sg_ses.
        char address[17];
        std::snprintf(address, sizeof address, "%016llx",
                      static_cast<unsigned long long>(disk->sasAddress));
        SCOPED_TRACE(address);
        EXPECT_THAT(elementOf(*disk), Has("enclosureID=0 slotID=" + reference.at(address)));
    }

    // The light goes by position and not by bay: the drive in bay 7 lights slot 0. Following the
    // order of the descriptors would swap the second and third drives. Each light is switched off
    // again so that the next check sees one slot only.
    for (int position = 0; position < 3; ++position) {
        EXPECT_THAT(lib.identifyDevice(addrOf(*disks[position]), EnumIdentifyOption::On),
                    IsSuccess());
        EXPECT_THAT(enclosure->identifiedSlots(), ElementsAre(position));
        EXPECT_THAT(lib.identifyDevice(addrOf(*disks[position]), EnumIdentifyOption::Off),
                    IsSuccess());
    }
}

}  // namespace
