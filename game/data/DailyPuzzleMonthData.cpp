/*
 * Keeps a window of twelve daily puzzle months that ends with today's month, and turns months that
 * leave it into two stored totals, stars and passed months, before their keys are gone for good.
 * The window is shared static state: the queries build it on first use through Init, and
 * UpdateData moves it when the date changes. A stored roll date tells which months are still to be
 * rolled; it is written before the rolling starts, because building a day can feed the Star task
 * and lead back into this code. Months are compared as one running index, year * 12 + month - 1,
 * so March 2026 is 24314.
 */
#include "game/data/DailyPuzzleMonthData.h"

#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/ClampedSum.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace game {

// Building a month reads every one of its days from the store and may also write, since a day
// repairs missing stars and counts while it is built.
DailyPuzzleMonthData::DailyPuzzleMonthData(int year, int month) : m_Year(year), m_Month(month)
{
    ++m_BuiltMonthCount;
    m_IsRewarded = StoredPrefsUtil::GetBool(GameDefine::Key(GameDefine::DailyPuzzleMonthReward, year, month),
        GameDefine::DailyPuzzleMonthRewardDefault);
    const int days = engine::DateTime::DaysInMonth(year, month);
    m_DayDataList.reserve(static_cast<size_t>(days > 0 ? days : 0));
    for (int day = 1; day <= days; ++day)
        m_DayDataList.push_back(std::make_shared<DailyPuzzleDayData>(engine::DateTime(year, month, day)));
}

int DailyPuzzleMonthData::GetStartIndex() const
{
    return engine::DateTime(m_Year, m_Month, 1).DayOfWeek();
}

void DailyPuzzleMonthData::SetRewarded()
{
    m_IsRewarded = true;
    StoredPrefsUtil::SetBool(GameDefine::Key(GameDefine::DailyPuzzleMonthReward, m_Year, m_Month), true);
}

bool DailyPuzzleMonthData::GetMonthIsPass() const
{
    for (const DailyPuzzleDayPtr& day : m_DayDataList)
        if (!day->IsPass())
            return false;
    // A month without days is not passed, although the loop found nothing against it.
    return !m_DayDataList.empty();
}

// Looks from `day` forward to today, then backward from the day before it. With day 10, today the
// 15th and 10 to 15 all passed, the search goes on with 9, 8 and so on down to 1.
DailyPuzzleDayPtr DailyPuzzleMonthData::GetUnPassDayData(int day, engine::DateTime today) const
{
    const engine::DateTime limit = today.Date();
    const int count = static_cast<int>(m_DayDataList.size());
    for (int d = std::max(day, 1); d <= count; ++d) {
        const DailyPuzzleDayPtr& data = m_DayDataList[static_cast<size_t>(d - 1)];
        // The days are in ascending order, so no later one can qualify either.
        if (data->Date() > limit)
            break;
        if (!data->IsPass())
            return data;
    }
    // Starts inside the list even when `day` lies past the month's end. The date is checked again
    // because `day` itself may be later than today.
    for (int d = std::min(day - 1, count); d >= 1; --d) {
        const DailyPuzzleDayPtr& data = m_DayDataList[static_cast<size_t>(d - 1)];
        if (data->Date() <= limit && !data->IsPass())
            return data;
    }
    // Nothing is open up to today: the requested day is returned as it is, passed or still in the
    // future, and null only when the month has no such day.
    if (day >= 1 && day <= count)
        return m_DayDataList[static_cast<size_t>(day - 1)];
    return nullptr;
}

// Returns the stars for the caller to book, because the keys deleted here are their only stored
// copy.
int DailyPuzzleMonthData::ClearData()
{
    const int stars = GetStarNum();
    for (const DailyPuzzleDayPtr& day : m_DayDataList)
        day->ClearData();
    StoredPrefsUtil::DeleteKey(GameDefine::Key(GameDefine::DailyPuzzleMonthReward, m_Year, m_Month));
    return stars;
}

int DailyPuzzleMonthData::GetStarNum() const
{
    int64_t stars = 0;
    for (const DailyPuzzleDayPtr& day : m_DayDataList)
        stars += day->StarNum();
    return ClampToInt32(stars);
}

