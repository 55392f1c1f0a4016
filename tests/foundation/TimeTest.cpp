#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/os/MebraTimeInfo.h"
#include "foundation/os/MilliSleep.h"
#include "simulator/Sandbox.h"

namespace {

using namespace std::chrono_literals;

// An hour east of Greenwich, two in summer.
class Time : public testing::Test {
protected:
    Time() {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        sim::sandbox::freezeClock(1798757998s + 999ms);  // 31 December 2026, 23:59:58 local time
    }
};

TEST_F(Time, ReadingsAreNamedAndPackedInOrder) {
    MebraTimeInfo time(MEBRA_LOCAL_TIME);
    EXPECT_STREQ(time.DayOfWeekStr(), "Thursday");
    EXPECT_STREQ(time.MonthStr(), "December");
    EXPECT_EQ(time.BigTime(), 0x07EA'B'1F'17'3B'3A'3E7u);
    EXPECT_EQ(MebraTimeInfo(MEBRA_GMT_TIME).Hour(), 22);

    sim::sandbox::skipSleeps();
    MilliSleep(1001);
    time.GetTime(MEBRA_LOCAL_TIME);
    EXPECT_EQ(time.BigTime(), 0x07EB'0'01'00'00'00'000u);
}

TEST_F(Time, DatesAreClampedAndNormalised) {
    const struct {
        Date date;
        const char* text;
    } cases[] = {
        {Date(), "Thu Dec 31 23:59:58 2026\n"},
        {Date(1, 31, 107), "Sat Mar  3 23:59:58 2007\n"},
        {Date(12, 0, 100), "Sat Jan  1 23:59:58 2000\n"},
        {Date(12, 32, 69, 24, 60, 60), "Thu Dec 31 23:59:59 1970\n"},
        {Date(6, 1, 100, 10, 20, 30), "Sat Jul  1 10:20:30 2000\n"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.date.toString().c_str(), c.text);
    EXPECT_EQ(Date(0, 1, 200).getTime(), -1);
}

TEST_F(Time, DateSettersIgnoreWhatIsOutOfRange) {
    Date date;
    date.setTime(0);
    date.setYear(69);
    date.setMonth(12);
    date.setDay(0);
    date.setHour(24);
    date.setMinutes(60);
    date.setSeconds(60);
    EXPECT_EQ(date, Date());

    date.setMonth(5);
    EXPECT_STREQ(date.toString().c_str(), "Wed Jul  1 23:59:58 2026\n");
    EXPECT_TRUE(date.before(Date()));
    EXPECT_FALSE(date.after(Date()));
}

}  // namespace
