#include <gmock/gmock.h>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/task/ProgressCollection.h"
#include "RaidModel/Interface/xml/XMLWriter.h"
#include "foundation/HandedTexts.h"
#include "tests/support/FailingAllocations.h"

using testing::HasSubstr;

namespace {

TEST(XMLWriter, FormatsAndEscapesValues) {
    char ascii[] = "\xC1\x42\x80gone";
    XMLWriter writer;
    writer.writeString("s", "a\tb&<>\"'\xE9");
    writer.writeASCIIString("a", ascii);
    writer.writeChar("c", '<');
    writer.writeChar("nul", '\0');
    writer.writeI64("i", INT64_MIN);
    writer.writeULong("u", UINT32_MAX);
    writer.writeUIntHex("x", 255);
    writer.writeFloat("f", -1.5f);
    writer.writeBinary("b", "\x00\xAB\x7F", 3);
    EXPECT_EQ(writer.str(),
              " s=\"aDELIMb&amp;&lt;&gt;&quot;&apos;\xE9\" a=\"AB\" c=\"&lt;\" nul=\"\""
              " i=\"-9223372036854775808\" u=\"4294967295\" x=\"0xff\" f=\"-1.500000\""
              " b=\"00 ab 7f\"");

    XMLWriter wide;
    wide.writeDouble("d", -1.7e308);
    EXPECT_THAT(wide.str(), testing::MatchesRegex(" d=\"-1[0-9]{308}\\.000000\""));
}

TEST(XMLWriter, WritesUnsetIDsOnlyWhenAskedForAll) {
    const Addr2 addr(EnumMebraLibType::Velk, 1, MAX_LONG, MAX_LONG, 0, 2);
    XMLWriter writer;
    writer.writeObject(addr);
    writer.writeAddrAll(addr);
    EXPECT_EQ(writer.str(),
              "<Addr mebralibType=\"7\" controllerID=\"1\" channelID=\"0\" deviceID=\"2\"/>"
              " controllerID=\"1\" arrayID=\"2147483647\" logicalDriveID=\"2147483647\""
              " channelID=\"0\" deviceID=\"2\" chunkID=\"9223372036854775807\""
              " itemID=\"2147483647\" phyID=\"2147483647\"");
}

TEST(XMLWriter, KeepsTheCallersPointerOnItsGrowingBuffer) {
    char* text = nullptr;
    ASSERT_TRUE(handOverText("", &text));
    XMLWriter writer(&text);
    std::string expected;
    const std::pair<std::size_t, std::uint32_t> capacityAtLength[] = {
        {509, 512}, {510, 1024}, {65'600, 131'072}, {131'100, 196'608}};
    for (const auto& [length, capacity] : capacityAtLength) {
        const std::string piece(length - expected.size(), 'a' + length % 26);
        writer.addTag(piece.c_str());
        expected += piece;
        EXPECT_EQ(writer.getBuffSize(), capacity);
        EXPECT_EQ(text, expected);
    }
}

// Else the caller would hold an array that the writer frees.
TEST(XMLWriter, WithoutMemoryForItsFirstOutputLeavesTheCallerNoText) {
    SKIP_WITHOUT_OWN_HEAP();
    char* text = nullptr;
    ASSERT_TRUE(handOverText("old", &text));
    {
        XMLWriter writer(&text);
        {
            const auto shortage = FailingAllocations::atLeast(0);
            writer.addTag("<System/>");
        }
        EXPECT_EQ(text, nullptr);
        writer.addTag("<System/>");
        EXPECT_EQ(text, nullptr) << "the writer has dropped a piece, and writes no more";
        EXPECT_FALSE(writer.isComplete());
    }
    EXPECT_EQ(text, nullptr);
}

TEST(XMLWriter, IndentsNoDeeperThan62Blanks) {
    const auto root = makeOwned<RaidObject>();
    RaidObject* node = root.get();
    for (int depth = 1; depth <= 17; ++depth) {
        node->addChild(new RaidObject);
        node = node->getChild(0);
    }
    XMLWriter writer;
    writer.writeTree(*root);
    const std::string start = "<RaidObject typeName=\"RaidObject\" attachmentType=\"none\"";
    EXPECT_THAT(writer.str(),
                HasSubstr("\n" + std::string(60, ' ') + start + ">\n" + std::string(62, ' ') +
                          start + ">\n" + std::string(62, ' ') + start + "/>\n" +
                          std::string(61, ' ') + "</RaidObject>\n"));
}

TEST(ProgressCollection, NamesATasksLogicalDriveOrElseItsAddress) {
    ProgressCollection tasks;
    Progress onDrive(EnumTaskType::Rebuild, MAX_LONG, EnumTaskState::Running, 7);
    onDrive.setDeviceAddr(Addr::ofLogicalDrive(1, 3));
    tasks.add(onDrive);
    tasks.add(Progress(EnumTaskType::Verify, Addr(0, MAX_LONG, MAX_LONG, 1, 2, 9),
                       EnumTaskState::None, 0));
    EXPECT_EQ(tasks.toXML(),
              "<ProgressCollection> "
              "<Progress  type=\"6\" logicalDrive=\"3\" status=\"2\" percent=\"7\""
              " furtherInformation=\"0\" priority=\"2\" taskID=\"2147483647\" />"
              "<Progress  type=\"5\" controllerID=\"0\" channelID=\"1\" deviceID=\"2\""
              " chunkID=\"9\" status=\"0\" percent=\"0\""
              " furtherInformation=\"0\" priority=\"2\" taskID=\"2147483647\" />"
              " </ProgressCollection>");
}

TEST(XMLWriter, GivesNoTextWhenThereIsNoMemoryForTheCopy) {
    SKIP_WITHOUT_OWN_HEAP();
    XMLWriter writer;
    writer.addTag("<LongEnoughToNeedTheHeap/>");
    std::string copy;
    char* handedOver = nullptr;
    {
        const auto shortage = FailingAllocations::atLeast(0);
        copy = writer.str();
        EXPECT_FALSE(writer.handOver(&handedOver));
    }
    EXPECT_EQ(copy, "");
    EXPECT_EQ(handedOver, nullptr);
}

// The text given back is taken out of the table before the new one is made; without a new one,
// it must go back, still the caller's to give back later.
TEST(XMLWriter, WithoutMemoryForANewTextLeavesTheCallerTheOldOne) {
    SKIP_WITHOUT_OWN_HEAP();
    char* text = nullptr;
    ASSERT_TRUE(handOverText("old", &text));
    const std::size_t held = HandedTexts::count();
    {
        const auto shortage = FailingAllocations::atLeast(0);
        EXPECT_FALSE(handOverText("new", &text));
    }
    EXPECT_STREQ(text, "old");
    EXPECT_EQ(HandedTexts::count(), held);
    ASSERT_TRUE(handOverText("new", &text));
    EXPECT_STREQ(text, "new");
    EXPECT_EQ(HandedTexts::count(), held);
    HandedTexts::release(text, "the test");
    EXPECT_EQ(HandedTexts::count(), held - 1);
}

TEST(ProgressCollection, GivesNoTextRatherThanAPartOfIt) {
    SKIP_WITHOUT_OWN_HEAP();
    ProgressCollection tasks;
    for (int i = 0; i < 10; ++i) tasks.add(Progress());
    std::string text;
    {
        const auto shortage = FailingAllocations::nth(2);
        text = tasks.toXML();
    }
    EXPECT_EQ(text, "");
}

}  // namespace