std::pair<int, int> DailyPuzzleMonthData::MonthAfter(int year, int month, int months)
{
    // Division in C++ rounds toward zero, so a negative index is shifted by 11 first to round
    // down. March 2026 less 11 months is 24314 - 11 = 24303, which gives year 2025 and 24303 -
    // 24300 + 1 = 4, April.
    const int index = MonthIndex(year, month) + months;
    const int floorYear = index >= 0 ? index / 12 : (index - 11) / 12;
    return {floorYear, index - floorYear * 12 + 1};
}

// Not a plain read: when the stored date is missing, unreadable or later than today, today is
// stored in its place and returned, so the callers find nothing to roll.
engine::DateTime DailyPuzzleMonthData::LastRollDate(engine::DateTime today)
{
    if (StoredPrefsUtil::Exists(GameDefine::DailyPuzzleLastMonth)) {
        const std::string text = StoredPrefsUtil::GetString(GameDefine::DailyPuzzleLastMonth);
        const std::optional<engine::DateTime> last = engine::DateTime::Parse(text);
        if (last && last->Date() <= today)
            return *last;
        if (last) {
            // A clock that was set ahead once: counting from that date would leave the months until then unrolled.
            engine::Log::Warning("DailyPuzzleLastMonth: {} is later than today {}; counting from today", text,
                today.ToString());
        } else {
            engine::Log::Warning("DailyPuzzleLastMonth: expected a date \"MM/dd/yyyy HH:mm:ss\", found \"{}\"; "
                                 "counting from today",
                text);
        }
    }
    StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastMonth, today);
    return today;
}

// Finds the months between two indexes, both included, that have at least one key. The result is
// ascending and complete before RollOutStored begins to delete keys.
std::vector<int> DailyPuzzleMonthData::StoredMonths(int first, int last)
{
    // Key patterns up to their date: "DailyPuzzleDayPass_" and the like, "DailyPuzzleMonthReward_".
    static const std::vector<std::string> kPrefixes = [] {
        std::vector<std::string> prefixes;
        for (const char* pattern : {GameDefine::DailyPuzzleDayData, GameDefine::DailyPuzzleDayCount,
                 GameDefine::DailyPuzzleDayPass, GameDefine::DailyPuzzleDayStar, GameDefine::DailyPuzzleMonthReward})
            prefixes.emplace_back(std::string_view(pattern).substr(0, std::string_view(pattern).find('{')));
        return prefixes;
    }();
    // A month can own several keys for each day plus its reward key; the set reduces them to one
    // entry.
    std::set<int> months;
    if (first > last)
        return {};
    for (const std::string& key : engine::PlayerPrefs::Store()->Keys()) {
        for (const std::string& prefix : kPrefixes) {
            if (!key.starts_with(prefix))
                continue;
            // "yyyy_MM..." for days, "y_M" for month rewards.
            const std::string_view date = std::string_view(key).substr(prefix.size());
            const size_t separator = date.find('_');
            if (separator == std::string_view::npos)
                break;
            const std::optional<int64_t> year = StoredPrefsUtil::ParseInteger(date.substr(0, separator), 1, 9999);
            const std::string_view rest = date.substr(separator + 1);
            // For "DailyPuzzleDayPass_2026_03_07" the rest is "03_07" and the month 3, index
            // 24314. A month reward has no second separator, so its whole rest is the month.
            const std::optional<int64_t> month = StoredPrefsUtil::ParseInteger(rest.substr(0, rest.find('_')), 1, 12);
            if (year && month) {
                const int index = MonthIndex(static_cast<int>(*year), static_cast<int>(*month));
                if (index >= first && index <= last)
                    months.insert(index);
            }
            // A key belongs to one pattern only, so the other prefixes need not be tried, whether
            // or not its date was usable.
            break;
        }
    }
    return {months.begin(), months.end()};
}

// Call it once per month object: the days keep their stars and pass flags in memory after the
// clearing, so a second call would add them to the totals again.
void DailyPuzzleMonthData::RollOut(DailyPuzzleMonthData& month)
{
    if (month.GetMonthIsPass())
        AddOutPassMonth();
    AddOutStar(month.ClearData());
}

void DailyPuzzleMonthData::RollOutStored(int first, int last)
{
    // A month without a single key holds no star and no passed day: rolling it would change nothing, so a roll
    // after a long time (or from a corrupt date centuries ago) costs only the months that hold data.
    for (const int index : StoredMonths(first, last)) {
        // Reverses the month index: 24303 becomes 2025 and 24303 % 12 + 1 = 4. The object lives
        // only long enough to read the stored days and book them.
        DailyPuzzleMonthData leaving(index / 12, index % 12 + 1);
        RollOut(leaving);
    }
}

