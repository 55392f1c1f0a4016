#pragma once

#include <cstdint>
#include <ctime>

#include "foundation/FixedText.h"

/// A date and time of day in local time. Months count from 0 and years from 1900. A day that its
/// month lacks runs over into the next one.
class Date {
public:
    /// Now.
    Date() { refresh(); }

    /// That day, at the current time of day. A month above 11 is January; day and year are clamped.
    Date(std::uint32_t month, std::uint32_t day, std::uint32_t year);

    /// Every value is clamped to its range.
    Date(std::uint32_t month, std::uint32_t day, std::uint32_t year, std::uint32_t hour,
         std::uint32_t minutes, std::uint32_t seconds);

    bool operator==(const Date& other) const { return time_ == other.time_; }
    bool before(const Date& other) const { return time_ < other.time_; }
    bool after(const Date& other) const { return time_ > other.time_; }

    /// Seconds since 1970, or -1 for a date that 32 bits cannot hold.
    std::int32_t getTime() const { return time_; }

    std::uint32_t getMonth() const { return parts_.tm_mon; }
    std::uint32_t getDay() const { return parts_.tm_mday; }
    std::uint32_t getYear() const { return parts_.tm_year; }
    std::uint32_t getHour() const { return parts_.tm_hour; }
    std::uint32_t getMinutes() const { return parts_.tm_min; }
    std::uint32_t getSeconds() const { return parts_.tm_sec; }

    /// Each setter ignores a value that is out of range; for the time, that is 0 or less.
    void setTime(std::int32_t time);
    void setMonth(std::uint32_t month);
    void setDay(std::uint32_t day);
    void setYear(std::uint32_t year);
    void setHour(std::uint32_t hour);
    void setMinutes(std::uint32_t minutes);
    void setSeconds(std::uint32_t seconds);

    /// Becomes the current time.
    void refresh();

    /// As ctime() gives it, with the newline.
    ShortText toString() const;

private:
    struct Field;
    static const Field kMonth, kDay, kYear, kHour, kMinutes, kSeconds;

    void store(const Field& field, std::uint32_t value);
    void set(const Field& field, std::uint32_t value);
    void normalise();

    std::int32_t time_ = 0;
    std::tm parts_ = {};
};
