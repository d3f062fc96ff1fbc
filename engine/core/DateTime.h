#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A span of time in ticks of 100 ns.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;

    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
    static constexpr TimeSpan FromDays(double d) { return {static_cast<int64_t>(d * TicksPerDay)}; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    // Whole days, truncated towards zero.
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day in the proleptic Gregorian calendar, counted in ticks of 100 ns since
// 0001-01-01 00:00:00, with a kind that says whether it is local, UTC or unspecified. Comparison looks at the
// ticks only. The text forms use the invariant culture: "MM/dd/yyyy HH:mm:ss".
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_Ticks(ticks), m_Kind(kind) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static DateTime FromUnixMilliseconds(int64_t ms, DateTimeKind kind = DateTimeKind::Utc);

    constexpr int64_t Ticks() const { return m_Ticks; }
    constexpr DateTimeKind Kind() const { return m_Kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    int64_t ToUnixMilliseconds() const;

    DateTime AddTicks(int64_t ticks) const { return DateTime(m_Ticks + ticks, m_Kind); }
    DateTime AddSeconds(double s) const { return AddTicks(static_cast<int64_t>(s * TimeSpan::TicksPerSecond)); }
    DateTime AddDays(int days) const { return AddTicks(days * TimeSpan::TicksPerDay); }
    // Same day of month where it exists, else the month's last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(m_Ticks, kind); }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    TimeSpan operator-(const DateTime& o) const { return {m_Ticks - o.m_Ticks}; }
    DateTime operator+(TimeSpan s) const { return AddTicks(s.ticks); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.ticks); }
    bool operator==(const DateTime& o) const { return m_Ticks == o.m_Ticks; }
    auto operator<=>(const DateTime& o) const { return m_Ticks <=> o.m_Ticks; }

    // "MM/dd/yyyy HH:mm:ss", for example "03/07/2026 14:05:09".
    std::string ToString() const;
    // "yyyy-MM-dd".
    std::string ToDateString() const;
    // Reads "MM/dd/yyyy HH:mm:ss" (also "M/d/yyyy H:mm:ss" and a date alone); nothing when the text is not a date.
    static std::optional<DateTime> Parse(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

    // The ticks as given, with the kind in the two top bits (01 UTC, 10 local).
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);

private:
    int64_t m_Ticks = 0;
    DateTimeKind m_Kind = DateTimeKind::Unspecified;
};

} // namespace engine