// Oldest month first, today's month last. Months found in `reuse` are taken over as the same
// objects, so a day someone holds from the window stays the one the window shows; the others are
// built from the store.
std::vector<DailyPuzzleMonthPtr> DailyPuzzleMonthData::BuildWindow(
    engine::DateTime today, const std::vector<DailyPuzzleMonthPtr>& reuse)
{
    std::vector<DailyPuzzleMonthPtr> window;
    window.reserve(12);
    for (int k = 0; k < 12; ++k) {
        const auto [year, month] = MonthAfter(today.Year(), today.Month(), k - 11);
        const auto kept = std::find_if(reuse.begin(), reuse.end(),
            [&](const DailyPuzzleMonthPtr& m) { return m->m_Year == year && m->m_Month == month; });
        window.push_back(kept != reuse.end() ? *kept : std::make_shared<DailyPuzzleMonthData>(year, month));
    }
    return window;
}

void DailyPuzzleMonthData::Init()
{
    const engine::DateTime today = engine::Clock::Today();
    const engine::DateTime last = LastRollDate(today);
    // With a last roll in March 2026 and today in May 2026, the range runs from April 2025 to May
    // 2025, and the new window starts at June 2025. On a new day of the same month the range is
    // empty and only the date moves on.
    if (today > last.Date()) {
        // Stored before the roll: building a leaving month can feed the Star task, whose new day counts the
        // stars through a nested Init, which must not roll the same months again.
        StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastMonth, today);
        // From the oldest month of the last roll's window to the month before today's window.
        RollOutStored(MonthIndex(last.Year(), last.Month()) - 11, MonthIndex(today.Year(), today.Month()) - 12);
    }
    // Set last, so it replaces any window a nested Init made during the roll.
    m_AllMonthList = BuildWindow(today, {});
}

// The returned reference is to the shared window, whose contents change when a later call moves
// it; copy it to keep a state.
const std::vector<DailyPuzzleMonthPtr>& DailyPuzzleMonthData::UpdateData()
{
    if (!m_AllMonthList) {
        Init();
        return *m_AllMonthList;
    }
    const engine::DateTime today = engine::Clock::Today();
    const engine::DateTime last = LastRollDate(today);
    const int oldest = MonthIndex(today.Year(), today.Month()) - 11;
    // Two groups leave. With a window ending in March 2026 and today in June 2027, the oldest
    // month kept is July 2026: April to June 2026 were never in a window and are rolled from the
    // store, while the old window's months are rolled from their objects. After a step of one
    // month the first group is empty.
    if (today > last.Date()) {
        StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastMonth, today);
        // Months after the last roll's window that were never built and have left today's window already.
        RollOutStored(MonthIndex(last.Year(), last.Month()) + 1, oldest - 1);
        // Built before the window changes: building a day can feed the Star task, which may read the window.
        std::vector<DailyPuzzleMonthPtr> window = BuildWindow(today, *m_AllMonthList);
        std::vector<DailyPuzzleMonthPtr> leaving;
        // These pointers keep the leaving months alive once the window that held them is replaced.
        for (const DailyPuzzleMonthPtr& month : *m_AllMonthList)
            if (MonthIndex(month->m_Year, month->m_Month) < oldest)
                leaving.push_back(month);
        // The window changes before the months are booked; otherwise a total read in between could
        // count a month both in the window and in the stored totals.
        m_AllMonthList = std::move(window);
        for (const DailyPuzzleMonthPtr& month : leaving)
            RollOut(*month);
    } else if (m_AllMonthList->empty() || MonthIndex(m_AllMonthList->back()->m_Year, m_AllMonthList->back()->m_Month)
                   != oldest + 11) {
        // The clock went back past the window's newest month: the window follows it, and nothing is rolled.
        m_AllMonthList = BuildWindow(today, *m_AllMonthList);
    }
    return *m_AllMonthList;
}

