#include "foundation/log/MebraDebugInfo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/log/DebugStates.h"
#include "foundation/os/MebraTimeInfo.h"

namespace {

constexpr const char* gMebraDebugFilePath = "/var/log/";
constexpr const char* mebraDebugFilePrefix[kLibTypeCount + 1] = {
    "unk", "qrvx", "qrvxd", "res1",   "res2", "qx",   "harl", "kr",
    "wq",  "zvk",  "vask",  "tolvar", "wexo", "ubri", "last"};

constexpr std::uint32_t kFirstReservedType = 3, kLastReservedType = 4;

// The library types that keep other processes out, and the adapter type that names their lock file.
constexpr struct {
    EnumMebraLibType libType;
    EnumAdapterType adapterType;
} kProcessLocks[] = {
    {EnumMebraLibType::Velk, EnumAdapterType::Velk},
    {EnumMebraLibType{12}, EnumAdapterType{1792}},
};

// With "e", no program that the host starts inherits a log file, and with it the file's lock.
constexpr const char* kUpdate = "r+e";
constexpr const char* kAppend = "a+e";
constexpr const char* kReplace = "w+e";

constexpr std::string_view debugAlignChars =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* pSkipTime = "                   ";
constexpr int kIndentPerScope = 4;

const char* prefixOf(EnumMebraLibType type) {
    const auto code = static_cast<std::uint32_t>(type);
    const bool known =
        code < kLibTypeCount && (code < kFirstReservedType || code > kLastReservedType);
    return mebraDebugFilePrefix[known ? code : 0];
}

const char* scopeName(const char* name) { return name ? name : "??\?()"; }

char depthMarker(std::size_t depth) {
    return depth < debugAlignChars.size() ? debugAlignChars[depth] : '|';
}

const char* withoutDirectories(const char* file) {
    if (!file) return "???";
    const char* separator = std::strrchr(file, '/');
    if (!separator) separator = std::strrchr(file, '\\');
    return separator ? separator + 1 : file;
}

void writeDate(osFileWriter& file, const MebraTimeInfo& now, const char* before = "",
               const char* after = "") {
    file.Printf("%s%s %02d%s%04d (tz=%d)%s\n", before, now.DayOfWeekAbbrev(), now.DayOfMonth(),
                now.MonthAbbrev(), now.Year(), now.TimeZone(), after);
}

void writeTimeAndApplication(osFileWriter& file, const MebraTimeInfo& now) {
    file.Printf("%02d:%02d:%02d.%03d %8.8s: ", now.Hour(), now.Minute(), now.Second(), now.MSec(),
                pMebraLibAppName ? pMebraLibAppName : "");
}

void writeIndent(osFileWriter& file, std::size_t depth) {
    file.Printf("%s%*s", pSkipTime, static_cast<int>(depth) * kIndentPerScope, "");
}

void writeText(osFileWriter& file, const char* text) {
    if (text) file.Write(text, std::strlen(text));
}

// Leaves `arguments` fit to be used again.
void finishLine(osFileWriter& file, const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    file.VPrintf(format, copy);
    va_end(copy);
    writeText(file, "\n");
    file.Flush();
}

}  // namespace

MebraDebugInfo::MebraDebugInfo(EnumMebraLibType type, osThreadLocker* locker)
    : locker_(locker ? locker : new (std::nothrow) osThreadLocker) {
    if (locker_ != pMebraLibGlobalThreadLocker) ownedLocker_.reset(locker_);

    for (const auto& lock : kProcessLocks) {
        if (lock.libType == type) processLocker_.emplace(lock.adapterType, nullptr);
    }

    const auto name = [type](LogFile& file, const char* ending) {
        char path[kPathSize];
        std::snprintf(path, sizeof path, "%s%s%s", gMebraDebugFilePath, prefixOf(type), ending);
        file.path = path;
    };
    name(errorFile_, "error.txt");
    name(traceFile_, "trace.txt");
    name(configFile_, "config.xml");
    name(eventsFile_, "events.txt");
}

// An administrator switches the trace and the events log on by creating their files.
void MebraDebugInfo::openIfWanted(LogFile& file, DebugMask flag, std::int64_t sizeLimit) {
    if (file.IsOpen()) return;
    const char* path = file.path.c_str();
    std::int64_t size = 0;
    if (overrideFlags_ & flag) {
        file.Open(path, kAppend);
    } else if (osFileWriter::Exists(path, &size) && size < sizeLimit && file.Open(path, kUpdate)) {
        runTimeFlags_ |= flag;
    }
}

void MebraDebugInfo::TraceStackPush(DebugMask mask, const char* name) {
    if (locker_) locker_->Lock();
    const bool outermost = depth_ == 0;
    if (outermost) {
        if (processLocker_) processLocker_->getLock();
        openIfWanted(traceFile_, MEBRA_DEBUG_TRACE, MAX_TRACE_FILE_SIZE);
    }
    if (isTracing(mask)) TracePrintf(mask, outermost, "%s IN", scopeName(name));
    if (depth_ < kNamedScopes) scopes_[depth_] = name;
    ++depth_;
}

