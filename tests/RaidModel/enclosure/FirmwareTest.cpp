#include <deque>
#include <map>

#include "simulator/Sandbox.h"
#include "tests/RaidModel/enclosure/EnclosureTest.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/FlashImages.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kReadFails = -1;

Bytes statusDescriptor(std::uint8_t subenclosure, std::uint8_t status) {
    return Bytes{0, subenclosure, status, 0x07} + zeros(12);
}

struct FlashableEnclosure : SES2EnclosureDevice {
    using SES2EnclosureDevice::SES2EnclosureDevice;

    Ret quiesceForDownload(bool starting) override {
        log.push_back(starting ? "quiesce" : "release");
        return quiesceResult;
    }

    Ret sendDownloadMicrocodeControlPage(std::uint8_t subenclosure, std::uint8_t mode,
                                         std::uint8_t bufferID, std::uint32_t offset,
                                         std::uint32_t imageLength, Buffer& piece) override {
        EXPECT_EQ(subenclosure, 0);
        EXPECT_EQ(mode, 7);
        log.push_back(std::to_string(bufferID) + ": " + std::to_string(offset) + "+" +
                      std::to_string(piece.Size()) + "/" + std::to_string(imageLength));
        auto& image = received[bufferID];
        image.insert(image.end(), piece.view().begin(), piece.view().end());
        return ++pieces == failingPiece ? Ret(Ret::kGeneralFailure) : Ret();
    }

    Ret getDownloadMicrocodeStatusPage(Buffer& buffer) override {
        const int status = statuses.front();
        if (statuses.size() > 1) statuses.pop_front();
        buffer = fetched(statusPage.value_or(page(0x0E, statusDescriptor(0, status))));
        return status == kReadFails ? Ret(Ret::kIoctlFailure) : Ret();
    }

    std::deque<int> statuses{0};  ///< One for each read; the last stays.
    std::optional<Bytes> statusPage;
    int failingPiece = 0;  ///< Counted from 1.
    Ret quiesceResult;

    int pieces = 0;
    std::vector<std::string> log;
    std::map<int, std::vector<std::uint8_t>> received;
};

struct Firmware : EnclosureTest {
    Firmware() { sim::sandbox::skipSleeps(); }

    FlashableEnclosure& tovanel() { return addEnclosure<FlashableEnclosure>("618KQT-B"); }
    FlashableEnclosure& ravo() { return addEnclosure<FlashableEnclosure>("Kolbrix K70x"); }

    Ret flash(SES2EnclosureDevice& enclosure, const std::vector<std::uint8_t>& file) {
        const std::string path = folder.write("firmware", file);
        Ret ret;
        messages = diagnosticsOf(0, [&] { ret = enclosure.upgradeFirmware(path.c_str(), false); });
        return ret;
    }

    /// Fits ravo(), whose firmware level is 0200.
    TargetFlashImage target{"Vendxx",
                            "Kolbxx",
                            "0300",
                            "0200",
                            {{0x1010, patternBytes(256, 1)},
                             {0x1011, patternBytes(600, 2)},
                             {0x1012, patternBytes(10, 3)}}};
    ImageFolder folder;
    std::string messages;
};

TEST_F(Firmware, SendsARawImageInPiecesOf512) {
    auto& enclosure = tovanel();
    enclosure.statuses = {0x11, 0x00, 0x01, 0x85, 0x02, 0x02, 0x02, 0x10};
    const auto image = patternBytes(1025);

    EXPECT_THAT(flash(enclosure, image), IsSuccess());

    EXPECT_THAT(enclosure.log, ElementsAre("quiesce", "2: 0+512/1025", "2: 512+512/1025",
                                           "2: 1024+1/1025", "release"));
    EXPECT_EQ(enclosure.received[2], image);
    EXPECT_EQ(sim::sandbox::skippedSleep(), 200ms);
    EXPECT_THAT(messages, HasSubstr("Bytes read from file = 1025\n"));
    EXPECT_THAT(messages, HasSubstr("Packet 1 data (512 bytes):\n"));
    EXPECT_THAT(messages, HasSubstr("\n\nSending download microcode control page, runt size = 1\n"
                                    "Download microcode status 02, additional status 07\n"
                                    "Download finished\n"));
}

