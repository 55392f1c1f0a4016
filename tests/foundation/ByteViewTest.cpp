/*
 * Checks that reads past the end of a byte view give zeros and that writes past it are dropped,
 * including offsets so large that adding a length would wrap.
 */
#include <vector>

#include <gmock/gmock.h>

#include "foundation/MutableByteView.h"

using testing::ElementsAre;

namespace {

TEST(ByteView, ReadsZerosPastTheEndWhateverTheOffset) {
    const std::vector<std::uint8_t> bytes = {0x11, 0x22, 0x33};
    const ByteView view(bytes);
    EXPECT_EQ(view.le32(0), 0x00332211u);
    EXPECT_EQ(view.be32(1), 0x22330000u);
    EXPECT_EQ(view.be24(0), 0x112233u);
    EXPECT_EQ(view.le64(SIZE_MAX - 1), 0u) << "the offset must not wrap to the start";
    EXPECT_EQ(view.sub(2, 100).size(), 1u);
    EXPECT_TRUE(view.holds(3, 0));
    // 1 + UINT64_MAX wraps to 0, so a check by plain addition would wrongly say yes.
    EXPECT_FALSE(view.holds(1, UINT64_MAX));
    EXPECT_EQ(view.text(1, 8), "\x22\x33");

    std::uint8_t copy[4] = {9, 9, 9, 9};
    view.sub(1).copyTo(copy, sizeof copy);
    EXPECT_THAT(copy, ElementsAre(0x22, 0x33, 0, 0));
}

TEST(MutableByteView, DropsWhatWouldLandPastTheEnd) {
    std::vector<std::uint8_t> bytes(8, 0xEE);
    // The view leaves out the eighth byte, which acts as a guard: of the four bytes written at 5,
    // just 0x0A and 0x0B land.
    const MutableByteView view = MutableByteView(bytes).sub(0, 7);
    view.setText(0, 3, "a");
    view.setLe16(3, 0x0201);
    view.setBe32(5, 0x0A0B0C0D);
    view.setLe64(SIZE_MAX - 1, UINT64_MAX);
    EXPECT_THAT(bytes, ElementsAre('a', 0, 0, 1, 2, 0x0A, 0x0B, 0xEE));
}

}  // namespace
