#include <gmock/gmock.h>

#include "foundation/xml/SimpleXmlParser.h"
#include "foundation/xml/XmlAttributeList_C.h"

namespace {

using namespace std::string_literals;

/// The items of a document: "+" starts an element, "-" ends it, "!" is the exception. They are
/// rendered from a block of the exact size, so that the sanitizers see any step past its end.
std::string itemsOf(std::string_view document) {
    std::vector<char> text(document.begin(), document.end());
    SimpleXmlParser parser(text.data(), text.size());
    std::string items;
    try {
        while (parser.parseNext()) {
            items += parser.foundStartTag() ? "[+" : "[";
            items += parser.foundEndTag() ? "-" : "";
            items += parser.getTag();
            if (parser.getName()) items += " "s + parser.getName();
            if (parser.getValue()) items += "="s + parser.getValue();
            items += "]";
        }
        EXPECT_FALSE(parser.foundStartTag() || parser.getName() || parser.parseNext());
    } catch (const SimpleXmlException& error) {
        items += "!"s + error.getCharacter() + "@" + std::to_string(error.getOffset());
    }
    return items;
}

using Cases = std::initializer_list<std::pair<std::string, const char*>>;

void expectItems(Cases cases) {
    for (const auto& [document, items] : cases) EXPECT_EQ(itemsOf(document), items) << document;
}

TEST(XmlReader, ReadsTagsAndAttributes) {
    expectItems({
        {"<A x=\"1\" y='2'><B/></A>", "[+A x=1][A y=2][+-B][-A]"},
        {"junk<a >more\0junk</a junk><b\n/>"s, "[+a][-a][+-b]"},
        {"<a b = ''c='\"<>/=\n' />", "[+a b=][a c=\"<>/=\n][-a]"},
        {"<a b><c d e/>", "[+a b][+c d][c e][-c]"},
        {"<a b='&lt;'>", "[+a b=&lt;]"},
        {"<?xml version='1.0'?><!-- word -->", "[+?xml version=1.0][?xml ?][+!-- word][!-- --]"},
    });
}

TEST(XmlReader, ThrowsAtAStraySlashOrAnUnquotedValue) {
    expectItems({
        {"<a/b>", "!/@2"},
        {"<a b='1' / >", "[+a b=1]!/@9"},
        {"<r><a x= 1>", "[+r]!1@9"},
    });
}

TEST(XmlReader, ACutTextEndsTheReadingWithoutAnUnfinishedPiece) {
    expectItems({
        {"", ""},
        {"<", ""},
        {"<a", ""},
        {"<a/", ""},
        {"<a ", "[+a]"},
        {"<a b", ""},
        {"<a b ", "[+a b]"},
        {"<a b=", "[+a b]"},
        {"<a b='", "[+a b]"},
        {"<a b='1", "[+a b]"},
        {"<a b='1'/", "[+a b=1]"},
        {"</", ""},
        {"</a", ""},
        {"</a junk", "[-a]"},
    });
}

TEST(XmlReader, StaysWithinEveryShortTextOfMarkup) {
    const std::string_view alphabet = "<>/=' a";
    std::vector<std::string> texts = {"<"};
    for (std::size_t i = 0; texts[i].size() < 6; ++i) {
        for (const char c : alphabet) texts.push_back(texts[i] + c);
    }
    for (const std::string& text : texts) itemsOf(text);
}

TEST(XmlReader, ConvertsValuesAlikeOnBothWordSizes) {
    char text[] = "<a hex='0x1F' upper='0X1F' big='5000000000' negative='-2x' none/>";
    SimpleXmlParser parser(text, sizeof text);
    EXPECT_FALSE(parser.tagIs("a"));

    const struct {
        const char* name;
        std::uint32_t u32;
        std::int32_t i32;
        std::int64_t i64;
    } cases[] = {
        {"hex", 31, 31, 31},
        {"upper", 0, 0, 0},
        {"big", UINT32_MAX, INT32_MAX, 5000000000},
        {"negative", 0xFFFFFFFE, -2, -2},
        {"none", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(parser.parseNext() && parser.tagIs("a") && parser.nameIs(c.name));
        EXPECT_EQ(parser.getULONG(), c.u32);
        EXPECT_EQ(parser.getLONG(), c.i32);
        EXPECT_EQ(parser.getLONGLONG(), c.i64);
        EXPECT_EQ(parser.getULONGLONG(), static_cast<std::uint64_t>(c.i64));
    }

    parser.invalidate();
    EXPECT_FALSE(parser.parseNext());
}

TEST(XmlAttributes, TheFirstOfANameWinsAndAnAbsentOneIsEmpty) {
    XmlAttributeList_C list(0, 1);
    list.Append("a", "True");
    list.Append(nullptr, "x");
    list.Append("b", nullptr);
    list.setInitElements(0);
    list.Append("a", "yes");

    EXPECT_EQ(list.NumEntries(), 3u);
    EXPECT_TRUE(list.GetBool("a"));
    EXPECT_FALSE(list.GetBool(2));
    EXPECT_TRUE(list.Exists("b"));
    EXPECT_STREQ(list.GetValue("b"), "");
    EXPECT_FALSE(list.Exists("A"));
    EXPECT_STREQ(list.GetValue("A"), "");
    EXPECT_STREQ(list.GetValue(UINT32_MAX), "");
    EXPECT_EQ(list.GetName(3), nullptr);
}

TEST(XmlAttributes, NumbersAreDecimalAndExactIn64Bits) {
    const struct {
        const char* text;
        std::int32_t i32;
        std::uint32_t u32;
        std::int64_t i64;
        std::uint64_t u64;
    } cases[] = {
        {"-5", -5, 0xFFFFFFFB, -5, 0},
        {"4294967295", INT32_MAX, UINT32_MAX, 4294967295, 4294967295},
        {"-5000000000", INT32_MIN, UINT32_MAX, -5000000000, 0},
        {"9007199254740993", INT32_MAX, UINT32_MAX, 9007199254740993, 9007199254740993},
        {"18446744073709551614", INT32_MAX, UINT32_MAX, INT64_MAX, UINT64_MAX - 1},
        {"12.7", 12, 12, 12, 12},
        {"0x10", 0, 0, 0, 16},
        {"1e30", 1, 1, 1, UINT64_MAX},
        {"nan", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XmlAttributeList_C list(1, 1);
        list.Append("n", c.text);
        EXPECT_EQ(list.GetLong("n"), c.i32);
        EXPECT_EQ(list.GetULong("n"), c.u32);
        EXPECT_EQ(list.GetI64("n"), c.i64);
        EXPECT_EQ(list.GetU64("n"), c.u64);
    }
}

}  // namespace
