#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/screens/HomeTab.h"
#include "game/screens/VideoReward.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class HorizontalLayoutGroup;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class DailyPuzzleItem;

// The daily tab of the home screen ("Prefabs/DailyPuzzleUI"): one month of the twelve-month calendar as a grid of
// day cells, paging between the months, the month's progress and reward box, and the play button of the selected
// day. Opened right after a daily win with that day, it animates the win: a badge flies into the day's cell, its
// stars pop in, the month progress grows, and a month that becomes complete grants its reward. While it animates
// the home screen's back button is blocked through the callback given to Init.
class DailyPuzzleUI : public HomeTab {
public:
    // The grid must hold a 31-day month starting on a Saturday.
    static constexpr int MinCells = 37;

    engine::Ref<engine::Button> m_LeftBtn;
    engine::Ref<engine::Button> m_RightBtn;
    engine::Ref<engine::Button> m_PlayBtn;
    engine::Ref<engine::HorizontalLayoutGroup> m_PlayGroup;
    engine::Ref<engine::Object> m_PlayVideoIcon;
    engine::Ref<engine::Image> m_MonthProgress;
    engine::Ref<engine::Text> m_ProgressText;
    engine::Ref<engine::Image> m_BoxImage;
    // Closed box, opened box.
    std::vector<engine::SpritePtr> m_BoxSprites;
    engine::Ref<engine::Text> m_MonthText;
    engine::Ref<engine::Text> m_MonthYearText;
    // The grid's cells, seven to a week row.
    std::vector<engine::Ref<DailyPuzzleItem>> m_Items;
    engine::Ref<engine::Object> m_RewardObj;
    // The badge's object, whose rect transform flies.
    engine::Ref<engine::Object> m_RewardRect;
    DailyPuzzleDayPtr m_FromDayData;
    bool m_IsOldPass = false;
    int m_OldStarNum = 0;
    bool m_CanClickBtn = true;
    engine::DateTime m_NowDate;
    std::vector<DailyPuzzleMonthPtr> m_MonthDataList;
    int m_ShowIndex = 0;
    int m_StartIndex = 0;
    DailyPuzzleDayPtr m_CheckedDayData;
    std::function<void(bool)> m_CanClickAction;
    bool m_IsFirstShow = false;
    // A past day's video: while it is out, Play waits for its answer instead of asking again.
    VideoRequest m_Video;

    void Init(Delegate<void(bool)> canClickAction) override;
    // `parms`: nothing, [day], or [day, isOldPass, oldStarNum] after a daily win; other shapes count as nothing.
    void ShowUI(const std::optional<UIParams>& parms) override;
    void CloseUI() override;
    // Selects a day of the shown month.
    void ClickDayItemAction(const DailyPuzzleDayPtr& day);
    void OnLeftClick();
    void OnRightClick();
    void OnPlayClick();

    // The month shown, or nothing.
    DailyPuzzleMonthPtr ShownMonth() const;
    // The cell of a day of the shown month, or nothing.
    DailyPuzzleItem* CellOf(const engine::DateTime& date) const;

protected:
    void Start() override;

private:
    void SetCanClick(bool canClick);
    void UpdatePlayBtn();
    void UpdateDayItems(DailyPuzzleMonthData& month);
    void DODayComplete(DailyPuzzleItem* cell, std::function<void()> then);
    void DOProgress(int pass, int days);
    void ShowBox(bool opened);
    void StartDaily();
    bool IsFromDay(const DailyPuzzleDayData& day) const;

    engine::Sequence m_RewardSequence;
    engine::Tween m_ProgressTween;
};

} // namespace game
