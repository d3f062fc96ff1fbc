/*
 * Converts between tick counts and calendar dates, and reads and writes dates as text and as one
 * packed integer. DaysFromCivil and CivilFromDays carry the calendar work: constructors and month
 * arithmetic go through the first, the date getters through the second, with the time of day split
 * off by division. Each getter computes its part anew from the ticks, as no calendar fields are
 * stored. Range checks happen in Parse, not in the constructors.
 */
#include "engine/core/DateTime.h"

#include <fmt/format.h>

#include <cctype>

namespace engine {

namespace {
// Days since 0001-01-01 for a civil date, and back (Howard Hinnant's algorithms, shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day falls at the end: January and February belong
    // to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. For 7 March 2026 it is 6, doe is 26 * 365 + 6 - 0 + 6 =
    // 9502, and the result is day 739681.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 719162; // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    int64_t z = days - 719162 + 719468;
    // Division truncates towards zero, so negative values are shifted first to round down to the
    // right 400-year era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing by 365. On the last day of an era, 146096, this gives
    // 145999 / 365 = 399; without the last term it would reach 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Both helpers expect ticks of 0 or more, because / and % truncate towards zero.
int64_t DayNumber(int64_t ticks) { return ticks / TimeSpan::TicksPerDay; }
int64_t TimeOfDay(int64_t ticks) { return ticks % TimeSpan::TicksPerDay; }

// The end of year 9999 is about 3.16e18 ticks, below 2^62 (about 4.61e18), which leaves the two
// top bits free for the kind.
constexpr int64_t TicksMask = 0x3FFFFFFFFFFFFFFFll;
constexpr uint64_t LocalMark = 0x8000000000000000ull;
constexpr uint64_t UtcMark = 0x4000000000000000ull;
} // namespace

// Parts are simply added up without a range check, so hour 24 gives midnight of the next day.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : m_Ticks(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TimeSpan::TicksPerDay +
              (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond),
      m_Kind(kind)
{
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms, DateTimeKind kind)
{
    return DateTime(UnixEpochTicks + ms * 10'000, kind);
}

// Fractions of a millisecond are dropped towards the epoch.
int64_t DateTime::ToUnixMilliseconds() const { return (m_Ticks - UnixEpochTicks) / 10'000; }

int DateTime::Year() const
{
    int y, m, d;
    CivilFromDays(DayNumber(m_Ticks), y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    CivilFromDays(DayNumber(m_Ticks), y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    CivilFromDays(DayNumber(m_Ticks), y, m, d);
    return d;
}

int DateTime::DayOfYear() const
{
    const int64_t days = DayNumber(m_Ticks);
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}

// Day 0, 1 January of year 1, is a Monday, hence the + 1. Day 739681 gives 739682 % 7 = 6, a
// Saturday.
int DateTime::DayOfWeek() const { return static_cast<int>((DayNumber(m_Ticks) + 1) % 7); }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(m_Ticks) / (3600 * TimeSpan::TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(m_Ticks) / (60 * TimeSpan::TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(m_Ticks) / TimeSpan::TicksPerSecond % 60); }

DateTime DateTime::Date() const { return DateTime(m_Ticks - TimeOfDay(m_Ticks), m_Kind); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::AddMonths(int months) const
{
    int y, m, d;
    CivilFromDays(DayNumber(m_Ticks), y, m, d);
    // Counts months from year 0 so that the year carries by itself: 31 January 2026 plus 1 is
    // 24313, which splits into 2026 and February, and the day drops to 28.
    int total = y * 12 + (m - 1) + months;
    const int ny = total / 12, nm = total % 12 + 1;
    const int nd = std::min(d, DaysInMonth(ny, nm));
    return DateTime(DaysFromCivil(ny, static_cast<unsigned>(nm), static_cast<unsigned>(nd)) * TimeSpan::TicksPerDay +
                        TimeOfDay(m_Ticks),
                    m_Kind);
}

std::string DateTime::ToString() const
{
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", Month(), Day(), Year(), Hour(), Minute(), Second());
}

std::string DateTime::ToDateString() const { return fmt::format("{:04}-{:02}-{:02}", Year(), Month(), Day()); }

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind)
{
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    // Reads at most maxDigits digits and fails on none. The limit also keeps the value from
    // overflowing; a further digit is left for the next step to refuse.
    auto number = [&](int maxDigits, int& out) {
        const size_t start = i;
        out = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < size_t(maxDigits))
            out = out * 10 + (text[i++] - '0');
        return i > start;
    };
    auto expect = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };

    int month, day, year, hour = 0, minute = 0, second = 0;
    skipBlanks();
    if (!number(2, month) || !expect('/') || !number(2, day) || !expect('/') || !number(4, year))
        return std::nullopt;
    skipBlanks();
    if (i < text.size()) {
        if (!number(2, hour) || !expect(':') || !number(2, minute))
            return std::nullopt;
        // Seconds may be left out together with their colon, but a colon without digits after it
        // is an error.
        if (expect(':') && !number(2, second))
            return std::nullopt;
        skipBlanks();
    }
    if (i != text.size())
        return std::nullopt;
    // The month is tested before DaysInMonth is asked, and 29 February passes in leap years only.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, kind);
}

int64_t DateTime::ToBinary() const
{
    uint64_t mark = m_Kind == DateTimeKind::Local ? LocalMark : m_Kind == DateTimeKind::Utc ? UtcMark : 0;
    return static_cast<int64_t>(static_cast<uint64_t>(m_Ticks) | mark);
}

DateTime DateTime::FromBinary(int64_t data)
{
    const uint64_t bits = static_cast<uint64_t>(data);
    // Local is tested first, so data with both bits set reads as Local.
    const DateTimeKind kind = (bits & LocalMark)  ? DateTimeKind::Local
                              : (bits & UtcMark) ? DateTimeKind::Utc
                                                 : DateTimeKind::Unspecified;
    return DateTime(data & TicksMask, kind);
}

} // namespace engine
