#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <memory>
#include <optional>

#include "foundation/Enums.h"
#include "foundation/FixedText.h"
#include "foundation/log/DebugMasks.h"
#include "foundation/os/UnixLocker.h"
#include "foundation/os/osFileWriter.h"
#include "foundation/os/osThreadLocker.h"

/// Library types run from 0 to 13.
inline constexpr std::uint32_t kLibTypeCount = 14;

/// A log file takes no more once it has reached its size.
inline constexpr std::int64_t MAX_ERROR_FILE_SIZE = 0x100000;
inline constexpr std::int64_t MAX_TRACE_FILE_SIZE = 0xA00000;
inline constexpr std::int64_t MAX_EVENT_FILE_SIZE = 0xA00000;

/// The debug state of one library type: its open scopes, the locks that they hold, and its four
/// log files. Every operation takes the recursive lock, so any thread may call it. None uses
/// operator new or reports a failure, so an exhausted heap can still be logged.
///
/// The library's code goes through MebraDebugTracer and Log.h.
class MebraDebugInfo {
public:
    /// Takes `locker` over, unless it is the global one. Given null, it makes its own.
    MebraDebugInfo(EnumMebraLibType type, osThreadLocker* locker);

    /// Null if there was no memory for one.
    osThreadLocker* getThreadLocker() const { return locker_; }

    bool FlagsEnabled(DebugMask mask) const {
        return (((MEBRADBG_DEFAULT_FLAGS | runTimeFlags_) ^ overrideFlags_) & mask) == mask;
    }

    /// Enters a scope, and keeps the locks until the same thread leaves it. `name` is not copied.
    void TraceStackPush(DebugMask mask, const char* name);
    void TraceStackPop(DebugMask mask, const char* name);

    [[gnu::format(printf, 4, 5)]] void TracePrintf(DebugMask mask, bool dateLine,
                                                   const char* format, ...);
    [[gnu::format(printf, 3, 0)]] void TraceVPrintf(DebugMask mask, const char* format,
                                                    va_list arguments, bool dateLine);

    [[gnu::format(printf, 4, 0)]] void ErrorVPrintf(const char* file, int line, const char* format,
                                                    va_list arguments);

    /// One more message line for the last error entry.
    [[gnu::format(printf, 2, 0)]] void ExtraErrorVPrintf(const char* format, va_list arguments);

    void ConfigPrintf(const char* text);
    void EventPrintf(const char* text);

private:
    /// Scopes deeper than this work like any other, but error entries cannot name them.
    static constexpr std::size_t kNamedScopes = 256;
    static constexpr std::size_t kPathSize = 64;

    struct LogFile : osFileWriter {
        FixedText<kPathSize> path;
    };

    struct SourceLine {
        const char* file;
        int number;
    };

    bool isTracing(DebugMask mask) const { return traceFile_.IsOpen() && FlagsEnabled(mask); }
    void openIfWanted(LogFile& file, DebugMask flag, std::int64_t sizeLimit);
    void writeError(const SourceLine* source, const char* format, va_list arguments);
    void writeErrorHeading(const SourceLine& source);

    std::unique_ptr<osThreadLocker> ownedLocker_;
    osThreadLocker* locker_;
    std::optional<UnixLocker> processLocker_;

    std::array<const char*, kNamedScopes> scopes_ = {};
    std::size_t depth_ = 0;

    LogFile errorFile_, traceFile_, configFile_, eventsFile_;

    /// Inverts flags. The library never sets it: it is there to be set from a debugger.
    DebugMask overrideFlags_ = 0;
    DebugMask runTimeFlags_ = 0;
};
