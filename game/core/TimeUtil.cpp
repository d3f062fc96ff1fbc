/*
 * Formats, checks and computes dates and times, keeping no state. The first-day and last-day
 * methods test their input before building a date and answer bad input with MinDate or MaxDate
 * instead of an error; the quarter methods turn a quarter into a month and leave the year check to
 * the month methods. Differences and day lists first drop the time of day, so they work on
 * calendar days.
 */
#include "game/core/TimeUtil.h"

#include "engine/app/Clock.h"

#include <fmt/format.h>

#include <cstdlib>
#include <regex>

namespace game {

namespace {

bool ValidYear(int year)
{
    return year >= 2 && year <= 9998;
}

bool ValidMonth(int month)
{
    return month >= 1 && month <= 12;
}

} // namespace

std::string TimeUtil::GetCurrentDate(int days)
{
    return engine::Clock::Now().AddDays(days).ToDateString();
}

std::string TimeUtil::GetCurrentDateTime(int minutes)
{
    // The factor 60.0 makes the product a double, so a large number of minutes cannot overflow
    // int.
    return FormatDateTime(engine::Clock::Now().AddSeconds(minutes * 60.0));
}

std::string TimeUtil::FormatDateTime(const engine::DateTime& date)
{
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(), date.Hour(),
        date.Minute(), date.Second());
}

int64_t TimeUtil::ToUnixTime(const engine::DateTime& utc)
{
    // Only the ticks are used, with no shift for a local time, so the date must already be in UTC.
    return (utc.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

engine::DateTime TimeUtil::FromUnixTime(int64_t seconds)
{
    return engine::DateTime(engine::DateTime::UnixEpochTicks + seconds * engine::TimeSpan::TicksPerSecond,
        engine::DateTimeKind::Utc);
}

std::string TimeUtil::FormatDateNumber(int yyyyMMdd, bool chinese)
{
    // Splits by decimal places: 20260307 / 10000 is 2026, 202603 % 100 is 3, and 20260307 % 100 is
    // 7.
    const int year = yyyyMMdd / 10000, month = yyyyMMdd / 100 % 100, day = yyyyMMdd % 100;
    // The month is tested before DaysInMonth is asked about it, so the order matters. 20260230
    // fails because February 2026 has 28 days.
    if (year < 1 || !ValidMonth(month) || day < 1 || day > engine::DateTime::DaysInMonth(year, month))
        return {};
    return chinese ? fmt::format("{:04}年{:02}月{:02}日", year, month, day)
                   : fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

bool TimeUtil::IsTimeOfDay(std::string_view text)
{
    // Hours and minutes may have one digit and seconds may be left out: "7:5" passes, "24:00" does
    // not.
    static const std::regex pattern("^((([0-1]?[0-9])|(2[0-3])):([0-5]?[0-9])(:[0-5]?[0-9])?)$");
    return std::regex_match(text.begin(), text.end(), pattern);
}

bool TimeUtil::IsLeapYear(int year)
{
    return engine::DateTime::IsLeapYear(year);
}

int TimeUtil::DaysInMonth(int year, int month)
{
    if (!ValidYear(year) || !ValidMonth(month))
        return -1;
    return engine::DateTime::DaysInMonth(year, month);
}

engine::DateTime TimeUtil::FirstDayOfYear(int year)
{
    return ValidYear(year) ? engine::DateTime(year, 1, 1) : MinDate;
}

// Gives midnight at the start of December 31, so times later on that day lie after the result.
engine::DateTime TimeUtil::LastDayOfYear(int year)
{
    return ValidYear(year) ? engine::DateTime(year, 12, 31) : MaxDate;
}

engine::DateTime TimeUtil::FirstDayOfMonth(int year, int month)
{
    return ValidYear(year) && ValidMonth(month) ? engine::DateTime(year, month, 1) : MinDate;
}

engine::DateTime TimeUtil::LastDayOfMonth(int year, int month)
{
    if (!ValidYear(year) || !ValidMonth(month))
        return MaxDate;
    return engine::DateTime(year, month, engine::DateTime::DaysInMonth(year, month));
}

engine::DateTime TimeUtil::FirstDayOfQuarter(int year, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return MinDate;
    // Quarter 2 begins in month 2 * 3 - 2 = 4; LastDayOfQuarter takes month 2 * 3 = 6.
    return FirstDayOfMonth(year, quarter * 3 - 2);
}

engine::DateTime TimeUtil::LastDayOfQuarter(int year, int quarter)
{
    if (quarter < 1 || quarter > 4)
        return MaxDate;
    return LastDayOfMonth(year, quarter * 3);
}

int TimeUtil::QuarterOfMonth(int month)
{
    // Integer division groups the months: 1 to 3 become 3 to 5 and give 1, while 12 becomes 14 and
    // gives 4.
    return ValidMonth(month) ? (month + 2) / 3 : -1;
}

int TimeUtil::WeeksBetween(const engine::DateTime& from, const engine::DateTime& to)
{
    // Division cuts toward zero: 13 days are 1 week, -13 days are -1.
    return DaysBetween(from, to) / 7;
}

int TimeUtil::DaysBetween(const engine::DateTime& from, const engine::DateTime& to)
{
    // From 23:59 to 00:01 on the next day counts as one day, though two minutes passed.
    return (to.Date() - from.Date()).Days();
}

std::string TimeUtil::FormatSeconds(int seconds)
{
    if (seconds <= 0)
        return "00:01";
    // 3725 gives 1, 62 % 60 = 2 and 5, shown as "01:02:05". Hours do not wrap at 24: 90000 gives
    // "25:00:00".
    const int hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours > 0)
        return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
    if (minutes > 0)
        return fmt::format("{:02}:{:02}", minutes, rest);
    return fmt::format("{:02}", rest);
}

std::vector<engine::DateTime> TimeUtil::DatesOfWeek(const engine::DateTime& date)
{
    // Relies on DayOfWeek being 0 for Sunday: a Wednesday, 3, goes back three days.
    const engine::DateTime sunday = date.Date().AddDays(-date.DayOfWeek());
    std::vector<engine::DateTime> days;
    for (int i = 0; i < 7; ++i)
        days.push_back(sunday.AddDays(i));
    return days;
}

std::vector<engine::DateTime> TimeUtil::DatesBetween(const engine::DateTime& from, const engine::DateTime& to)
{
    std::vector<engine::DateTime> days;
    // With both ends cut to midnight, the last day is included even when `to` has an earlier time
    // of day than `from`.
    for (engine::DateTime day = from.Date(); day <= to.Date(); day = day.AddDays(1))
        days.push_back(day);
    return days;
}

} // namespace game