// Searches from the newest month back. `index` is the position in the window, or -1 for a month
// outside it.
DailyPuzzleMonthPtr DailyPuzzleMonthData::GetMonthData(engine::DateTime dateTime, int& index)
{
    if (!m_AllMonthList)
        Init();
    const std::vector<DailyPuzzleMonthPtr>& window = *m_AllMonthList;
    for (int i = static_cast<int>(window.size()) - 1; i >= 0; --i) {
        const DailyPuzzleMonthPtr& month = window[static_cast<size_t>(i)];
        if (month->m_Year == dateTime.Year() && month->m_Month == dateTime.Month()) {
            index = i;
            return month;
        }
    }
    index = -1;
    // A fresh object for each call, not added to the window: two callers asking for the same
    // outside month do not share its state.
    return std::make_shared<DailyPuzzleMonthData>(dateTime.Year(), dateTime.Month());
}

bool DailyPuzzleMonthData::CheckMonthComplete(engine::DateTime dateTime)
{
    int index = 0;
    return GetMonthData(dateTime, index)->GetMonthIsPass();
}

int DailyPuzzleMonthData::GetDailyPuzzleStarNum(bool includeOut)
{
    if (!m_AllMonthList)
        Init();
    const std::vector<DailyPuzzleMonthPtr> window = *m_AllMonthList;
    int64_t stars = 0;
    for (const DailyPuzzleMonthPtr& month : window)
        stars += month->GetStarNum();
    // Window and stored total do not overlap, since a month is booked only when it leaves the
    // window. The sum stays in 64 bits until this clamp.
    return ClampToInt32(includeOut ? stars + OutStarNum() : stars);
}

int DailyPuzzleMonthData::GetPassMonthNum(bool includeOut)
{
    if (!m_AllMonthList)
        Init();
    const std::vector<DailyPuzzleMonthPtr> window = *m_AllMonthList;
    int months = 0;
    for (const DailyPuzzleMonthPtr& month : window)
        if (month->GetMonthIsPass())
            ++months;
    return includeOut ? AddClamped(months, OutPassMonthNum()) : months;
}

// Seven passed days in a row, also across a month's end: 28 to 31 March and 1 to 3 April make 4 +
// 3 = 7.
bool DailyPuzzleMonthData::CheckIsPassOneWeek()
{
    if (!m_AllMonthList)
        Init();
    // A copy: looking at the month after the window's last builds days, which may feed the Star task.
    const std::vector<DailyPuzzleMonthPtr> window = *m_AllMonthList;
    for (const DailyPuzzleMonthPtr& month : window) {
        int run = 0;
        for (const DailyPuzzleDayPtr& day : month->m_DayDataList) {
            run = day->IsPass() ? run + 1 : 0;
            if (run >= 7)
                return true;
        }
        // The month's last day is not passed, so no run can continue into the next month.
        if (run == 0)
            continue;
        const engine::DateTime lastDay(month->m_Year, month->m_Month,
            engine::DateTime::DaysInMonth(month->m_Year, month->m_Month));
        int index = 0;
        // The day after 31 December falls in January of the next year, so the year needs no
        // special case. One further month is enough, as it is longer than the days still needed.
        const DailyPuzzleMonthPtr next = GetMonthData(lastDay.AddDays(1), index);
        for (const DailyPuzzleDayPtr& day : next->m_DayDataList) {
            if (!day->IsPass())
                break;
            if (++run >= 7)
                return true;
        }
    }
    return false;
}

// Adds to the stored total and clamps, so a sum past the 32-bit range stays at its limit instead
// of wrapping round.
void DailyPuzzleMonthData::AddOutStar(int starNum)
{
    StoredPrefsUtil::SetInt(GameDefine::DailyPuzzleOutStar, AddClamped(OutStarNum(), starNum));
}

void DailyPuzzleMonthData::AddOutPassMonth()
{
    StoredPrefsUtil::SetInt(GameDefine::DailyPuzzleOutPassMonth, AddClamped(OutPassMonthNum(), 1));
}

int DailyPuzzleMonthData::OutStarNum()
{
    return StoredPrefsUtil::GetInt(GameDefine::DailyPuzzleOutStar, GameDefine::DailyPuzzleOutStarDefault);
}

int DailyPuzzleMonthData::OutPassMonthNum()
{
    return StoredPrefsUtil::GetInt(GameDefine::DailyPuzzleOutPassMonth, GameDefine::DailyPuzzleOutPassMonthDefault);
}

} // namespace game
