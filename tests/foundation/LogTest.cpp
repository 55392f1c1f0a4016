/*
 * Writes entries through the logging calls and compares the resulting files, byte for byte where
 * the layout matters. The fixture freezes the clock and sets the zone, so that dates and times are
 * predictable, and a recursive helper opens nested scopes around an action. Trace and event files
 * have to exist before anything is written to them, which is why tests create them first, while
 * the error file appears by itself. Size limits are tested with files of zeros just below or at
 * the limit.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/log/DebugStates.h"
#include "foundation/log/Log.h"
#include "foundation/log/MebraDebugInfo.h"
#include "foundation/log/MebraDebugTracer.h"
#include "simulator/Sandbox.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/Files.h"

namespace {

using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;

constexpr auto kVelk = EnumMebraLibType::Velk;
constexpr const char* kTrace = "/var/log/krtrace.txt";
constexpr const char* kErrors = "/var/log/krerror.txt";
constexpr const char* kEvents = "/var/log/krevents.txt";
constexpr std::size_t kMiB = 1 << 20;

// Passes its arguments on as a list, the form that the debug state takes. The text continues the
// last error entry without a header of its own.
[[gnu::format(printf, 1, 2)]] void continueError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    findDebugState(kVelk)->ExtraErrorVPrintf(format, arguments);
    va_end(arguments);
}

// Makes entries comparable as text. In the notation of TZ, "EAST-2" lies two hours east of
// Greenwich, so the frozen 10:04:05 GMT is logged as 12:04:05.
class Log : public testing::Test {
protected:
    Log() {
        setenv("TZ", "EAST-2", 1);
        tzset();
        sim::sandbox::freezeClock(1173002645s + 67ms);  // 4 March 2007, 10:04:05 GMT
    }

    // The zone that the logs name is the kernel's.
    static std::string read(const char* path) {
        return std::regex_replace(readFile(path), std::regex("tz=-?[0-9]+"), "tz=0");
    }

    static std::uintmax_t sizeOf(const char* path) { return std::filesystem::file_size(path); }

    // Each level keeps its tracer on the stack while the deeper ones run, so the action sees all
    // the scopes open and they close from the innermost outwards. These scopes print no lines of
    // their own at this trace level but still count towards the depth.
    static void inScopes(int depth, const std::function<void()>& action) {
        if (depth == 0) return action();
        const MebraDebugTracer scope(kVelk, MEBRA_DEBUG_TRACE_CORE_CONSTRUCT, "silent");
        inScopes(depth - 1, action);
    }
};

TEST_F(Log, TheTraceShowsEnabledScopesAndLinesAtTheirDepth) {
    writeFile(kTrace, "earlier\n");
    MEBRADBG(kVelk, "outside any scope");
    {
        const MebraDebugTracer outer(kVelk, MEBRA_DEBUG_TRACE, "outer(100%)");
        inScopes(1, [] {
            const MebraDebugTracer unnamed(EnumMebraLibType{14}, MEBRA_DEBUG_TRACE, nullptr);
            VelkTracePrintf("drive %d", 3);
            VelkTracePrintfL2("off");
            MEBRADBGL2(kVelk, "off");
            MebraTracePrintf(kVelk, MEBRA_DEBUG_SES, "off");
        });
        pMebraLibAppName = "StorageManager";
        MEBRADBG(EnumMebraLibType::None, "%s", "renamed");
    }
    // The line from outside any scope is missing. The silent scope shows only as the column "1", a
    // scope without a name is printed as question marks, and the new application name is cut to
    // eight characters. The backslash between the question marks keeps them from forming a
    // trigraph with the parenthesis.
    EXPECT_EQ(read(kTrace),
              "earlier\n"
              "Sun 04Mar2007 (tz=0)\n"
              "12:04:05.067      JNI: outer(100%) IN\n"
              "12:04:05.067      JNI: 0   1   ??\?() IN\n"
              "12:04:05.067      JNI: 0   1   2   drive 3\n"
              "12:04:05.067      JNI: 0   1   ??\?() OUT\n"
              "12:04:05.067 StorageM: 0   renamed\n"
              "12:04:05.067 StorageM: outer(100%) OUT\n");
}

TEST_F(Log, TracingNeedsAFileBelowTenMiBAndOtherwiseFormatsNothing) {
    // Tells whether a line was really formatted: %n stores the number of characters so far, 1
    // after the "x", and the variable stays 0 if the format is never processed. A scope is needed
    // because lines outside one are not traced.
    const auto traces = [] {
        int formatted = 0;
        inScopes(1, [&] { VelkTracePrintf("x%n", &formatted); });
        return formatted != 0;
    };
    EXPECT_FALSE(traces());
    EXPECT_FALSE(fileExists(kTrace));

    writeZeros(kTrace, 10 * kMiB - 1);
    EXPECT_TRUE(traces());
    writeZeros(kTrace, 10 * kMiB);
    EXPECT_FALSE(traces());
}

TEST_F(Log, ScopesNestToAnyDepth) {
    writeFile(kTrace);
    inScopes(300, [] { VelkErrorPrintf("deep", 1, "bottom"); });
    // The depth markers go on from digits to letters, and past "Z" every deeper level is a bar. In
    // the error file each scope indents by four blanks after the first 19, so the message stands
    // behind 1219 blanks.
    EXPECT_THAT(readFile(kTrace), HasSubstr("9   a   b   "));
    EXPECT_THAT(readFile(kTrace), HasSubstr("Y   Z   |   |   "));
    EXPECT_THAT(readFile(kErrors), EndsWith("\n" + std::string(19 + 4 * 300, ' ') + "bottom\n"));
    EXPECT_EQ(sim::sandbox::semaphoreValue(), 1);
}

TEST_F(Log, AnErrorEntryNamesItsSourceAndScopesAndIsEchoedInTheTrace) {
    writeFile(kTrace);
    inScopes(2, [] { MebraErrorPrintf(kVelk, "../a\\b/Unit.cpp", 42, "%s=%d", "size", -5); });
    VelkErrorPrintf("c:\\src\\Other.cpp", 7, "second");
    VelkErrorPrintf(nullptr, 0, "third");
    continueError("and %d more", 2);

    EXPECT_EQ(read(kErrors),
              "Sun 04Mar2007 (tz=0)\n"
              "12:04:05.067      JNI: Unit.cpp: Line #: 42\n"
              "                   silent\n"
              "                       silent\n"
              "                           size=-5\n"
              "Sun 04Mar2007 (tz=0)\n"
              "12:04:05.067      JNI: Other.cpp: Line #: 7\n"
              "                   second\n"
              "Sun 04Mar2007 (tz=0)\n"
              "12:04:05.067      JNI: ???: Line #: 0\n"
              "                   third\n"
              "                   and 2 more\n");
    // Only the entry made inside scopes is echoed, and without its source line. The other two and
    // the continuation leave no trace.
    EXPECT_EQ(read(kTrace), "12:04:05.067      JNI: 0   1   size=-5\n");
}

TEST_F(Log, AFullErrorFileTakesNoMoreButTheTraceStillDoes) {
    writeFile(kTrace);
    writeZeros(kErrors, kMiB);
    inScopes(1, [] { VelkErrorPrintf("unit", 1, "lost"); });
    EXPECT_EQ(sizeOf(kErrors), kMiB);
    EXPECT_THAT(readFile(kTrace), EndsWith("lost\n"));
}

TEST_F(Log, EntriesFromOutsideAScopeStayWholeWhileOtherThreadsTrace) {
    writeFile(kTrace);
    {
        std::vector<std::jthread> threads;
        // Two threads log outside any scope and two inside one, 200 entries each, with the depth
        // passed as the line number to tell them apart. That makes 400 of each kind, and 400 trace
        // lines, since only entries inside a scope are echoed. The block's end joins the threads
        // before the files are read.
        for (int depth : {0, 0, 1, 1}) {
            threads.emplace_back([depth] {
                for (int i = 0; i < 200; ++i) {
                    inScopes(depth, [=] { VelkErrorPrintf("unit", depth, "entry"); });
                }
            });
        }
    }
    const std::string errors = readFile(kErrors);
    const auto count = [&](const std::string& text) {
        int found = 0;
        for (auto at = errors.find(text); at != errors.npos; at = errors.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    // The pattern spans all lines of an entry, so one that another thread had broken into would
    // not be counted.
    EXPECT_EQ(count("#: 0\n                   entry\n"), 400);
    EXPECT_EQ(count("#: 1\n                   silent\n                       entry\n"), 400);
    EXPECT_EQ(std::ranges::count(readFile(kTrace), '\n'), 400);
}

TEST_F(Log, EachConfigurationReplacesTheLastAndIsNotAFormat) {
    // The longer text comes first, so that any remainder of it would show behind the shorter one.
    MebraConfigPrintf(kVelk, std::string(500, 'x').c_str());
    MebraConfigPrintf(kVelk, "<System name=\"%s%n\"/>");
    EXPECT_EQ(read("/var/log/krconfig.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<!-- Sun 04Mar2007 (tz=0) -->\n"
              "<!-- 12:04:05.067      JNI: -->\n"
              "<System name=\"%s%n\"/>\n");
}

TEST_F(Log, EventsGoToAnExistingFileUntilItPassesTenMiB) {
    MebraEventPrintf(kVelk, "no file");
    EXPECT_FALSE(fileExists(kEvents));
    writeZeros(kEvents, 10 * kMiB);
    MebraEventPrintf(kVelk, "too large");
    EXPECT_EQ(sizeOf(kEvents), 10 * kMiB);

    // From two bytes below the limit, "%s" fills the file to exactly 10 MiB and "last" still gets
    // in and passes it. The third event is replaced by the notice, and the fourth leaves nothing.
    writeZeros(kEvents, 10 * kMiB - 2);
    for (const char* text : {"%s", "last", "replaced", "lost"}) MebraEventPrintf(kVelk, text);
    EXPECT_EQ(readFile(kEvents).substr(10 * kMiB - 2),
              "%slast<!-- File size limit exceeded.  Event logging stopped. -->\n");
}

TEST_F(Log, ATypeLogsToItsOwnFilesWhileItHasUsers) {
    const struct {
        int type;
        const char* file;
        bool outlivesItsUsers;
    } cases[] = {
        {1, "/var/log/qrvxerror.txt", false},
        {3, "/var/log/unkerror.txt", false},
        {7, kErrors, true},  // load is a user too
        {9, "/var/log/zvkerror.txt", true},
        {13, "/var/log/ubrierror.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const EnumMebraLibType type{c.type};
        // Removing the file succeeds only if the entry created it, and it clears the way for the
        // next call.
        const auto logs = [&] {
            const MebraDebugTracer scope(type, MEBRA_DEBUG_TRACE, "scope");
            MebraErrorPrintf(type, "unit", 1, "entry");
            return std::remove(c.file) == 0;
        };
        doMebraDebugInitialization(type);
        doMebraDebugInitialization(type);
        // Two initializations and one cleanup leave one user, so the type still logs to its own
        // file. The second cleanup takes the last of these users away.
        doMebraDebugCleanup(type);
        EXPECT_TRUE(logs());
        doMebraDebugCleanup(type);
        EXPECT_EQ(logs(), c.outlivesItsUsers);
    }
    MebraDebugDeleteAll();
    EXPECT_EQ(findDebugState(EnumMebraLibType{9}), nullptr);
}

TEST_F(Log, StartsUpAndLogsSafelyWhicheverAllocationFails) {
    SKIP_WITHOUT_OWN_HEAP();
    bool struck = true;
    // Fails the first allocation, then the second and so on, until a round ends without reaching
    // the nth. That last round ran undisturbed, and every possible point of failure has been tried
    // before it.
    for (std::size_t n = 1; struck; ++n) {
        stopDebugging();
        const auto shortage = FailingAllocations::nth(n);
        startDebugging();
        const MebraDebugTracer scope(kVelk, MEBRA_DEBUG_TRACE, "scope");
        VelkErrorPrintf("unit", 1, "entry");
        struck = shortage.struck();
    }
    EXPECT_THAT(readFile(kErrors), EndsWith("entry\n"));
    EXPECT_EQ(sim::sandbox::semaphoreValue(), 1);
}

}  // namespace
