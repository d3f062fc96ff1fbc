#pragma once

#include "engine/core/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Date and time helpers on the wall clock (engine::Clock, local time unless named UTC). Nothing in the game
// calls them. Out-of-range years (outside 2..9998), months and quarters give the smallest date for a first day,
// the largest for a last day, and -1 where a number is asked for.
class TimeUtil {
public:
    TimeUtil() = delete;

    // Today, shifted by `days`, as "yyyy-MM-dd".
    static std::string GetCurrentDate(int days = 0);
    // Now, shifted by `minutes`, as "yyyy-MM-dd HH:mm:ss".
    static std::string GetCurrentDateTime(int minutes = 0);
    static std::string FormatDateTime(const engine::DateTime& date);

    // Seconds since 1970-01-01 00:00:00 UTC, and back (as a UTC date).
    static int64_t ToUnixTime(const engine::DateTime& utc);
    static engine::DateTime FromUnixTime(int64_t seconds);

    // 20260307 as "2026-03-07", or with `chinese` as "2026年03月07日"; the empty text when it is not a date.
    static std::string FormatDateNumber(int yyyyMMdd, bool chinese = false);
    // "H:mm", "HH:mm:ss" and the like: "^((([0-1]?[0-9])|(2[0-3])):([0-5]?[0-9])(:[0-5]?[0-9])?)$".
    static bool IsTimeOfDay(std::string_view text);

    static bool IsLeapYear(int year);
    // -1 for an invalid year or month.
    static int DaysInMonth(int year, int month);
    static engine::DateTime FirstDayOfYear(int year);
    static engine::DateTime LastDayOfYear(int year);
    static engine::DateTime FirstDayOfMonth(int year, int month);
    static engine::DateTime LastDayOfMonth(int year, int month);
    static engine::DateTime FirstDayOfQuarter(int year, int quarter);
    static engine::DateTime LastDayOfQuarter(int year, int quarter);
    // The quarter (1..4) of a month, or -1.
    static int QuarterOfMonth(int month);

    // Whole weeks and whole days between two dates' calendar days (later minus earlier gives a positive count).
    static int WeeksBetween(const engine::DateTime& from, const engine::DateTime& to);
    static int DaysBetween(const engine::DateTime& from, const engine::DateTime& to);

    // "hh:mm:ss" from an hour up, "mm:ss" from a minute up, else "ss"; "00:01" for 0 seconds and below.
    static std::string FormatSeconds(int seconds);

    // The seven days (Sunday first) of the week of `date`, at midnight.
    static std::vector<engine::DateTime> DatesOfWeek(const engine::DateTime& date);
    // Every day from `from` to `to`, both included, at midnight; empty when `to` is before `from`.
    static std::vector<engine::DateTime> DatesBetween(const engine::DateTime& from, const engine::DateTime& to);

    static constexpr engine::DateTime MinDate{};
    // 9999-12-31 23:59:59.9999999.
    static constexpr engine::DateTime MaxDate{3'155'378'975'999'999'999};
};

} // namespace game
