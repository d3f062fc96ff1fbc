/*
 * Checks the calendar arithmetic, text form and binary form of a tick-based date value, then the
 * clock that hands such values out. The date tests use literal dates, so their results do not
 * depend on the day they run. The clock is set through static calls and so is shared by the whole
 * process; the test that fixes it must hand it back to system time before it ends.
 */
#include "engine/app/Clock.h"
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

TEST(DateTime, CalendarFieldsAcrossYearsAndLeapDays)
{
    struct Case {
        int y, m, d;
        int dayOfYear;
        int dayOfWeek;
    };
    // Day of week counts from 0 for Sunday. Day 60 is 29 February in 2000 (31 + 29) but 1 March in
    // 2100 (31 + 28 + 1), because 2100 is not a leap year.
    const Case kCases[] = {
        {1, 1, 1, 1, 1},        {1970, 1, 1, 1, 4},    {2000, 2, 29, 60, 2},
        {2024, 12, 31, 366, 2}, {2026, 12, 27, 361, 0}, {2100, 3, 1, 60, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        DateTime t(c.y, c.m, c.d, 13, 45, 7);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 45);
        EXPECT_EQ(t.Second(), 7);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
}

TEST(DateTime, TextFormRoundTripsAndRejectsGarbage)
{
    const DateTime t(2026, 3, 7, 14, 5, 9);
    EXPECT_EQ(t.ToString(), "03/07/2026 14:05:09");
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    EXPECT_EQ(DateTime::Parse("3/7/2026 4:05:09"), DateTime(2026, 3, 7, 4, 5, 9));
    EXPECT_EQ(DateTime::Parse("03/07/2026"), DateTime(2026, 3, 7));
    // 02/30 has a month and a day that each look in range, yet no such date exists. Hour 24 is
    // refused, not rolled over to the next day.
    for (const char* bad : {"", "2026-03-07", "13/01/2026 00:00:00", "02/30/2026", "03/07/2026 24:00:00", "x"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(DateTime, MonthArithmeticClampsToTheMonthsLastDay)
{
    EXPECT_EQ(DateTime(2026, 1, 31).AddMonths(1), DateTime(2026, 2, 28));
    EXPECT_EQ(DateTime(2026, 12, 15).AddMonths(1), DateTime(2027, 1, 15));
    EXPECT_EQ(DateTime(2026, 1, 15).AddMonths(-12), DateTime(2025, 1, 15));
}

TEST(DateTime, BinaryFormKeepsKind)
{
    const DateTime local(2026, 5, 1, 8, 0, 0, DateTimeKind::Local);
    const int64_t bits = local.ToBinary();
    EXPECT_LT(bits, 0) << "the local mark sets the top bit";
    const DateTime back = DateTime::FromBinary(bits);
    EXPECT_EQ(back, local);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
}

TEST(Clock, FixedClockMovesOnlyByHand)
{
    // 23:30 UTC plus the two-hour offset is 01:30 on 1 January 2027 local time, so Now() and
    // UtcNow() fall in different years.
    engine::Clock::Set(DateTime(2026, 12, 31, 23, 30, 0), TimeSpan{2 * 3600 * TimeSpan::TicksPerSecond});
    EXPECT_EQ(engine::Clock::Now().Year(), 2027);
    EXPECT_EQ(engine::Clock::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(engine::Clock::UtcNow().Day(), 31);
    engine::Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(engine::Clock::Today(), DateTime(2027, 1, 2));
    engine::Clock::UseSystem();
    EXPECT_FALSE(engine::Clock::IsFixed());
}

} // namespace
