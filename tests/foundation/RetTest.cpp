/*
 * Checks how a result object gathers return codes and sense data, how it compares, and how it
 * prints itself.
 */
#include <gmock/gmock.h>

#include "foundation/Ret.h"
#include "tests/support/CapturedStream.h"

namespace {

TEST(Ret, NamedSettersKeepTheDetailOfAnEarlierFailure) {
    Ret ret(-5);
    ret.setSenseKey(3);
    ret.setException();
    EXPECT_EQ(ret.getReturn(), -13);
    EXPECT_EQ(ret.getSenseKey(), 3u);
    // Comparison takes in the details too: both return -13, but only one has a sense key.
    EXPECT_NE(ret, Ret(-13));

    ret.clear();
    EXPECT_EQ(ret, Ret());
}

TEST(Ret, ListsItsWordsInHexadecimal) {
    Ret ret;
    // One call sets two words: the return code becomes -2, printed as 0xfffffffe, and the
    // parameter's number -1 goes to the signed value as 0xffffffff. The decimal 22 and 40 below
    // appear as 0x16 and 0x28.
    ret.setBadParam(-1);
    ret.setAPIReturn(0x1D);
    ret.setIOCTLReturn(22);
    ret.setUnsignedReturn(40);
    ret.setSenseDataError(0x70);
    ret.setSenseKey(5);
    ret.setSenseCode(0x24);
    ret.setSenseCodeQualifier(1);
    EXPECT_EQ(printedBy([&](FILE* out) { ret.debug(out); }),
              " " + std::string(61, '-') +
                  "\n(DEBUG) Return structure details:\n"
                  "   GetReturnCode()=0xfffffffe\n"
                  "   GetAPIReturnCode()=0x1d\n"
                  "   GetIOCTLReturnCode()=0x16\n"
                  "   GetRetryNumber()=Ox0\n"
                  "   GetUnsignedReturnValue()=0x28\n"
                  "   GetSignedReturnValue()=0xffffffff\n"
                  "   getSenseDataError()=0x70\n"
                  "   getSenseKey()=0x5\n"
                  "   getSenseCode()=0x24\n"
                  "   getSenseCodeQualifier()=0x1\n " +
                  std::string(62, '-') + "\n");
}

}  // namespace
