#pragma once

#include <cstdint>
#include <ctime>

inline constexpr bool MEBRA_GMT_TIME = true;
inline constexpr bool MEBRA_LOCAL_TIME = false;

/// A reading of the wall clock, to the millisecond. Its names are English in every locale.
class MebraTimeInfo {
public:
    explicit MebraTimeInfo(bool gmt) { GetTime(gmt); }

    /// Reads the clock again.
    void GetTime(bool gmt);

    std::int32_t Year() const;
    std::int32_t DayOfMonth() const { return parts_.tm_mday; }
    std::int32_t Hour() const { return parts_.tm_hour; }
    std::int32_t Minute() const { return parts_.tm_min; }
    std::int32_t Second() const { return parts_.tm_sec; }
    std::int32_t MSec() const { return milliseconds_; }

    /// Minutes west of Greenwich, as the kernel has them.
    std::int32_t TimeZone() const { return minutesWest_; }
    bool IsDaylightSaving() const { return daylightSaving_; }

    const char* MonthStr() const;
    const char* MonthAbbrev() const;
    const char* DayOfWeekStr() const;
    const char* DayOfWeekAbbrev() const;

    /// The fields packed into one number, which orders as the times do.
    std::uint64_t BigTime() const;

private:
    std::tm parts_ = {};
    std::int32_t milliseconds_ = 0;
    std::int32_t minutesWest_ = 0;
    bool daylightSaving_ = false;
};
