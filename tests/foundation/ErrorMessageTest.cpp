/*
 * Checks how a result object turns its return code into a text. Depending on that code, the detail
 * comes from the API code or the IOCTL code, and a detail without a text of its own is shown in
 * hex.
 */
#include <gmock/gmock.h>

#include "foundation/Ret.h"

namespace {

using testing::Not;
using testing::StartsWith;

std::string messageOf(std::int32_t code, std::int32_t apiCode = 0, std::int32_t ioctlCode = 0) {
    Ret ret(code);
    ret.setAPIReturn(apiCode);
    ret.setIOCTLReturn(ioctlCode);
    char text[277];
    return ret.getErrorMessage(text);
}

TEST(ErrorMessage, FollowsTheReturnCodeAndItsDetail) {
    // These codes have no text of their own, and the API code 7 must not lend them one.
    for (const int code : {0, 1, -17, -99, -101}) {
        EXPECT_EQ(messageOf(code, 7), "Unsupported Error (unknown failure)") << code;
    }
    EXPECT_EQ(messageOf(-7), "The requested action has timed out");
    EXPECT_EQ(messageOf(-100), "Unsupported Error (parse error)");
    // Code -4 reads the IOCTL code and ignores the API code 7; a negative detail is printed as
    // unsigned.
    EXPECT_EQ(messageOf(-4, 7, -1), "IOCTL failure occurred (0xffffffff)");
    EXPECT_EQ(messageOf(-2, 29), "Parameter Check failure occured (0x1d)");
    EXPECT_EQ(messageOf(-2, 31), "Specified driver file does not exist.");
    EXPECT_EQ(messageOf(-5, 0), "No further details.");
    EXPECT_EQ(messageOf(-5, 253),
              R"(The protocol string was invalid.  Try "TCPIP", "SPX", or "NETBEUI".)");
    EXPECT_EQ(messageOf(-5, 999), "Cannot delete a partitioned logical device.");
    EXPECT_EQ(messageOf(-5, 619), "API failure occurred (0x26b)");
    EXPECT_EQ(messageOf(-5, -1), "API failure occurred (0xffffffff)");
}

TEST(ErrorMessage, EveryApiCodeHasItsTextAndTheLongestFits) {
    for (int code = 0; code <= 618; ++code) {
        EXPECT_THAT(messageOf(-5, code), Not(StartsWith("API failure occurred")));
    }
    // The longest text has 276 characters and, with its terminator, exactly fills the 277 that
    // messageOf provides.
    EXPECT_EQ(messageOf(-5, 532).size(), 276u);
}

}  // namespace
