#pragma once

#include "engine/core/DateTime.h"
#include "game/data/LevelHistoryData.h"

#include <optional>
#include <string>

namespace game {

// One calendar day of the daily puzzle: whether it was passed, its stars, the tile count of its level and the
// unfinished board, each under a key of the day ("DailyPuzzleDayPass_2026_03_07"). Built from the stored keys by
// its month; the level controller keeps the window's object of the day it plays and saves the board through it.
class DailyPuzzleDayData {
public:
    // Reads the day. A passed day stored without stars is repaired to 3 stars (fed once to the Star task); a day
    // with a board but no tile count gets the count of the day's level.
    explicit DailyPuzzleDayData(engine::DateTime date);

    // The day, at midnight.
    const engine::DateTime& Date() const { return m_Date; }
    const std::optional<LevelHistoryData>& History() const { return m_History; }
    int Count() const { return m_Count; }
    bool IsPass() const { return m_IsPass; }
    int StarNum() const { return m_StarNum; }

    // Share of the day's tiles still on the saved board; 0 without a board.
    float GetProgress();
    // A day that is not passed, is not `nowDate` and has no saved board: it is opened only after a video.
    bool CheckNeedVideo(engine::DateTime nowDate) const;
    // Forgets the board and deletes the day's four keys.
    void ClearData();
    // With `saveStar`, books the stars of the board's ticks left when they beat the stored stars; then forgets the
    // board and deletes its key (count, pass and stars stay).
    void ClearLevelData(bool saveStar);
    // Stores the day's board without its lucky tiles. With `isFirst` its face count becomes the day's count. A
    // board with no tile left passes the day (raising "UI_UPDATE_PLAY_RED_POINT" the first time) and is cleared
    // with its stars booked.
    void SaveHistory(LevelHistoryData history, bool isFirst);

    // "yyyy_MM_dd", the date part of the day's keys.
    static std::string KeyDate(const engine::DateTime& date);

private:
    // The tile count of the day's level, stored; 0 when the level cannot be read.
    void FillCount();

    engine::DateTime m_Date;
    std::optional<LevelHistoryData> m_History;
    int m_Count = 0;
    bool m_IsPass = false;
    int m_StarNum = 0;

    std::string m_DataKey;
    std::string m_CountKey;
    std::string m_PassKey;
    std::string m_StarKey;
};

} // namespace game
