/*
 * Runs firmware upgrades against a simulated controller and checks which images are taken, what
 * ends up in flash, and what is reported or logged. In the order the tests pin down, the file is
 * checked first, then the controller's flash configuration, then the image's IDs unless forced.
 * After that the image is written piece by piece and read back for comparison. The fixture keeps a
 * matching image and the old firmware. Tests change one thing, call upgrade(), and compare the
 * return codes, the pieces requested and the flash contents.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "simulator/Sandbox.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/Files.h"
#include "tests/support/FlashImages.h"
#include "tests/velk/VelkTest.h"
#include "velk/controller/VelkAdapter.h"

namespace {

using namespace sim;
using namespace testing;

constexpr std::uint16_t kFamily = 0x1F7A, kOtherVendor = 0x2B11;
// Set in place of the compatibility flags to make the read of them fail.
constexpr int kUnreadable = -1;
// Places in the buffer of a segment request, all 32-bit little-endian. Replies use the same
// layout, so the status can be set in one.
constexpr sim::Field kSegmentStatus = le32(20), kSegment = le32(24), kOffset = le32(28),
                     kLength = le32(32);

/// The offset and length of each request.
using Pieces = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Matcher<const Ret&> IsUnsupported(std::int32_t apiCode) {
    return AllOf(HasCode(-1), Property(&Ret::getAPIReturn, apiCode));
}

// Reads of the compatibility flags use the same operation on another segment. This keeps them out
// of the counts of firmware pieces.
bool isOnFirmware(const Request& request) { return get(request.data, kSegment) == 0x90000000; }

/// The n-th request of that kind on the firmware segment.
Match piece(Op op, int nth) { return {.op = op, .where = isOnFirmware, .nth = nth}; }

/// The driver takes the request, and the segment's own status says that it failed.
Reply segmentFailure() {
    Bytes buffer;
    put(buffer, kSegmentStatus, 1);
    return success(buffer);
}

class FirmwareUpgrade : public VelkTest {
protected:
    FirmwareUpgrade() {
        rebuild();
        // Comes after rebuild() because it clears the log: what a test then finds there was sent
        // by the upgrade.
        reset();
    }

    /// The controller as it came, and an image of three pieces and a bit that is made for it.
    void reset() {
        controller.pci = pci_;
        controller.flash = {.firmware = oldFirmware};
        controller.clearFaults();
        controller.clearLog();
        // The IDs are those of the controller, and 200,000 bytes are 3 * 65536 + 3392.
        image = {kFamily, 0x0400, kFamily, 0x0100, patternBytes(200000)};
    }

    Ret upgradeFrom(const std::string& path, bool force = false) {
        return lib.upgradeControllerFirmware(controllerAddr, path.c_str(), force);
    }
    Ret upgrade(bool force = false) {
        return upgradeFrom(folder.write("velk.ufi", image.bytes()), force);
    }

    Pieces pieces(Op op) const {
        Pieces found;
        for (const Request& request : controller.requests(op)) {
            if (!isOnFirmware(request)) continue;
            found.emplace_back(get(request.data, kOffset), get(request.data, kLength));
        }
        return found;
    }

    /// The image from `start` on, and the old firmware around it.
    void expectFlashed(std::size_t start = 0) const {
        Bytes expected = oldFirmware;
        // An offset in the image is the same offset in flash. With a start of 65536 the first
        // 65536 bytes of the image are not written, and the old firmware must still be there.
        putBytes(expected, start, slice(image.image, start, image.image.size() - start));
        EXPECT_TRUE(controller.flash.firmware == expected);
    }

    void expectUntouched() const {
        // Looks at the requests as well as the contents, since a write of identical bytes would
        // leave no trace in flash.
        EXPECT_THAT(opsOf(controller.writes()), IsEmpty());
        EXPECT_TRUE(controller.flash.firmware == oldFirmware);
    }

    /// An API code of 0 stands for an image that is taken.
    void expectOutcome(std::int32_t apiCode) {
        if (apiCode == 0) {
            EXPECT_THAT(upgrade(), IsSuccess());
            expectFlashed();
        } else {
            EXPECT_THAT(upgrade(), IsRefusal(apiCode));
            expectUntouched();
        }
    }

    // Longer than the image by 262,144 - 200,000 bytes, so a write past the image's end would
    // show. Another pattern keeps it different from the image.
    const Bytes oldFirmware = patternBytes(0x40000, 99);
    ImageFolder folder;
    UserFlashImage image;

private:
    // Copied before the constructor's body runs, as reset() needs it there already.
    const Pci pci_ = controller.pci;
};

TEST_F(FirmwareUpgrade, WritesFromTheStartOffsetAndReadsTheSamePiecesBack) {
    const Pieces whole = {{0, 65536}, {65536, 65536}, {131072, 65536}, {196608, 3392}};
    // The same pieces without the first. Two device IDs of this vendor start at 65536, and the
    // pieces after that keep their boundaries.
    const Pieces late(whole.begin() + 1, whole.end());
    const struct {
        const char* why;
        std::uint16_t vendor, device;
        std::size_t size;
        Pieces pieces;
    } cases[] = {
        {"usual controller", kFamily, 0x0400, 200000, whole},
        {"first start-offset device", kFamily, 0x0410, 200000, late},
        {"second start-offset device", kFamily, 0x0420, 200000, late},
        {"that device ID of another vendor", kOtherVendor, 0x0410, 200000, whole},
        {"no remainder", kFamily, 0x0400, 131072, {{0, 65536}, {65536, 65536}}},
        {"one byte past the start", kFamily, 0x0410, 65537, {{65536, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        // Image and controller change together, so that the IDs agree and the start offset is all
        // that differs.
        image.vendor = controller.pci.vendorId = c.vendor;
        image.device = controller.pci.deviceId = c.device;
        image.image.resize(c.size);

        EXPECT_THAT(upgrade(), IsSuccess());
        expectFlashed(c.pieces.front().first);
        EXPECT_EQ(pieces(Op::WriteSegment), c.pieces);
        EXPECT_EQ(pieces(Op::ReadSegment), c.pieces);
    }
}

TEST_F(FirmwareUpgrade, FlashesOnlyTheControllerAddressed) {
    Controller& second = addController();
    rebuild();
    const std::string path = folder.write("velk.ufi", image.bytes());

    // The upgrade goes to address 1, and the first controller must see no write.
    EXPECT_THAT(lib.upgradeControllerFirmware(Addr(1), path.c_str(), false), IsSuccess());
    EXPECT_TRUE(slice(second.flash.firmware, 0, 200000) == image.image);
    expectUntouched();
}

TEST_F(FirmwareUpgrade, RefusesABadFileWithoutAskingTheController) {
    Bytes damaged = image.bytes(), cut = image.bytes();
    // The length still fits here, so only a check of the contents can notice the change.
    damaged.back() ^= 1;
    cut.pop_back();

    for (const bool force : {false, true}) {
        // Calls the adapter directly to hand it a null path, which gives the same code as a file
        // that does not exist.
        EXPECT_THAT(adapter().upgradeControllerFirmware(nullptr, force), IsRefusal(0x1D));
        EXPECT_THAT(upgradeFrom("/no/such/file.ufi", force), IsRefusal(0x1D));
        for (const Bytes& file : {damaged, cut, TargetFlashImage().bytes(), Bytes()}) {
            EXPECT_THAT(upgradeFrom(folder.write("bad.ufi", file), force), IsRefusal(0x1B));
        }
    }
    // The file is judged before the first request, and forcing does not get round that.
    EXPECT_THAT(opsOf(controller.log), IsEmpty());
}

TEST_F(FirmwareUpgrade, RefusesAnImageThatEndsBeforeTheStartOffset) {
    const std::pair<std::uint16_t, std::size_t> cases[] = {
        {0x0410, 65536}, {0x0410, 1000}, {0x0400, 0}};
    for (const auto& [device, size] : cases) {
        SCOPED_TRACE(size);
        image.device = controller.pci.deviceId = device;
        image.image = patternBytes(size);
        expectOutcome(0x1B);
        EXPECT_THAT(upgrade(true), IsRefusal(0x1B));
    }
}

TEST_F(FirmwareUpgrade, RefusesAnUnfitControllerEvenWhenForced) {
    const struct {
        const char* why;
        std::uint32_t flags;
        std::uint16_t manufacturer, chip;
        std::int32_t apiCode;
    } cases[] = {
        {"flag 0", 1, 0x01, 0xDA, 0x16},
        {"flag 1, before the chip is looked up", 2, 0x77, 0x77, 0x16},
        {"unknown chip", 0, 0x20, 0x22D8, 0x17},
        {"known only in its low byte", 0, 0x01, 0x22DA, 0x17},
        {"another maker's chip ID", 0, 0x89, 0xDA, 0x17},
        {"the table's end mark", 0, 0, 0, 0x17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        controller.clearLog();
        controller.flash = {c.manufacturer, c.chip, c.flags};
        EXPECT_THAT(upgrade(), IsUnsupported(c.apiCode));
        EXPECT_THAT(upgrade(true), IsUnsupported(c.apiCode));
        // Each attempt stops after the one request that identifies the controller, forced or not.
        EXPECT_THAT(opsOf(controller.log), ElementsAre(Op::FlashConfig, Op::FlashConfig));
    }
}

TEST_F(FirmwareUpgrade, TakesEveryKnownChipWhateverTheOtherControllerFlags) {
    const std::pair<std::uint16_t, std::uint16_t> chips[] = {
        {0x01, 0x3E}, {0x01, 0xDA}, {0x01, 0xF9}, {0x01, 0x7E}, {0x04, 0xDA},
        {0x04, 0x4A}, {0x04, 0x3E}, {0x20, 0xD7}, {0x20, 0xCB}, {0x20, 0x22D7},
        {0x20, 0xDE}, {0x89, 0xD2}, {0xB0, 0xE3}, {0xC2, 0xE3}, {0xC2, 0xA8}};
    image.image.resize(1000);
    for (const auto& [manufacturer, chip] : chips) {
        // Sets all flags except the lowest two, which are the ones that rule a controller out.
        controller.flash = {manufacturer, chip, ~3u};
        EXPECT_THAT(upgrade(), IsSuccess()) << std::hex << manufacturer << ' ' << chip;
    }
}

TEST_F(FirmwareUpgrade, PassesOnAFailureToIdentifyTheController) {
    controller.fail({Op::FlashConfig}, firmwareStatus(3));
    // The controller's own status 3 is passed on with -5, even when forced, and is not turned into
    // a refusal.
    EXPECT_THAT(upgrade(true), AllOf(HasCode(-5), Property(&Ret::getAPIReturn, 3)));
    expectUntouched();
}

TEST_F(FirmwareUpgrade, EachFlagOfTheControllerGuardsItsOwnID) {
    const std::pair<int, std::uint32_t UserFlashImage::*> guards[] = {
        {0x01, &UserFlashImage::vendor},
        {0x02, &UserFlashImage::device},
        {0x04, &UserFlashImage::subVendor},
        {0x08, &UserFlashImage::subDevice}};
    for (const auto& [flag, id] : guards) {
        SCOPED_TRACE(flag);
        reset();
        // Vendor and subsystem vendor are usually equal here. Made different, they show if one is
        // compared in place of the other.
        image.subVendor = controller.pci.subVendorId = kOtherVendor;
        // Changes the lowest bit of one ID, so that exactly one of the four differs.
        image.*id ^= 1;
        controller.flash.compatibilityFlags = flag;
        expectOutcome(0x18);
        // All the other guards are on and this one is off: for 0x04 the flags are 0x7B. The wrong
        // ID is then let through, so no other flag looks at it.
        controller.flash.compatibilityFlags = 0x7F & ~flag;
        expectOutcome(0);
    }
}

TEST_F(FirmwareUpgrade, HoldsTheCompatibilityIDAgainstTheWholeVendorID) {
    controller.flash.compatibilityFlags = 0x80;
    // Equals the low byte of 0x1F7A, which is not enough. Once the controller's vendor ID is
    // 0x007A as a whole, the image is taken, although its own vendor ID no longer agrees: that
    // check has a flag of its own.
    image.compatibilityID = 0x7A;
    expectOutcome(0x18);
    controller.pci.vendorId = 0x007A;
    EXPECT_THAT(upgrade(), IsSuccess());
}

TEST_F(FirmwareUpgrade, IgnoresTheHighHalvesOfTheImagesIDs) {
    // Covers both ways of comparing, by the flags and by all PCI IDs.
    for (const int flags : {0x0F, kUnreadable}) {
        reset();
        controller.flash.compatibilityFlags = flags;
        // The image holds 32-bit IDs and the controller 16-bit ones. Cut to their low halves these
        // are the usual four.
        image = {0xFFFF1F7A, 0x00010400, 0x80001F7A, 0x12340100};
        expectOutcome(0);
    }
}

TEST_F(FirmwareUpgrade, ComparesAllPciIDsWhenTheFlagsCannotBeRead) {
    const struct {
        const char* why;
        std::uint16_t controllerVendor;
        UserFlashImage image;
        // A mismatch gives 0x17 here, where a mismatch found by the flags gives 0x18.
        std::int32_t apiCode;
    } cases[] = {
        {"vendor", kFamily, {kOtherVendor, 0x0400, kFamily, 0x0102}, 0x17},
        {"device", kFamily, {kFamily, 0x0401, kFamily, 0x0102}, 0x17},
        {"subsystem vendor", kFamily, {kFamily, 0x0400, kOtherVendor, 0x0102}, 0x17},
        {"subsystem", kFamily, {kFamily, 0x0400, kFamily, 0x0106}, 0x17},
        {"a variant of the family's board", kFamily, {kFamily, 0x0400, kFamily, 0x0101}, 0},
        {"a variant of another's", kOtherVendor, {kOtherVendor, 0x0400, kFamily, 0x0101}, 0x17},
        {"exactly another's", kOtherVendor, {kOtherVendor, 0x0400, kFamily, 0x0102}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reset();
        controller.flash.compatibilityFlags = kUnreadable;  // by the segment's status alone
        controller.pci.vendorId = c.controllerVendor;
        // Against 0x0102, the image's 0x0101 differs in the lowest two bits alone and is taken
        // within the family, while 0x0106 differs in the next bit and is refused. For the other
        // vendor the subsystem ID must be equal.
        controller.pci.subDeviceId = 0x0102;
        image = c.image;
        expectOutcome(c.apiCode);
    }

    reset();
    // The first segment read is the one for the flags. Its system error goes into the result, but
    // the code is that of the ID comparison.
    controller.fail({.op = Op::ReadSegment, .nth = 1}, ioctlError(EIO));
    image.device = 0x0401;
    EXPECT_THAT(upgrade(), AllOf(IsRefusal(0x17), Property(&Ret::getIOCTLReturn, EIO)));
    expectUntouched();
}

// Flags that do not come back are no flags: the PCI IDs are compared, as where the read fails.
TEST_F(FirmwareUpgrade, ComparesThePciIDsWhereTheFlagsComeBackShort) {
    constexpr sim::Field kBytesRead = le32(36);
    constexpr std::size_t kData = 40;
    // No bytes at all, and some but still too few.
    for (const std::uint32_t count : {0u, 12u}) {
        SCOPED_TRACE(count);
        reset();
        controller.alter({.op = Op::ReadSegment, .nth = 1}, [count](const Request&, Reply& r) {
            put(r.data, kBytesRead, count);
            // Zeros taken for flags would guard no ID, and the foreign image would go through. The
            // count is what tells that they are no answer.
            std::fill(r.data.begin() + kData + count, r.data.end(), 0);
        });
        image.device = 0x0401;
        EXPECT_THAT(upgrade(), IsRefusal(0x17));
        expectUntouched();
    }
}

TEST_F(FirmwareUpgrade, ForcingTakesAForeignImageWithoutReadingTheFlags) {
    image.device = 0x0999;
    EXPECT_THAT(upgrade(true), IsSuccess());
    expectFlashed();
    // Every read that was made is part of the read-back, so the flags were not asked for.
    EXPECT_THAT(controller.requests(Op::ReadSegment), Each(Truly(isOnFirmware)));
}

TEST_F(FirmwareUpgrade, StopsAtAPieceThatFailsAndSaysSo) {
    for (const Op op : {Op::WriteSegment, Op::ReadSegment}) {
        for (const Reply& fault : {ioctlError(EIO), firmwareStatus(3), segmentFailure()}) {
            // A piece in the middle and the last, short one.
            for (const int nth : {2, 4}) {
                SCOPED_TRACE(Message() << op << ' ' << nth << ' ' << fault.status);
                reset();
                controller.answer(piece(op, nth), fault);

                const Ret ret = upgrade();
                EXPECT_THAT(ret, IsRefusal(op == Op::WriteSegment ? 0x19 : 0x1C));
                // Only the driver's error carries a system error code. For the other two faults
                // this must be what the reply has there.
                EXPECT_EQ(ret.getIOCTLReturn(), fault.error);
                EXPECT_THAT(pieces(op), SizeIs(nth));
                // Nothing follows the failure: no later piece, and after a failed write no
                // read-back.
                EXPECT_EQ(controller.log.back().op, op);
            }
        }
    }
}

TEST_F(FirmwareUpgrade, FindsASingleFlippedBit) {
    constexpr std::size_t kData = 40;
    // A piece and a byte in it: the first and last byte of a full piece, one in the middle, and
    // the very last byte of the image, 3391 in the piece of 3392.
    const std::pair<int, std::size_t> places[] = {{1, 0}, {1, 65535}, {3, 30000}, {4, 3391}};
    for (const auto& [nth, byte] : places) {
        SCOPED_TRACE(byte);
        reset();
        controller.alter(piece(Op::ReadSegment, nth),
                         [at = kData + byte](const Request&, Reply& r) { r.data[at] ^= 0x10; });
        EXPECT_THAT(upgrade(), IsRefusal(0x1A));
        EXPECT_THAT(pieces(Op::ReadSegment), SizeIs(nth));
    }
}

TEST_F(FirmwareUpgrade, FailsAReadBackThatComesBackShort) {
    constexpr sim::Field kBytesRead = le32(36);
    constexpr std::size_t kData = 40;
    // The last byte of each piece that comes back short is 0, as what the reply holds past its end.
    const std::pair<int, std::uint32_t> reads[] = {{1, 65535}, {4, 3391}, {2, 0}};
    for (const auto& [nth, count] : reads) {
        SCOPED_TRACE(count);
        reset();
        // Makes the missing last bytes equal to the zeros in the reply. A comparison of the data
        // would then find no difference, and only the count can give the short read away.
        image.image[65535] = image.image.back() = 0;
        controller.alter(piece(Op::ReadSegment, nth), [count](const Request& q, Reply& r) {
            // For the second piece the count is 0 and the data differ too. The expected 0x1C
            // instead of 0x1A shows that the count is checked before the bytes.
            put(r.data, kBytesRead, count);
            std::fill(r.data.begin() + kData + count, r.data.begin() + kData + get(q.data, kLength),
                      0);
        });
        EXPECT_THAT(upgrade(), IsRefusal(0x1C));
        EXPECT_THAT(pieces(Op::ReadSegment), SizeIs(nth));
    }
}

/// Works in an empty directory of the sandbox, where the log appears.
class FirmwareLog : public FirmwareUpgrade {
protected:
    FirmwareLog() {
        // The log is found under a bare file name, so it lands in the current directory. home_ has
        // taken the old one before this body runs, and the destructor goes back to it.
        std::filesystem::current_path(sandbox::realPath("/var/log"));
        // Two pieces, the second of 4 bytes.
        image.image.resize(65540);
    }
    ~FirmwareLog() override { std::filesystem::current_path(home_); }

    /// The whole log after one more upgrade.
    std::string loggedUpgrade() {
        const Bytes file = image.bytes();
        // The %s must appear in the log as it stands. A path used as a format string would garble
        // the text or crash.
        writeFile("100%s.ufi", std::string(file.begin(), file.end()));
        diagnosticsOf(0x400, [this] { upgradeFrom("100%s.ufi"); });
        return readFile("mebravelk.log");
    }

private:
    const std::filesystem::path home_ = std::filesystem::current_path();
};

TEST_F(FirmwareLog, TellsEveryStepButOnlyOnRequest) {
    EXPECT_THAT(upgrade(), IsSuccess());
    // The upgrade above ran without diagnostics and must leave no file at all.
    EXPECT_FALSE(fileExists("mebravelk.log"));

    const std::string log = loggedUpgrade();
    // The dump shows the buffer as 32-bit words with the later field in the high half: 04001f7a is
    // device 0400 and vendor 1f7a, and 00da0001 is chip 00da and maker 0001. The lines after it
    // give the same values by name.
    EXPECT_EQ(log,
              "VelkAdapter::upgradeControllerFirmware, pBaseFilename = \"100%s.ufi\"\n"
              "sizeof(CONFIG_BUFFER) = 40\n"
              "sizeof(IOCTL_HEADER)  = 20\n"
              "sizeof(CONFIG_DATA)   = 16\n"
              "Output buffer (UpdateControllerFirmware:configBuffer)\n"
              " 0: 00000000\n 4: 00000028\n 8: 00000000\n c: 0000003c\n10: 00000000\n"
              "14: 04001f7a\n18: 01001f7a\n1c: 00000000\n20: 00da0001\n24: 00000000\n"
              "config.usPCIVendorID          = 1f7a  ufiReader.getVendor()    = 1f7a\n"
              "config.usPCIDeviceID          = 0400  ufiReader.getDevice()    = 0400\n"
              "config.usPCISubsystemVendorID = 1f7a  ufiReader.getSubVendor() = 1f7a\n"
              "config.usPCISubsystemID       = 0100  ufiReader.getSubDevice() = 0100\n"
              "config.uControllerFlags       = 00000000 \n"
              "config.usFlashManufacturerID  = 0001 \n"
              "config.usFlashDeviceID        = 00da \n"
              "VelkAdapter::upgradeControllerFirmware, readNVSegmentCmdsucess \n"
              "VelkAdapter::Starting verifyControllerFirmware by reading image from controller\n"
              "VelkAdapter::upgradeControllerFirmware, success\n");
    // The second run is added to the file, and its text is the same to the letter.
    EXPECT_EQ(loggedUpgrade(), log + log);
}

TEST_F(FirmwareLog, EndsWithTheCauseOfAFailure) {
    controller.fail(piece(Op::ReadSegment, 2));
    EXPECT_THAT(loggedUpgrade(), EndsWith("verifyControllerFirmware, read command failure\n"));

    controller.answer(piece(Op::WriteSegment, 2), success());  // taken, but lost
    // The first upgrade in this test already wrote the image, so the lost piece would still match
    // what is in flash. The changed last byte makes the loss visible. It lies at 65539, while the
    // log names the start of its piece, 65536.
    image.image.back() ^= 1;
    EXPECT_THAT(loggedUpgrade(), EndsWith("UFI failed, failure at offset 65536\n"));

    // Both IDs are wrong, and the log ends with the message about the device.
    image.vendor = image.device = 0x0999;
    EXPECT_THAT(loggedUpgrade(),
                EndsWith("ufiReader.getDevice = 999, config.usPCIDeviceID = 400  \n"
                         "VelkAdapter::upgradeControllerFirmware, PCIDeviceID check failure \n"));
}

}  // namespace
