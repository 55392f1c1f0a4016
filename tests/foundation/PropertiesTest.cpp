/*
 * Loads a table of messages from a file and prints what it finds, then fills placeholders and
 * writes properties into plain buffers. Results are compared as printed text, where "(null)"
 * stands for a key that was not found.
 */
#include <gtest/gtest.h>

#include "foundation/Properties.h"
#include "tests/support/CapturedStream.h"
#include "tests/support/Files.h"

namespace {

constexpr const char* kFile = "/var/log/messages.properties";

std::string textOf(Property* property) {
    return printedBy([=](FILE* stream) { property->fprintnoln(stream); });
}

TEST(Properties, FindsEveryKeyOfTheFileAndThoseAddedLater) {
    writeFile(kFile, "zebra=last\n\nno sign\n\tspaced = a=b\n  indented=keyless\napple=unended");
    Properties table(kFile);
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"zebra", "last"},    {"spaced", " a=b"}, {"", "keyless"},
        {"apple", "unended"}, {"no", "(null)"},   {"zz", "(null)"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(table.getProperty(c.key)), c.text) << c.key;
    // In key order "zebra" is the last of four entries, at index 3. A range that ends at 2 misses
    // it, while one that runs past the table still finds it.
    EXPECT_EQ(textOf(table.getProperty("zebra", -1, 2)), "(null)");
    EXPECT_EQ(textOf(table.getProperty("zebra", 3, 99)), "last");

    table.addProperty("banana", "added");
    EXPECT_EQ(textOf(table.getProperty("banana")), "added");
    EXPECT_EQ(textOf(Properties("/var/log/missing").getProperty("zebra")), "(null)");
}

TEST(Properties, PlaceholdersAreFilledInTheOrderOfTheirNumbers) {
    const auto message = [](const char* value) { return new Property("key", value); };
    EXPECT_EQ(textOf(message("{1} {0} {0}{2}")->sub(-3)->sub("of")->sub('!')->sub(9u)),
              "of -3 {0}!");
    // A value that finds no placeholder does not use up its number: without a {0}, both values
    // look for it and {1} stays.
    EXPECT_EQ(textOf(message("{1}")->sub(1)->sub(2)), "{1}");
    EXPECT_EQ(textOf(message("<{0}>")->sub(std::string(500, 'x').c_str())),
              "<" + std::string(118, 'x'));
}

TEST(Properties, AnEmptyPropertyLeavesBuffersAlone) {
    char buffer[32] = "old";
    (new Property("key", "a\n"))->write(buffer);
    (new Property("key", "b"))->cat(buffer);
    (new Property("key", "c"))->catnoln(buffer);
    (new Property)->write(buffer);
    (new Property)->cat(buffer);
    // Writing drops the newline that ends "a", cat adds one after "b", and catnoln adds none after
    // "c".
    EXPECT_STREQ(buffer, "ab\nc");
}

}  // namespace
