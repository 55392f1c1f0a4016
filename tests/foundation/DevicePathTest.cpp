/*
 * Checks device paths of a fixed 52 bytes: a 16-bit count, two further bytes and room for 48
 * elements. Joining must either give the complete path or nothing, and printing must stay within
 * both the path and the caller's text, whatever count is stored.
 */
#include <gmock/gmock.h>

#include "foundation/LDPathUtils.h"
#include "tests/support/CapturedStream.h"

namespace {

using testing::ElementsAreArray;

/// A path as the firmware would hand it over, with `fill` in every byte but the count.
_LDTree storedPath(std::uint16_t count, std::uint8_t fill) {
    std::vector<std::uint8_t> bytes(52, fill);
    bytes[0] = count & 0xFF;
    bytes[1] = count >> 8;
    return _LDTree::read(bytes);
}

std::string printed(const _LDTree& path, int length) {
    // The '#' filling means that the result ends correctly only if sPrintPath writes the
    // terminator itself.
    std::vector<char> text(length, '#');
    return LDPathUtils::sPrintPath(path, text.data(), length);
}

TEST(DevicePath, AJoinKeepsTheOtherBytesOfTheFirstPath) {
    std::vector<std::uint8_t> expected = {4, 0, 9, 9, 9, 9, 5, 6};
    expected.resize(52, 9);
    const _LDTree joined = LDPathUtils::concat(storedPath(2, 9), {5, 6}).value();
    EXPECT_THAT(std::vector(joined.bytes().begin(), joined.bytes().end()),
                ElementsAreArray(expected));

    // The elements agree, but the comparison also covers the bytes outside them, which joined took
    // from its first path.
    EXPECT_FALSE(LDPathUtils::equals(joined, {9, 9, 5, 6}));
    EXPECT_EQ(LDPathUtils::concat({9, 9}, {5, 6}), (_LDTree{9, 9, 5, 6}));
}

TEST(DevicePath, APathThatDoesNotFitIsNeverCut) {
    EXPECT_EQ(LDPathUtils::concat(storedPath(47, 1), {1}), storedPath(48, 1));

    // 0xFFFF + 2 wraps to 1 in 16 bits and would seem to fit, so the sum has to be taken in a
    // wider type.
    const std::pair<int, int> counts[] = {{48, 1}, {0, 49}, {49, 0}, {0xFFFF, 2}, {2, 0xFFFF}};
    for (const auto& [first, second] : counts) {
        EXPECT_FALSE(LDPathUtils::concat(storedPath(first, 1), storedPath(second, 1)))
            << first << " + " << second;
    }
}

TEST(DevicePath, PrintsUnpaddedAndWithinBounds) {
    EXPECT_EQ(diagnosticsOf(0, [] { LDPathUtils::printPath({0, 10, 255}); }), "0aff\n");
    EXPECT_EQ(printed({1, 0x23}, 5), "123");
    // An element without enough room is left out whole, not cut to "12"; a shorter one after it
    // may still be printed, as the next line shows.
    EXPECT_EQ(printed({1, 0x23}, 4), "1");
    EXPECT_EQ(printed({0x1F, 2}, 3), "2");
    EXPECT_EQ(printed({1}, 1), "");
    EXPECT_EQ(printed(storedPath(0xFFFF, 7), 200), std::string(48, '7'));
}

}  // namespace