TEST_F(Firmware, TakesRawImagesFromOneByteToJustUnder1MiB) {
    auto& enclosure = tovanel();
    EXPECT_THAT(flash(enclosure, {}), HasCode(-2));
    EXPECT_THAT(flash(enclosure, zeros(1 << 20)), HasCode(-2));
    EXPECT_THAT(enclosure.flashTovanel("/no/such/file", false), HasCode(-2));
    EXPECT_THAT(enclosure.log, IsEmpty());

    EXPECT_THAT(flash(enclosure, zeros((1 << 20) - 1)), IsSuccess());
    EXPECT_EQ(enclosure.pieces, 2048);
}

TEST_F(Firmware, SucceedsOnlyIfEveryPieceArrivedAndWasStored) {
    const struct {
        const char* why;
        std::deque<int> statuses;  // before the image, after each of its two pieces, then polls
        int failingPiece;
        int code;
        std::uint32_t status;
        int pieces;
    } cases[] = {
        {"an earlier download lingers", {0x11}, 0, -6, 0, 0},
        {"no status beforehand", {kReadFails}, 0, -4, 0, 0},
        {"no status after a piece", {0, kReadFails}, 0, -4, 0, 1},
        {"no status while polling", {0, 1, 2, 2, kReadFails}, 0, -4, 0, 2},
        {"a piece is refused", {0, 0x84}, 0, -10, 0x84, 1},
        {"an odd final status", {0, 1, 1, 0x85}, 0, -10, 0x85, 2},
        {"idle throughout", {0}, 0, 0, 0, 2},
        {"the first piece is lost", {0, 0x02}, 1, -9, 0, 1},
        {"the last piece is lost", {0}, 2, -9, 0, 2},
        {"lost and refused", {0, 0x81}, 1, -10, 0x81, 1},
        {"lost and no status", {0, kReadFails}, 1, -9, 0, 1},
        {"the last piece is unanswered but being stored", {0, 1, 2, 0}, 2, 0, 0, 2},
        {"the last piece is unanswered but stored", {0, 1, 0x12}, 2, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto& enclosure = tovanel();
        enclosure.statuses = c.statuses;
        enclosure.statuses.push_front(kReadFails);  // the first read does not count
        enclosure.failingPiece = c.failingPiece;

        const Ret ret = flash(enclosure, zeros(1024));

        EXPECT_THAT(ret, HasCode(c.code));
        EXPECT_EQ(ret.getUnsignedReturn(), c.status);
        EXPECT_EQ(enclosure.pieces, c.pieces);
        EXPECT_EQ(std::ranges::count(enclosure.log, "release"), c.code == 0);
    }
}

TEST_F(Firmware, GivesUpOnAnEnclosureThatStoresForTenMinutes) {
    auto& enclosure = tovanel();
    enclosure.statuses = {0, 0, 0x02};
    EXPECT_THAT(flash(enclosure, zeros(4)), HasCode(-7));
    EXPECT_EQ(sim::sandbox::skippedSleep(), 10min);
}

TEST_F(Firmware, SendsNothingToAnEnclosureThatIsUnknownOrCannotBeQuiesced) {
    EXPECT_THAT(flash(addEnclosure("618KQ"), zeros(4)), HasCode(-1));
    EXPECT_EQ(messages, "SES2EnclosureDevice::upgradeFirmware, not supported '618KQ'\n");
    EXPECT_THAT(flash(addEnclosure("618KQT"), zeros(4)), HasCode(-1));

    auto& enclosure = tovanel();
    enclosure.quiesceResult = Ret(Ret::kBusy);
    EXPECT_THAT(flash(enclosure, zeros(4)), HasCode(-6));
    EXPECT_THAT(enclosure.log, ElementsAre("quiesce"));
}

TEST_F(Firmware, ReadsOnlyStatusDescriptorsInsideThePage) {
    const struct {
        const char* why;
        Bytes page;
        int code, status;
    } cases[] = {
        {"a lone descriptor", page(0x0E, statusDescriptor(9, 0x10)), 0, 0x10},
        {"the second", page(0x0E, statusDescriptor(1, 0x80) + statusDescriptor(0, 2), 1), 0, 2},
        {"the padding is not one", page(0x0E, statusDescriptor(1, 0x80), 255), -2, 0xFF},
        {"none at all", page(0x0E, {}), -2, 0xFF},
        {"another page", page(0x02, statusDescriptor(0, 0)), -2, 0xFF},
    };
    auto& enclosure = tovanel();
    for (const auto& c : cases) {
        enclosure.statusPage = c.page;
        std::uint8_t status = 0, additional = 0;
        EXPECT_THAT(enclosure.getDownloadMicrocodeStatus(0, status, additional), HasCode(c.code))
            << c.why;
        EXPECT_EQ(status, c.status) << c.why;
    }
}

TEST_F(Firmware, SendsTheThreeImagesOfATargetFileInPiecesOf256) {
    auto& enclosure = ravo();

    EXPECT_THAT(flash(enclosure, target.bytes()), IsSuccess());

    EXPECT_THAT(enclosure.log, ElementsAre("quiesce", "3: 0+10/10", "release", "quiesce",
                                           "2: 0+256/600", "2: 256+256/600", "2: 512+88/600",
                                           "release", "quiesce", "1: 0+256/256", "release"));
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(enclosure.received[id], target.images[id - 1].bytes);
    EXPECT_THAT(messages, HasSubstr("Sending packet 1[of 2] data, dataPtr "));
    EXPECT_THAT(messages, HasSubstr("  (256 bytes) offset 256, imageSize 600 \n"));
    EXPECT_THAT(messages, EndsWith("Download of all images successful\n"));
}

TEST_F(Firmware, RefusesAnUnfitTargetFileBeforeTheFirstPiece) {
    const struct {
        const char* why;
        void (*spoil)(TargetFlashImage&);
        int code;
    } cases[] = {
        {"another vendor", [](auto& file) { file.vendorID = "Vent"; }, -2},
        {"another model", [](auto& file) { file.deviceID = "Kolx"; }, -2},
        {"too big a step", [](auto& file) { file.minDeviceVersion = "0200a"; }, -2},
        {"too few images", [](auto& file) { file.images.pop_back(); }, -10},
        {"the last to be sent is missing", [](auto& file) { file.images[0].type = 0x1013; }, -10},
    };
    auto& enclosure = ravo();
    for (const auto& c : cases) {
        TargetFlashImage file = target;
        c.spoil(file);
        EXPECT_THAT(flash(enclosure, file.bytes()), HasCode(c.code)) << c.why;
    }
    // The reader finds no image in either.
    auto corrupt = target.bytes();
    ++corrupt.back();
    auto unsignedFile = target.bytes();
    unsignedFile[0] = 'q';
    for (const auto& file : {corrupt, unsignedFile}) {
        EXPECT_THAT(flash(enclosure, file), IsRefusal(28));
    }
    EXPECT_THAT(enclosure.log, IsEmpty());
}

TEST_F(Firmware, FollowsEachImagesRule) {
    const struct {
        const char* version;
        std::uint32_t rules[3];
        int code;
        std::size_t imagesSent;
        const char* lastLine;
    } cases[] = {
        {"0200", {1, 1, 1}, 0, 3, "Download of all images successful\n"},
        {"0200", {0, 0x7FFFFFFF, 0}, 0, 2, "Download of all images successful\n"},
        {"0100", {0, 2, 1}, 0, 2, "Downloaded 2 of 3 images\n"},
        {"0100", {1, 1, 1}, -2, 0, "not compatiable with current Firmware level, Aborting \n"},
    };
    for (const auto& c : cases) {
        auto& enclosure = ravo();
        target.deviceVersion = c.version;
        for (int i = 0; i < 3; ++i) target.images[i].rule = c.rules[i];

        EXPECT_THAT(flash(enclosure, target.bytes()), HasCode(c.code));
        EXPECT_EQ(enclosure.received.size(), c.imagesSent);
        EXPECT_THAT(messages, EndsWith(c.lastLine));
    }
}

TEST_F(Firmware, StopsAtAnImageThatWasNotStored) {
    auto& enclosure = ravo();
    enclosure.statuses = {0, 0, 0x02, 0x83};

    EXPECT_THAT(flash(enclosure, target.bytes()), HasCode(-10));
    EXPECT_THAT(enclosure.log, ElementsAre("quiesce", "3: 0+10/10"));
    EXPECT_THAT(messages, EndsWith("Download failed: status = 131\n"));
}

}  // namespace
