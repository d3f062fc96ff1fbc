#pragma once

#include "engine/core/DateTime.h"
#include "game/data/DailyPuzzleDayData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class DailyPuzzleMonthData;
using DailyPuzzleMonthPtr = std::shared_ptr<DailyPuzzleMonthData>;
using DailyPuzzleDayPtr = std::shared_ptr<DailyPuzzleDayData>;

// One month of the daily-puzzle calendar with its days and its reward flag, and (static) the calendar's window:
// the twelve months ending with the current local month, oldest first. When months leave the window their stars
// and their fully-passed count go to two running totals and their keys are deleted, so star totals and the
// monthly feat survive. Every month that leaves the window is rolled out exactly once. Days and months are shared
// objects: a caller may keep a day after its month has left the window. Main thread only.
class DailyPuzzleMonthData {
public:
    // Builds the month and each of its days from the stored keys.
    DailyPuzzleMonthData(int year, int month);

    int m_Year = 0;
    // 1 to 12.
    int m_Month = 0;
    bool m_IsRewarded = false;
    // One day per day of the month; index = day - 1.
    std::vector<DailyPuzzleDayPtr> m_DayDataList;

    // Weekday of the month's first day, Sunday 0 to Saturday 6.
    int GetStartIndex() const;
    // Stores the month's reward as claimed.
    void SetRewarded();
    // Every day of the month is passed.
    bool GetMonthIsPass() const;
    // The day to offer when `day` (from 1) is chosen: the first unpassed day from `day` up to `today`, else the
    // latest unpassed day before `day` that is not after `today`, else `day` itself (nothing outside the month).
    DailyPuzzleDayPtr GetUnPassDayData(int day, engine::DateTime today) const;
    // Deletes the keys of every day and the reward key; returns the month's stars.
    int ClearData();
    int GetStarNum() const;

    // Rolls out the months that left the window since the last roll (first use: nothing, and today is stored as
    // the last roll) and builds the window anew.
    static void Init();
    // The window, rolled forward when the local month changed since the last roll; builds it when there is none.
    // A clock set back past the window's newest month moves the window with it and rolls nothing.
    static const std::vector<DailyPuzzleMonthPtr>& UpdateData();
    // The window's month of that date and its index; outside the window a month built from the keys (not kept)
    // with index -1.
    static DailyPuzzleMonthPtr GetMonthData(engine::DateTime dateTime, int& index);
    static bool CheckMonthComplete(engine::DateTime dateTime);
    // Stars of the window's months, plus those rolled out with `includeOut`.
    static int GetDailyPuzzleStarNum(bool includeOut);
    // Fully passed months of the window, plus those rolled out with `includeOut`.
    static int GetPassMonthNum(bool includeOut);
    // The window holds a run of seven passed days, also across a month's end.
    static bool CheckIsPassOneWeek();
    static void AddOutStar(int starNum);
    static void AddOutPassMonth();
    // Stars and fully passed months of the months rolled out of the window.
    static int OutStarNum();
    static int OutPassMonthNum();

    // The window, or nothing before it was first built.
    static const std::optional<std::vector<DailyPuzzleMonthPtr>>& AllMonthList() { return m_AllMonthList; }
    // Forgets the window, so that the next use builds it from the store (for a new store, and for tests).
    static void Reset() { m_AllMonthList.reset(); }
    // Months built from the store since the process started, for tests and tools: what a roll costs.
    static uint64_t BuiltMonthCount() { return m_BuiltMonthCount; }

private:
    // Months as one number, year * 12 + month - 1, so that month arithmetic is plain addition.
    static int MonthIndex(int year, int month) { return year * 12 + month - 1; }
    // The month `months` after (year, month), as (year, month).
    static std::pair<int, int> MonthAfter(int year, int month, int months);
    // The date of the last roll. On the first use (no key) today's local date is stored and returned, so that the
    // first roll happens when the local month changes whatever the time zone. A stored date later than today (a
    // clock that was set ahead) or one that does not read is logged and replaced by today.
    static engine::DateTime LastRollDate(engine::DateTime today);
    // The months from `first` to `last` (month indices, both included) of which the store holds a day or a
    // reward key, oldest first.
    static std::vector<int> StoredMonths(int first, int last);
    // Adds a month leaving the window to the running totals and deletes its keys.
    static void RollOut(DailyPuzzleMonthData& month);
    // Rolls out the months from `first` to `last` that hold data; the others hold nothing to roll.
    static void RollOutStored(int first, int last);
    // The twelve months ending with today's, taking the months of `reuse` that are among them.
    static std::vector<DailyPuzzleMonthPtr> BuildWindow(
        engine::DateTime today, const std::vector<DailyPuzzleMonthPtr>& reuse);

    inline static std::optional<std::vector<DailyPuzzleMonthPtr>> m_AllMonthList;
    inline static uint64_t m_BuiltMonthCount = 0;
};

} // namespace game