void MebraDebugInfo::TraceStackPop(DebugMask mask, const char* name) {
    // Without a scope no lock is held, and one release too many would let two processes in.
    if (depth_ == 0) return;
    --depth_;
    if (isTracing(mask)) TracePrintf(mask, false, "%s OUT", scopeName(name));
    if (depth_ == 0) {
        if (runTimeFlags_ & MEBRA_DEBUG_TRACE) traceFile_.Close();
        runTimeFlags_ &= ~MEBRA_DEBUG_TRACE;
        if (processLocker_) processLocker_->releaseLock();
    }
    if (locker_) locker_->UnLock();
}

void MebraDebugInfo::TracePrintf(DebugMask mask, bool dateLine, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    TraceVPrintf(mask, format, arguments, dateLine);
    va_end(arguments);
}

void MebraDebugInfo::TraceVPrintf(DebugMask mask, const char* format, va_list arguments,
                                  bool dateLine) {
    const osThreadLockerGrabber threads(locker_);
    if (!isTracing(mask)) return;

    const osFileLockGrabber writers(traceFile_);
    traceFile_.SeekEnd();
    const MebraTimeInfo now(MEBRA_LOCAL_TIME);
    if (dateLine) writeDate(traceFile_, now);
    writeTimeAndApplication(traceFile_, now);
    for (std::size_t i = 0; i < depth_; ++i) traceFile_.Printf("%c   ", depthMarker(i));
    finishLine(traceFile_, format, arguments);
}

void MebraDebugInfo::ErrorVPrintf(const char* file, int line, const char* format,
                                  va_list arguments) {
    const SourceLine source = {file, line};
    writeError(&source, format, arguments);
}

void MebraDebugInfo::ExtraErrorVPrintf(const char* format, va_list arguments) {
    writeError(nullptr, format, arguments);
}

void MebraDebugInfo::writeError(const SourceLine* source, const char* format, va_list arguments) {
    const osThreadLockerGrabber threads(locker_);
    if (!FlagsEnabled(MEBRA_DEBUG_ERROR)) return;

    const char* path = errorFile_.path.c_str();
    if (osFileWriter::Size(path) < MAX_ERROR_FILE_SIZE) errorFile_.Open(path, kAppend);
    // Unlocked before it is closed: by then the descriptor might be another of the host's files.
    errorFile_.Lock();
    errorFile_.SeekEnd();
    if (source) writeErrorHeading(*source);
    writeIndent(errorFile_, depth_);
    finishLine(errorFile_, format, arguments);
    TraceVPrintf(MEBRA_DEBUG_TRACE, format, arguments, false);
    errorFile_.UnLock();
    errorFile_.Close();
}

void MebraDebugInfo::writeErrorHeading(const SourceLine& source) {
    const MebraTimeInfo now(MEBRA_LOCAL_TIME);
    writeDate(errorFile_, now);
    writeTimeAndApplication(errorFile_, now);
    errorFile_.Printf("%s: Line #: %d\n", withoutDirectories(source.file), source.number);
    for (std::size_t i = 0; i < std::min(depth_, kNamedScopes); ++i) {
        writeIndent(errorFile_, i);
        errorFile_.Printf("%s\n", scopeName(scopes_[i]));
    }
}

void MebraDebugInfo::ConfigPrintf(const char* text) {
    const osThreadLockerGrabber threads(locker_);
    if (!FlagsEnabled(MEBRA_DEBUG_CONFIG) ||
        !configFile_.Open(configFile_.path.c_str(), kReplace)) {
        return;
    }

    configFile_.Lock();
    const MebraTimeInfo now(MEBRA_LOCAL_TIME);
    writeText(configFile_, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
    writeDate(configFile_, now, "<!-- ", " -->");
    writeText(configFile_, "<!-- ");
    writeTimeAndApplication(configFile_, now);
    writeText(configFile_, "-->\n");
    writeText(configFile_, text);
    writeText(configFile_, "\n");
    configFile_.Flush();
    configFile_.UnLock();
    configFile_.Close();
}

void MebraDebugInfo::EventPrintf(const char* text) {
    const osThreadLockerGrabber threads(locker_);
    openIfWanted(eventsFile_, MEBRA_DEBUG_EVENTS, MAX_EVENT_FILE_SIZE);
    if (!eventsFile_.IsOpen()) return;

    eventsFile_.Lock();
    eventsFile_.SeekEnd();
    const bool full = eventsFile_.Size() > MAX_EVENT_FILE_SIZE;
    writeText(eventsFile_,
              full ? "<!-- File size limit exceeded.  Event logging stopped. -->\n" : text);
    eventsFile_.Flush();
    eventsFile_.UnLock();
    if (full) {
        eventsFile_.Close();
        runTimeFlags_ &= ~MEBRA_DEBUG_EVENTS;
    }
}
