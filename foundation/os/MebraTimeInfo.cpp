#include "foundation/os/MebraTimeInfo.h"

#include <sys/time.h>

#include <span>

namespace {

constexpr int kFirstYear = 1900;
constexpr int kMicrosecondsPerMillisecond = 1000;

constexpr const char* monthStr[] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};
constexpr const char* monthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* dowStr[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
constexpr const char* dowAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

const char* nameOf(std::span<const char* const> names, int value) {
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? names[index] : "???";
}

}  // namespace

void MebraTimeInfo::GetTime(bool gmt) {
    timeval now = {};
    struct timezone zone = {};
    gettimeofday(&now, &zone);
    (gmt ? gmtime_r : localtime_r)(&now.tv_sec, &parts_);
    milliseconds_ = static_cast<std::int32_t>(now.tv_usec / kMicrosecondsPerMillisecond);
    minutesWest_ = zone.tz_minuteswest;
    daylightSaving_ = zone.tz_dsttime != 0;
}

std::int32_t MebraTimeInfo::Year() const { return kFirstYear + parts_.tm_year; }

const char* MebraTimeInfo::MonthStr() const { return nameOf(monthStr, parts_.tm_mon); }
const char* MebraTimeInfo::MonthAbbrev() const { return nameOf(monthAbbrev, parts_.tm_mon); }
const char* MebraTimeInfo::DayOfWeekStr() const { return nameOf(dowStr, parts_.tm_wday); }
const char* MebraTimeInfo::DayOfWeekAbbrev() const { return nameOf(dowAbbrev, parts_.tm_wday); }

std::uint64_t MebraTimeInfo::BigTime() const {
    const struct {
        std::int32_t value;
        int bits;
    } fields[] = {
        {Year(), 16},  {parts_.tm_mon, 4}, {DayOfMonth(), 8}, {Hour(), 8},
        {Minute(), 8}, {Second(), 8},      {MSec(), 12},
    };
    std::uint64_t packed = 0;
    for (const auto& [value, bits] : fields) {
        packed = (packed << bits) | (value & ((1 << bits) - 1));
    }
    return packed;
}
