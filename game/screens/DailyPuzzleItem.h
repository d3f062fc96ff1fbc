#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/data/DailyPuzzleMonthData.h"

#include <array>
#include <functional>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

// One day cell of the daily tab's calendar grid: the day of month, the day's stars once passed, the progress ring of
// a saved board, and the selection mark. A tap selects the day through the tab's check action.
class DailyPuzzleItem : public engine::Component {
public:
    static constexpr engine::Color UnlockedColor{255 / 255.0f, 203 / 255.0f, 21 / 255.0f, 1};
    static constexpr engine::Color LockedColor{88 / 255.0f, 50 / 255.0f, 35 / 255.0f, 1};
    static constexpr engine::Color TextUnlockedColor{212 / 255.0f, 161 / 255.0f, 127 / 255.0f, 1};
    static constexpr engine::Color TextUnPassColor{255 / 255.0f, 226 / 255.0f, 202 / 255.0f, 1};

    engine::Ref<engine::Button> m_Btn;
    engine::Ref<engine::Text> m_DayText;
    std::array<engine::Ref<engine::Image>, 3> m_StarList;
    engine::Ref<engine::Object> m_ProgressObj;
    engine::Ref<engine::Image> m_ProgressImage;
    engine::Ref<engine::Object> m_CheckedObj;
    engine::Ref<engine::Object> m_PassObj;
    std::function<void(const DailyPuzzleDayPtr&)> m_CheckAction;
    DailyPuzzleDayPtr m_Data;

    void Init(std::function<void(const DailyPuzzleDayPtr&)> checkAction);
    // A null day hides the cell; a day that cannot be played yet is disabled.
    void Show(DailyPuzzleDayPtr day, bool canPlay, bool isChecked);
    void SetCheckedState(bool isChecked);
    // The look from before a win: the earlier pass mark and stars.
    void CompleteAniStart(bool isOldPass, int oldStarNum, bool isChecked);
    // The look after the win, its stars popping in.
    void CompleteAniEnd(bool isChecked);
    void PlayStarAni();

protected:
    void Start() override;

private:
    void OnClick();
    void ColourStars(int lit);

    engine::Sequence m_StarSequence;
};

} // namespace game
