/*
 * Pins down the text formats, calendar limits and date arithmetic of the time helpers with fixed
 * inputs. Out-of-range calendar arguments give a marker value (MinDate, MaxDate, -1 or an empty
 * string), so callers have to test for it. The checks on the current date set the engine clock
 * first and hand it back to the system at the end, because that clock is shared with whatever runs
 * next.
 */
#include "game/core/TimeUtil.h"

#include "engine/app/Clock.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using game::TimeUtil;

TEST(TimeUtil, SecondsAsClockTexts)
{
    struct Case {
        int seconds;
        const char* text;
    };
    // Zero and negative input show as one second. Below a minute only the seconds appear, and the
    // hours part starts at 3600.
    const Case cases[] = {{-5, "00:01"}, {0, "00:01"}, {5, "05"}, {65, "01:05"}, {3600, "01:00:00"},
        {3661, "01:01:01"}};
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::FormatSeconds(c.seconds), c.text) << c.seconds;
}

TEST(TimeUtil, TimeOfDayPattern)
{
    for (const char* good : {"9:05", "09:05", "23:59:59", "0:0"})
        EXPECT_TRUE(TimeUtil::IsTimeOfDay(good)) << good;
    for (const char* bad : {"24:00", "12:60", "12", "12:30:61", " 1:00"})
        EXPECT_FALSE(TimeUtil::IsTimeOfDay(bad)) << bad;
}

TEST(TimeUtil, CalendarBoundsAndTheirExtremes)
{
    EXPECT_EQ(TimeUtil::FirstDayOfQuarter(2026, 2), DateTime(2026, 4, 1));
    EXPECT_EQ(TimeUtil::LastDayOfQuarter(2026, 1), DateTime(2026, 3, 31));
    EXPECT_EQ(TimeUtil::LastDayOfMonth(2024, 2), DateTime(2024, 2, 29));
    EXPECT_EQ(TimeUtil::LastDayOfYear(2026), DateTime(2026, 12, 31));
    EXPECT_EQ(TimeUtil::DaysInMonth(2023, 2), 28);
    // For a bad quarter or month, the first-day helpers fall to MinDate and the last-day helpers
    // to MaxDate.
    EXPECT_EQ(TimeUtil::FirstDayOfQuarter(2026, 5), TimeUtil::MinDate);
    EXPECT_EQ(TimeUtil::LastDayOfMonth(2026, 13), TimeUtil::MaxDate);
    EXPECT_EQ(TimeUtil::FirstDayOfYear(1), TimeUtil::MinDate);
    EXPECT_EQ(TimeUtil::LastDayOfYear(9999), TimeUtil::MaxDate);
    EXPECT_EQ(TimeUtil::DaysInMonth(9999, 1), -1);
    EXPECT_EQ(TimeUtil::QuarterOfMonth(12), 4);
    EXPECT_EQ(TimeUtil::QuarterOfMonth(0), -1);
    EXPECT_EQ(TimeUtil::MaxDate.ToString(), "12/31/9999 23:59:59");
}

TEST(TimeUtil, DateTexts)
{
    EXPECT_EQ(TimeUtil::FormatDateNumber(20260307), "2026-03-07");
    EXPECT_EQ(TimeUtil::FormatDateNumber(20260307, true), "2026年03月07日");
    // February has no 30th, and the digits are checked as a real date before formatting.
    EXPECT_EQ(TimeUtil::FormatDateNumber(20260230), "");
    // Half an hour before the year ends, so that one day or 45 minutes ahead crosses into 2027.
    engine::Clock::Set(DateTime(2026, 12, 31, 23, 30, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(TimeUtil::GetCurrentDate(), "2026-12-31");
    EXPECT_EQ(TimeUtil::GetCurrentDate(1), "2027-01-01");
    EXPECT_EQ(TimeUtil::GetCurrentDateTime(45), "2027-01-01 00:15:00");
    engine::Clock::UseSystem();
}

TEST(TimeUtil, UnixTimeAndSpans)
{
    EXPECT_EQ(TimeUtil::FromUnixTime(0), DateTime(1970, 1, 1));
    EXPECT_EQ(TimeUtil::ToUnixTime(TimeUtil::FromUnixTime(1700000000)), 1700000000);
    // Only two hours apart, but midnight lies between: calendar dates are counted, not spans of 24
    // hours.
    EXPECT_EQ(TimeUtil::DaysBetween(DateTime(2026, 3, 1, 23, 0, 0), DateTime(2026, 3, 2, 1, 0, 0)), 1);
    // 19 days are two full weeks; the other five days are dropped.
    EXPECT_EQ(TimeUtil::WeeksBetween(DateTime(2026, 1, 1), DateTime(2026, 1, 20)), 2);
    const auto week = TimeUtil::DatesOfWeek(DateTime(2026, 3, 11, 15, 0, 0)); // a Wednesday
    ASSERT_EQ(week.size(), 7u);
    // The week runs from Sunday to Saturday, and the time of day is cut off.
    EXPECT_EQ(week.front(), DateTime(2026, 3, 8));
    EXPECT_EQ(week.back(), DateTime(2026, 3, 14));
    // Both ends count: 27 and 28 February and 1 March.
    EXPECT_EQ(TimeUtil::DatesBetween(DateTime(2026, 2, 27), DateTime(2026, 3, 1)).size(), 3u);
    EXPECT_TRUE(TimeUtil::DatesBetween(DateTime(2026, 3, 2), DateTime(2026, 3, 1)).empty());
}

} // namespace
