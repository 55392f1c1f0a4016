#include <gmock/gmock.h>

#include "foundation/StringUtils.h"

namespace {

using namespace std::string_literals;

TEST(StringUtils, CopiesDeviceTextsPrintablyAndWithinTheCount) {
    const struct {
        const char* source;
        int count;
        std::string expected;
    } cases[] = {
        {"AB\tC  ", 6, "AB?C\0\0#"s},
        {"ABCDEFGH", 6, "ABCDEF#"},
        {"\xE9\x7F \0X", 6, "?\x7F\0\0###"s},
        {"      ", 6, "\0\0\0\0\0\0#"s},
        {"AB", 0, "\0######"s},
        {nullptr, 6, "\0######"s},
    };
    for (const auto& c : cases) {
        std::string target(7, '#');
        StringUtils::safeASCIICopy(target.data(), c.source, c.count);
        EXPECT_EQ(target, c.expected);
    }
}

TEST(StringUtils, TrimsBothEndsAndClearsWhatIsLeftOver) {
    std::pair<std::string, std::string> cases[] = {
        {" \xE9"s + "a b\t\x80", "a b\0\0\0\0"s},
        {"  ", "\0\0"s},
        {"ab", "ab"},
        {"", ""},
    };
    for (auto& [text, expected] : cases) {
        StringUtils::trim(text.data());
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
