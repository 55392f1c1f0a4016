// Holds the reading of the pages against that of sg_ses, from sg3-utils, which must be
// installed.

#include <map>
#include <regex>

#include "RaidModel/Interface/sas/SASPhy.h"
#include "tests/RaidModel/enclosure/EnclosureTest.h"
#include "tests/support/FlashImages.h"

namespace {

// Two digits are written per byte, so 0x0a becomes "0a". The loop variable is unsigned because a
// uint8_t would be printed as a character.
std::string hexOf(const Bytes& bytes) {
    std::ostringstream text;
    for (const unsigned byte : bytes) text << std::hex << byte / 16 << byte % 16 << '\n';
    return text.str();
}

// `c` is an int so that EOF differs from a byte 0xFF. A command that fails, for instance because
// the tool is not installed, is reported here with its text.
std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

/// For each element: its descriptor, type, status, slot number and SAS addresses.
using Summary = std::vector<std::string>;

// The pages go into one file back to back with their exact sizes; the padding of fetched() would
// come between them.
Summary summaryByReference(const PageSet& pages) {
    const ImageFolder folder;
    const std::string file = folder.write(
        "pages.hex",
        ascii(hexOf(pages.configuration + pages.status + pages.descriptors + pages.additional)));
    std::istringstream lines(outputOf("sg_ses --join --status --inhex=" + file));

    // The index after the comma is -1 for an overall element. The pattern for addresses allows
    // only blanks before "SAS address", which keeps out the lines for attached addresses.
    const std::regex heading(R"(^(.*?) ?\[\d+,(-?\d+)\] +Element type: (.*))");
    const std::regex detail(R"((?:, status: |slot number: |^ +SAS address: 0x)(.*))");
    Summary summary;
    // Starts as true so that lines before the first heading are skipped; there is no entry yet for
    // back() to extend.
    bool isOverall = true;
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, heading)) {
            isOverall = match[2] == "-1";
            if (!isOverall) summary.push_back(match.str(1) + "|" + match.str(3));
        } else if (!isOverall && std::regex_search(line, match, detail)) {
            summary.back() += "|" + match.str(1);
        }
    }
    return summary;
}

// A null slot, from a cast that did not fit, adds nothing. The bay number counts only where the
// entry carried one. Slot 0 of shelf() gives "|7|5000c50000000a01|5000c50000000a02", in lower case
// to match the tool.
std::string slotDetails(const auto* slot) {
    if (!slot) return "";
    std::string details = slot->isEIP() ? "|" + std::to_string(slot->getBayNumber()) : "";
    for (const SASPhy* phy : slot->phys()) details += "|" + std::string(phy->getSASAddress());
    std::ranges::transform(details, details.begin(), ::tolower);
    return details;
}

// The lookups use at(), so a page with another type or a code above 5 throws until the tables are
// extended.
Summary summaryOf(const SES2EnclosureDevice& enclosure) {
    const std::map<int, std::string> types = {
        {0x01, "Device slot"},        {0x02, "Power supply"},  {0x03, "Cooling"},
        {0x04, "Temperature sensor"}, {0x06, "Audible alarm"}, {0x0E, "Enclosure"},
        {0x17, "Array device slot"}};
    const std::vector<std::string> codes = {
        "Unsupported", "OK", "Critical", "Noncritical", "Unrecoverable", "Not installed"};
    Summary summary;
    for (const SESElement* element : enclosure.descendants<SESElement>()) {
        // An alarm answers its state, not its code. The one in these pages is OK and muted.
        const bool isMutedAlarm =
            element->getType() == SESElementType::AudibleAlarm && element->getStatus() == 3;
        // The low four bits are the code: 0x40000002 gives 2, "Critical".
        const std::uint32_t code = isMutedAlarm ? 1 : element->getStatus() & 0x0F;
        summary.push_back(element->getDescriptor() + "|" + types.at(codeOf(element->getType())) +
                          "|" + codes.at(code) + slotDetails(objectCast<SESDeviceSAS>(element)) +
                          slotDetails(objectCast<SESArrayDeviceSAS>(element)));
    }
    return summary;
}

using ReferenceDecoder = EnclosureTest;

// The second set has entries without index or bay number, which are matched to the slots by order
// alone. Two empty summaries would be equal as well, hence the check that ours has content.
TEST_F(ReferenceDecoder, AgreesOnTypesStatusesSlotsAndAddresses) {
    const PageSet withoutIndexes{
        configurationPage(hex("01 02 00 00  03 01 00 00")),
        page(0x02, hex("00 00 00 00  03 04 00 00  01 05 00 00  00 00 00 00  02 00 00 40")),
        descriptorPage({"", "Disk #4", "Disk #5", "", "Fan"}),
        page(0x0A, plainSlot(phy(0x5000C500000000D4)) +
                       plainSlot(phy(0x5000C500000000D5) + phy(0x5000C500000000D6, 1)))};

    for (const PageSet& pages : {shelf(), withoutIndexes}) {
        const Summary ours = summaryOf(addEnclosure(pages));
        EXPECT_THAT(ours, testing::Not(testing::IsEmpty()));
        EXPECT_EQ(ours, summaryByReference(pages));
    }
}

}  // namespace
