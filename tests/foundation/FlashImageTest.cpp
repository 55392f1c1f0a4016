/*
 * Checks the readers of two firmware file formats, UfiReader for user images and TfiReader for
 * target images that may be split over several files. Each test builds a good image, changes bytes
 * of its file, writes it to a temporary folder and loads it from there. A rejected file must
 * report an invalid checksum and hand out no image. Changes made through forged are sealed again,
 * so that the changed word and not a stale checksum causes the rejection, while swapped and
 * flipped leave the seal as it was.
 */
#include <gmock/gmock.h>

#include "foundation/Unset.h"
#include "foundation/image/TfiReader.h"
#include "foundation/image/UfiReader.h"
#include "tests/support/FlashImages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(ByteView view) { return {view.begin(), view.end()}; }

/// The file of `image` with other 32-bit words at some offsets, and a checksum to match.
template <typename Image>
Bytes forged(const Image& image, std::initializer_list<std::pair<int, std::uint32_t>> words) {
    Bytes file = image.bytes();
    for (const auto& [offset, value] : words) MutableByteView(file).setLe32(offset, value);
    // Has to come after the last word is written, since the seal covers the changed content.
    Image::seal(file);
    return file;
}

Bytes cut(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

/// Exchanges two bytes' values, which leaves the sum of the file as it is.
Bytes swapped(Bytes file, std::size_t a, std::size_t b) {
    std::swap(file[a], file[b]);
    return file;
}

Bytes flipped(Bytes file, std::size_t offset) {
    file[offset] ^= 1;
    return file;
}

struct Case {
    const char* why;
    Bytes file;
};

class UserImage : public testing::Test {
protected:
    // Each load overwrites the same file, so a reader stands for the content at the time of its
    // construction.
    UfiReader load(const Bytes& file) { return UfiReader(folder.write("a.ufi", file).c_str()); }

    ImageFolder folder;
    UserFlashImage image{.vendor = 1, .device = 2, .subVendor = 3, .subDevice = 4};
};

TEST_F(UserImage, HandsOutTheImageAndTheControllersItFits) {
    Bytes file = image.bytes();
    file.push_back(0xFF);  // past the announced length
    const UfiReader reader = load(file);

    ASSERT_TRUE(reader.isChecksumValid());
    EXPECT_EQ(bytesOf({reader.getImage(), reader.getImageLength()}), image.image);
    EXPECT_THAT((std::array{reader.getVendor(), reader.getDevice(), reader.getSubVendor(),
                            reader.getSubDevice()}),
                testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(reader.getCompatibilityID(), 0);
}

TEST_F(UserImage, FindsTheCompatibilityByteThroughAWholeDirectoryOnly) {
    image.compatibilityID = 0xA7;
    EXPECT_EQ(load(image.bytes()).getCompatibilityID(), 0xA7);

    // Offset 56 holds the length, header included. Announcing 96 + 148 bytes ends the image inside
    // its directory: the file still loads, but the compatibility byte counts as not found.
    const UfiReader cutDirectory = load(forged(image, {{56, 96 + 148}}));
    EXPECT_TRUE(cutDirectory.isChecksumValid());
    EXPECT_EQ(cutDirectory.getCompatibilityID(), 0);
}

TEST_F(UserImage, CutOrForgedFilesFailToLoad) {
    const Bytes good = image.bytes();
    // The announced length must be at least the 96-byte header and at most what the file holds.
    // Swapping bytes 32 and 34 keeps the byte sum but spoils the stored checksum, and here, unlike
    // in a target image, the antidote does not make up for it.
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", cut(good, 75)},
        {"one byte short", cut(good, good.size() - 1)},
        {"damaged", flipped(good, 500)},
        {"signature", forged(image, {{8, 0x52455355}})},
        {"only the antidote matches", swapped(good, 32, 34)},
        {"length within the header", forged(image, {{56, 95}})},
        {"length 0", forged(image, {{56, 0}})},
        {"length of 4 GiB", forged(image, {{56, 0xFFFFFFFF}})},
    };
    for (const Case& c : cases) {
        const UfiReader reader = load(c.file);
        // Both conditions must be false: a reader that refuses the file but still gives out a
        // pointer fails too.
        EXPECT_FALSE(reader.isChecksumValid() || reader.getImage()) << c.why;
    }
    EXPECT_FALSE(UfiReader(nullptr).isChecksumValid());
    // The lower limit itself is valid: a header with no image behind it loads, while 95 above does
    // not.
    EXPECT_TRUE(load(forged(image, {{56, 96}})).isChecksumValid());
}

class TargetImage : public testing::Test {
protected:
    // kHeader is the size of the header; the others are offsets of 32-bit words within it, the
    // kSecond ones in the directory entry of the second image.
    static constexpr int kHeader = 6292, kLength = 84, kParts = 92, kCount = 272;
    static constexpr int kSecondOffset = 596, kSecondLength = 600, kSecondRule = 640;

    TfiReader load(const Bytes& file) { return TfiReader(folder.write("a.tfi", file).c_str()); }

    /// Deals the 1000 bytes of the images out over files named `stem` and a number, and returns the
    /// path of the first.
    std::string split(const std::string& stem, int parts, int digits, const char* extension) {
        const Bytes whole = forged(image, {{kParts, parts}});
        std::string path;
        // Runs downwards so that path ends up naming part 1, which is the one returned.
        for (int n = parts; n >= 1; --n) {
            // The first part alone carries the real header. The others get one of zeros, so the
            // reader must take the lengths and the directory from part 1 and skip the header of
            // the rest.
            Bytes part = n == 1 ? cut(whole, kHeader) : Bytes(kHeader);
            const auto data = whole.begin() + kHeader;
            // Multiplying before dividing spreads the remainder without gaps: with 11 parts the
            // pieces are 0 to 90, 90 to 181, and so on up to 1000.
            part.insert(part.end(), data + (n - 1) * 1000 / parts, data + n * 1000 / parts);
            // Keeps the last digits of 1000 + n, which pads with zeros: part 1 with two digits
            // gives "01". Part 10 with one digit gives "0".
            const std::string number = std::to_string(1000 + n).substr(4 - digits);
            path = folder.write(stem + number + extension, part);
        }
        return path;
    }

    ImageFolder folder;
    TargetFlashImage image{
        .vendorID = "EIGHT_CH",
        .deviceID = "Shelf",
        .deviceVersion = "0200",
        .minDeviceVersion = "0100",
        .images = {{7, patternBytes(600, 1)}, {9, patternBytes(400, 2)}},
    };
};

TEST_F(TargetImage, HandsOutTheImagesOfItsDirectory) {
    const TfiReader reader = load(image.bytes());
    ASSERT_TRUE(reader.isChecksumValid());
    EXPECT_THAT((std::array{reader.getVendorID(), reader.getDeviceID(), reader.getDeviceVersion(),
                            reader.getMinDeviceVersionToUpgradeFrom()}),
                testing::ElementsAre("EIGHT_CH", "Shelf", "0200", "0100"));
    EXPECT_EQ(bytesOf(reader.imageBytes(reader.getImageIndex(9))), image.images[1].bytes);

    // The unused entries are of type 0.
    EXPECT_EQ(reader.getImageIndex(0), 0x7FFFFFFFu);
    for (const int index : {-1, 32, MAX_LONG}) EXPECT_EQ(reader.getImage(index), nullptr);
}

TEST_F(TargetImage, EitherTheChecksumOrTheWholeAntidoteWillDo) {
    // Swapping 76 and 78 spoils the stored checksum, swapping 83 and 72 the antidote. Either alone
    // is accepted, both together are not.
    const Bytes wrongChecksum = swapped(image.bytes(), 76, 78);
    EXPECT_TRUE(load(wrongChecksum).isChecksumValid());
    EXPECT_TRUE(load(swapped(image.bytes(), 83, 72)).isChecksumValid());
    EXPECT_FALSE(load(swapped(wrongChecksum, 83, 72)).isChecksumValid());
}

TEST_F(TargetImage, CutOrForgedFilesFailToLoad) {
    const Bytes good = image.bytes();
    // The images take 1000 bytes, 600 and 400, so lengths of 401 for the second and 1001 for the
    // last entry are one too many. Offset 0xFFFFFF00 plus 400 wraps to 144 in 32 bits and would
    // pass a check done in that width. A count of 0xFFFFFFFF must not lead the reader beyond the
    // 32 entries of the directory.
    const Case cases[] = {
        {"cut in the header", cut(forged(image, {{kLength, kHeader}, {kCount, 0}}), 6295)},
        {"one byte short", cut(good, good.size() - 1)},
        {"damaged", flipped(good, 7000)},
        {"longer signature", forged(image, {{26, 's'}})},
        {"length within the header", forged(image, {{kLength, kHeader - 1}, {kCount, 0}})},
        {"length of 4 GiB", forged(image, {{kLength, 0xFFFFFFFF}})},
        {"image past the end", forged(image, {{kSecondLength, 401}})},
        {"offset that wraps round", forged(image, {{kSecondOffset, 0xFFFFFF00}})},
        {"last entry past the end", forged(image, {{kCount, 0xFFFFFFFF}, {6120, 1001}})},
    };
    for (const Case& c : cases) {
        const TfiReader reader = load(c.file);
        EXPECT_FALSE(reader.isChecksumValid() || reader.getImage() || reader.getImage(0)) << c.why;
    }
}

TEST_F(TargetImage, AnEntryThatIsNeverSentMayHoldAnything) {
    // An entry is left out either by its rule or because the count ends before it. Its impossible
    // length must then not reject the file, and asking for its bytes gives an empty view.
    for (const Bytes& file : {forged(image, {{kSecondLength, 0xFFFFFFFF}, {kSecondRule, MAX_LONG}}),
                              forged(image, {{kSecondLength, 0xFFFFFFFF}, {kCount, 1}})}) {
        const TfiReader reader = load(file);
        EXPECT_TRUE(reader.isChecksumValid());
        EXPECT_TRUE(reader.imageBytes(1).empty());
    }
}

TEST_F(TargetImage, JoinsItsPartsInOrder) {
    // The dot in the directory name must not be taken for the start of the extension, and the long
    // name must not be cut. Image 0 spans several parts, so its bytes also prove their order.
    const TfiReader reader(split("v1.2/" + std::string(200, 'x'), 11, 2, ".tfi").c_str());
    EXPECT_EQ(bytesOf(reader.imageBytes(0)), image.images[0].bytes);
    EXPECT_EQ(bytesOf(reader.imageBytes(1)), image.images[1].bytes);
}

TEST_F(TargetImage, PartsThatDoNotAddUpFailToLoad) {
    const std::string first = split("p", 2, 1, ".tfi");
    // Shows that the pair loads as written, so the failures below come from the second part alone.
    ASSERT_TRUE(TfiReader(first.c_str()).isChecksumValid());

    Bytes second(kHeader);
    const Bytes whole = image.bytes();
    second.insert(second.end(), whole.end() - 500, whole.end());
    // The second part must hold exactly 500 bytes after its header; one less, one more and an
    // empty file are refused.
    for (const int size : {0, kHeader + 499, kHeader + 501}) {
        folder.write("p2.tfi", cut(second, size));
        EXPECT_FALSE(TfiReader(first.c_str()).isChecksumValid()) << size;
    }
    // Writing the file again is a way to get its path; removing it leaves part 2 missing.
    std::remove(folder.write("p2.tfi", {}).c_str());
    EXPECT_FALSE(TfiReader(first.c_str()).isChecksumValid());
}

TEST_F(TargetImage, PartsThatCannotBeNamedFailToLoad) {
    EXPECT_FALSE(TfiReader(split("a", 2, 1, "").c_str()).isChecksumValid());
    // The dot belongs to the directory, so the file itself has no extension before which a part
    // number could stand.
    EXPECT_FALSE(TfiReader(split("b", 2, 1, ".d/no-extension").c_str()).isChecksumValid());
    EXPECT_FALSE(TfiReader(split("c", 100, 3, ".tfi").c_str()).isChecksumValid());
    EXPECT_TRUE(TfiReader(split("d", 99, 2, ".tfi").c_str()).isChecksumValid());
    // Ten parts need two digits, but the first name has room for one. Above, 99 parts are accepted
    // and 100 are not.
    EXPECT_FALSE(TfiReader(split("e/", 10, 1, ".tfi").c_str()).isChecksumValid());
}

}  // namespace
