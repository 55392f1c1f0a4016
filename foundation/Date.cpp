#include "foundation/Date.h"

#include <algorithm>
#include <utility>

#include "foundation/Unset.h"

struct Date::Field {
    int std::tm::*member;
    std::uint32_t min, max;
};

const Date::Field Date::kMonth = {&std::tm::tm_mon, 0, 11};
const Date::Field Date::kDay = {&std::tm::tm_mday, 1, 31};
const Date::Field Date::kYear = {&std::tm::tm_year, 70, MAX_LONG};
const Date::Field Date::kHour = {&std::tm::tm_hour, 0, 23};
const Date::Field Date::kMinutes = {&std::tm::tm_min, 0, 59};
const Date::Field Date::kSeconds = {&std::tm::tm_sec, 0, 59};

Date::Date(std::uint32_t month, std::uint32_t day, std::uint32_t year) : Date() {
    store(kMonth, month > kMonth.max ? kMonth.min : month);
    store(kDay, day);
    store(kYear, year);
    normalise();
}

Date::Date(std::uint32_t month, std::uint32_t day, std::uint32_t year, std::uint32_t hour,
           std::uint32_t minutes, std::uint32_t seconds) {
    store(kMonth, month);
    store(kDay, day);
    store(kYear, year);
    store(kHour, hour);
    store(kMinutes, minutes);
    store(kSeconds, seconds);
    normalise();
}

void Date::setTime(std::int32_t time) {
    if (time <= 0) return;
    time_ = time;
    const std::time_t seconds = time;
    localtime_r(&seconds, &parts_);
}

void Date::setMonth(std::uint32_t month) { set(kMonth, month); }
void Date::setDay(std::uint32_t day) { set(kDay, day); }
void Date::setYear(std::uint32_t year) { set(kYear, year); }
void Date::setHour(std::uint32_t hour) { set(kHour, hour); }
void Date::setMinutes(std::uint32_t minutes) { set(kMinutes, minutes); }
void Date::setSeconds(std::uint32_t seconds) { set(kSeconds, seconds); }

void Date::refresh() { setTime(static_cast<std::int32_t>(std::time(nullptr))); }

ShortText Date::toString() const {
    const std::time_t seconds = time_;
    char text[sizeof(ShortText)];
    return ctime_r(&seconds, text);
}

void Date::store(const Field& field, std::uint32_t value) {
    parts_.*field.member = static_cast<int>(std::clamp(value, field.min, field.max));
}

void Date::set(const Field& field, std::uint32_t value) {
    if (value < field.min || value > field.max) return;
    store(field, value);
    normalise();
}

void Date::normalise() {
    parts_.tm_isdst = -1;  // the new date may lie on the other side of a clock change
    const std::time_t seconds = std::mktime(&parts_);
    time_ = std::in_range<std::int32_t>(seconds) ? static_cast<std::int32_t>(seconds) : -1;
}
