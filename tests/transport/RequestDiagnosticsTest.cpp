/*
 * Checks the text that requests print for diagnosis. outline() shortens each hex dump to its row
 * count, and diagnosticsOf() runs an action under a given set of bits and returns what was
 * printed. A dump row holds four bytes, so a 232-byte record gives 58 rows and the 1412-byte event
 * reply 353.
 */
#include <sstream>
#include <utility>

#include "tests/support/CapturedStream.h"
#include "tests/transport/TransportTest.h"
#include "transport/drives/ZyrChangeDrive.h"
#include "transport/drives/ZyrCreateSpare.h"
#include "transport/enclosures/ZyrSES2Command.h"
#include "transport/enclosures/ZyrSESCommand.h"
#include "transport/enclosures/ZyrSafteCommand.h"
#include "transport/events/ZyrGetEvents.h"
#include "transport/metadata/ZyrMetaData.h"
#include "transport/metadata/ZyrReadMetaData.h"
#include "transport/metadata/ZyrWriteMetaData.h"
#include "transport/scsi/ZyrAdapterDeviceSettings.h"
#include "transport/scsi/ZyrHardDriveCachePolicy.h"
#include "transport/scsi/ZyrInquiry.h"
#include "transport/scsi/ZyrReadDevice.h"

namespace {

const _LDTree kPath{7, 9};

/// The lines of `text`, with each dump reduced to its number of rows: "title|[32]|".
std::string outline(const std::string& text) {
    std::string result;
    int rows = 0;
    // The added line break makes an empty last line, which flushes the row count of a dump at the
    // very end.
    std::istringstream lines(text + "\n");
    for (std::string line; std::getline(lines, line);) {
        // A dump row starts with a hexadecimal offset and a colon; in a title some other character
        // comes first, such as the Z of a class name.
        const std::size_t colon = line.find_first_not_of(" 0123456789abcdef");
        if (colon != std::string::npos && line[colon] == ':') {
            ++rows;
            continue;
        }
        // Reached by the first line after a dump; the exchange also resets the count for the next
        // one.
        if (rows > 0) result += "[" + std::to_string(std::exchange(rows, 0)) + "]|";
        if (!line.empty()) result += line + "|";
    }
    return result;
}

using RequestDiagnostics = TransportTest;

TEST_F(RequestDiagnostics, RequestsAndRepliesAreDumpedUnderTheirBits) {
    controller.answer({}, sim::success());
    ZyrMetaData record(232, 5);
    // Ten bytes fill two rows and half of a third, hence [3] where this page is dumped. The
    // actions that send it have to stay ahead of those that read into it, since these change its
    // size.
    Buffer page(10);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { ZyrReadMetaData(0, kPath, 232).readFromArray(record); },
         "Input buffer|[82]|ZyrReadMetaData (readFromArray) output buffer|[58]|"},
        {[&] { ZyrWriteMetaData(0, kPath, 232).writeToDevice(record); },
         "ZyrWriteMetaData input buffer|[222]|"},
        {[&] { ZyrCreateSpare(0, kPath, 232).send(record); },
         "ZyrCreateSpare input buffer|[183]|ZyrCreateSpare output buffer|[32]|"},
        {[] { ZyrChangeDrive(0, kPath).send({}); },
         "ZyrChangeDrive input buffer|[179]|ZyrChangeDrive output buffer|[15]|"},
        {[] { ZyrGetEvents(0, kPath); },
         "Input buffer (ZyrGetEvents)|[32]|ZyrGetEvents (send) data buffer|[353]|"},
        {[] { ZyrInquiry(0, kPath, 36, 0); },
         "Input buffer (ZyrInquiry)|[164]|Output buffer (ZyrInquiry)|[42]|"},
        {[] { ZyrReadDevice(0, kPath, 0); },
         "ZyrReadDevice input buffer|[32]|ZyrReadDevice output buffer 0 0|[128]|"},
        {[] { ZyrAdapterDeviceSettings(0, kPath); },
         "ZyrAdapterDeviceSettings Input buffer|[82]|ZyrAdapterDeviceSettings Output buffer|[16]|"
         "InitrID = 0|"},
        {[&] { ZyrSafteCommand(0, kPath, 12, false, "").writeSlotStatus(page.view()); },
         "ZyrSafteCommand (writeSlotStatus) input buffer|[3]|"},
        {[&] { ZyrSES2Command(0, kPath, 2048, false).sendDownloadMicrocodeControlPage(page); },
         "ZyrSES2Command (sendDiagnosticPage 14) input request|[24]|"
         "ZyrSES2Command (sendDiagnosticPage 14) input data|[3]|"
         "ZyrSES2Command (zyrona packet 14) output request|[24]|"},
        {[&] { ZyrSESCommand(0, kPath, 2048, false).getSupportedDiagnosticPages(page); },
         "ZyrSESCommand (receiveDiagnosticPage 0) input buffer|[24]|"
         "ZyrSESCommand (zyrona packet 0) output buffer|[24]|"
         "ZyrSESCommand (receiveDiagnosticPage 0) output buffer|[64]|"},
        {[&] { ZyrSES2Command(0, kPath, 2048, false).getConfigurationPage(page); },
         "ZyrSES2Command (receiveDiagnosticPage 1) input buffer|[24]|"
         "ZyrSES2Command (receiveDiagnosticPage 1) output buffer|[80]|"},
    };
    for (const auto& [act, expected] : cases) {
        // Each action runs twice: once with the bits 0x300 on, and once with none, when it must
        // print nothing.
        EXPECT_EQ(outline(diagnosticsOf(0x300, act)), expected);
        // Without a trace for each case, the expected outline tells which one failed.
        EXPECT_EQ(diagnosticsOf(0, act), "") << expected;
    }
}

TEST_F(RequestDiagnostics, TheCurrentCachingPageIsShownWhateverTheBitsAndTheOutcome) {
    // EIO is 5 on Linux, the result that the text below shows.
    controller.fail({}, sim::ioctlError(EIO));
    // No bits are set, yet both dumps appear; the 32 bytes of the page give 8 rows.
    EXPECT_EQ(outline(diagnosticsOf(0, [] { ZyrHardDriveCachePolicy(0, kPath); })),
              "ZyrHardDriveCachePolicy (getCurrent) input buffer|[32]|Result of page retrieval = 5|"
              "ZyrHardDriveCachePolicy (getCurrent) output buffer, WCE bit = 0|[8]|");
}

}  // namespace
