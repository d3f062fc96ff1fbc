#include "game/data/DailyPuzzleMonthData.h"

#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"

#include <algorithm>

namespace game {

DailyPuzzleMonthData::DailyPuzzleMonthData(int year, int month) : m_Year(year), m_Month(month)
{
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
    return !m_DayDataList.empty();
}

DailyPuzzleDayPtr DailyPuzzleMonthData::GetUnPassDayData(int day, engine::DateTime today) const
{
    const engine::DateTime limit = today.Date();
    const int count = static_cast<int>(m_DayDataList.size());
    for (int d = std::max(day, 1); d <= count; ++d) {
        const DailyPuzzleDayPtr& data = m_DayDataList[static_cast<size_t>(d - 1)];
        if (data->Date() > limit)
            break;
        if (!data->IsPass())
            return data;
    }
    for (int d = std::min(day - 1, count); d >= 1; --d) {
        const DailyPuzzleDayPtr& data = m_DayDataList[static_cast<size_t>(d - 1)];
        if (data->Date() <= limit && !data->IsPass())
            return data;
    }
    if (day >= 1 && day <= count)
        return m_DayDataList[static_cast<size_t>(day - 1)];
    return nullptr;
}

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
    int stars = 0;
    for (const DailyPuzzleDayPtr& day : m_DayDataList)
        stars += day->StarNum();
    return stars;
}

std::pair<int, int> DailyPuzzleMonthData::MonthAfter(int year, int month, int months)
{
    const int index = year * 12 + (month - 1) + months;
    return {index / 12, index % 12 + 1};
}

engine::DateTime DailyPuzzleMonthData::LastRollDate()
{
    const engine::DateTime today = engine::Clock::Today();
    if (StoredPrefsUtil::Exists(GameDefine::DailyPuzzleLastMonth)) {
        const std::string text = StoredPrefsUtil::GetString(GameDefine::DailyPuzzleLastMonth);
        if (const std::optional<engine::DateTime> last = engine::DateTime::Parse(text))
            return *last;
        engine::Log::Warning("DailyPuzzleLastMonth: expected a date \"MM/dd/yyyy HH:mm:ss\", found \"{}\"; "
                             "counting from today",
            text);
    }
    StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastMonth, today);
    return today;
}

void DailyPuzzleMonthData::RollOut(DailyPuzzleMonthData& month)
{
    if (month.GetMonthIsPass())
        AddOutPassMonth();
    AddOutStar(month.ClearData());
}

void DailyPuzzleMonthData::Init()
{
    const engine::DateTime today = engine::Clock::Today();
    const engine::DateTime last = LastRollDate();
    if (today > last.Date()) {
        const int months = (today.Year() - last.Year()) * 12 + today.Month() - last.Month();
        // Stored before the roll: building a leaving month can feed the Star task, whose new day counts the
        // stars through a nested Init, which must not roll the same months again.
        StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastMonth, today);
        const auto [firstYear, firstMonth] = MonthAfter(last.Year(), last.Month(), -11);
        for (int k = 0; k < months; ++k) {
            const auto [year, month] = MonthAfter(firstYear, firstMonth, k);
            DailyPuzzleMonthData leaving(year, month);
            RollOut(leaving);
        }
    }
    std::vector<DailyPuzzleMonthPtr> window;
    window.reserve(12);
    for (int k = 0; k < 12; ++k) {
        const auto [year, month] = MonthAfter(today.Year(), today.Month(), k - 11);
        window.push_back(std::make_shared<DailyPuzzleMonthData>(year, month));
    }
    m_AllMonthList = std::move(window);
}

const std::vector<DailyPuzzleMonthPtr>& DailyPuzzleMonthData::UpdateData()
{
    if (!m_AllMonthList) {
        Init();
        return *m_AllMonthList;
    }
    const engine::DateTime today = engine::Clock::Today();
    const engine::DateTime last = LastRollDate();
    if (today > last.Date()) {
        const int months = (today.Year() - last.Year()) * 12 + today.Month() - last.Month();
        StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastMonth, today);
        for (int i = 1; i <= months; ++i) {
            const auto [year, month] = MonthAfter(last.Year(), last.Month(), i);
            // Built before the window changes: building a day can feed the Star task, which may read the window.
            DailyPuzzleMonthPtr arriving = std::make_shared<DailyPuzzleMonthData>(year, month);
            std::vector<DailyPuzzleMonthPtr>& window = *m_AllMonthList;
            if (!window.empty()) {
                DailyPuzzleMonthPtr leaving = window.front();
                window.erase(window.begin());
                RollOut(*leaving);
            }
            m_AllMonthList->push_back(std::move(arriving));
        }
    }
    return *m_AllMonthList;
}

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
    int stars = 0;
    for (const DailyPuzzleMonthPtr& month : window)
        stars += month->GetStarNum();
    return includeOut ? stars + OutStarNum() : stars;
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
    return includeOut ? months + OutPassMonthNum() : months;
}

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
        if (run == 0)
            continue;
        const engine::DateTime lastDay(month->m_Year, month->m_Month,
            engine::DateTime::DaysInMonth(month->m_Year, month->m_Month));
        int index = 0;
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

void DailyPuzzleMonthData::AddOutStar(int starNum)
{
    StoredPrefsUtil::SetInt(GameDefine::DailyPuzzleOutStar, OutStarNum() + starNum);
}

void DailyPuzzleMonthData::AddOutPassMonth()
{
    StoredPrefsUtil::SetInt(GameDefine::DailyPuzzleOutPassMonth, OutPassMonthNum() + 1);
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
