/*
 * Holds one daily puzzle day in memory and mirrors it to four stored keys, which the constructor
 * derives from the date and reads back. Saving goes through SaveHistory, which stores the board
 * or, once no tile is left, marks the day passed and has ClearLevelData book the stars. New stars
 * are written to their key before the gain goes to the Star task, so code run by the task already
 * reads the new value.
 */
#include "game/data/DailyPuzzleDayData.h"

#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// Without a DataManager instance the task misses the gain; the day's own stars are stored all the
// same.
void FeedStarTask(int gain)
{
    if (DataManager* data = DataManager::Instance.Get())
        data->UpdateTask(TaskType::Star, gain);
}

} // namespace

std::string DailyPuzzleDayData::KeyDate(const engine::DateTime& date)
{
    return fmt::format("{:04}_{:02}_{:02}", date.Year(), date.Month(), date.Day());
}

DailyPuzzleDayData::DailyPuzzleDayData(engine::DateTime date) : m_Date(date.Date())
{
    const std::string day = KeyDate(m_Date);
    m_DataKey = GameDefine::Key(GameDefine::DailyPuzzleDayData, day);
    m_CountKey = GameDefine::Key(GameDefine::DailyPuzzleDayCount, day);
    m_PassKey = GameDefine::Key(GameDefine::DailyPuzzleDayPass, day);
    m_StarKey = GameDefine::Key(GameDefine::DailyPuzzleDayStar, day);

    const std::string board = StoredPrefsUtil::GetString(m_DataKey, GameDefine::DailyPuzzleDayDataDefault);
    if (!board.empty())
        m_History = LevelHistoryData::FromJsonText(board);
    m_Count = StoredPrefsUtil::GetInt(m_CountKey, GameDefine::DailyPuzzleDayCountDefault);
    m_IsPass = StoredPrefsUtil::GetBool(m_PassKey, GameDefine::DailyPuzzleDayPassDefault);
    m_StarNum = StoredPrefsUtil::GetInt(m_StarKey, GameDefine::DailyPuzzleDayStarDefault);

    // Storing the 3 is what makes the repair happen once: the next object built for this day reads
    // 3 and skips this branch.
    if (m_IsPass && m_StarNum <= 0) {
        m_StarNum = 3;
        StoredPrefsUtil::SetInt(m_StarKey, m_StarNum);
        FeedStarTask(3);
    }
    if (m_History && m_Count == 0)
        FillCount();
}

void DailyPuzzleDayData::FillCount()
{
    if (const std::optional<GameLevel> level = DataManager::GetDailyLevel(m_Date.DayOfYear())) {
        m_Count = static_cast<int>(level->cardList.size());
        StoredPrefsUtil::SetInt(m_CountKey, m_Count);
    }
}

// With 30 tiles left of 120 the result is 0.25, so it falls as the board is cleared.
float DailyPuzzleDayData::GetProgress()
{
    if (!m_History)
        return 0;
    if (m_Count == 0)
        FillCount();
    // Reached with 0 when the level cannot be read, or with a negative stored count; neither may
    // become the divisor.
    if (m_Count <= 0)
        return 0;
    const size_t left = m_History->valueList ? m_History->valueList->size() : 0;
    return static_cast<float>(left) / static_cast<float>(m_Count);
}

bool DailyPuzzleDayData::CheckNeedVideo(engine::DateTime nowDate) const
{
    return !m_IsPass && m_Date != nowDate.Date() && !m_History;
}

// Only the board is dropped from the object; count, pass flag and stars keep their values in
// memory while their keys go.
void DailyPuzzleDayData::ClearData()
{
    m_History.reset();
    StoredPrefsUtil::DeleteKey(m_DataKey);
    StoredPrefsUtil::DeleteKey(m_CountKey);
    StoredPrefsUtil::DeleteKey(m_PassKey);
    StoredPrefsUtil::DeleteKey(m_StarKey);
}

void DailyPuzzleDayData::ClearLevelData(bool saveStar)
{
    if (saveStar && m_History && m_History->gameLevel) {
        // Only the improvement is fed to the task: 1 stored star and 3 now give a gain of 2, and a
        // worse replay changes nothing.
        const int stars = m_History->gameLevel->GetStarNum(static_cast<float>(m_History->time));
        if (stars > m_StarNum) {
            // A stored count below zero is corrupt: it counts as no stars, not as a huge gain.
            const int gain = stars - std::max(m_StarNum, 0);
            m_StarNum = stars;
            StoredPrefsUtil::SetInt(m_StarKey, m_StarNum);
            FeedStarTask(gain);
        }
    }
    m_History.reset();
    StoredPrefsUtil::DeleteKey(m_DataKey);
}

void DailyPuzzleDayData::SaveHistory(LevelHistoryData history, bool isFirst)
{
    history.propIndexList.reset();
    m_History = std::move(history);
    // A board without a value list counts as having no tile left, so it passes the day too.
    const size_t faces = m_History->valueList ? m_History->valueList->size() : 0;
    if (isFirst) {
        m_Count = static_cast<int>(faces);
        StoredPrefsUtil::SetInt(m_CountKey, m_Count);
    }
    if (faces == 0) {
        if (!m_IsPass) {
            EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
            m_IsPass = true;
            StoredPrefsUtil::SetBool(m_PassKey, true);
        }
        // Runs for a day passed earlier as well, so a replay can still raise its stars. It needs
        // m_History to be set, and the return keeps the emptied history from being read below.
        ClearLevelData(true);
        return;
    }
    StoredPrefsUtil::SetString(m_DataKey, m_History->ToJsonText());
}

} // namespace game
