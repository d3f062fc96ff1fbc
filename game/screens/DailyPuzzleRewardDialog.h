#pragma once

#include "engine/core/Ref.h"
#include "game/core/UIBase.h"
#include "game/data/DailyPuzzleMonthData.h"

namespace engine {
class Button;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// The month reward of the daily calendar ("Prefabs/DailyPuzzleRewardDialog"): one row per prop of the reward. The
// reward is claimed by ClaimMonthReward before the dialog opens; the dialog only shows what was granted, and its
// two buttons just close it.
class DailyPuzzleRewardDialog : public UIBase {
public:
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::Button> m_GetRewardBtn;
    // The rows' parent object (its rect transform is scaled).
    engine::Ref<engine::Object> m_PropParent;
    engine::Ref<engine::Object> m_BombObj;
    engine::Ref<engine::Text> m_BombText;
    engine::Ref<engine::Object> m_HintObj;
    engine::Ref<engine::Text> m_HintText;
    engine::Ref<engine::Object> m_ShuffleObj;
    engine::Ref<engine::Text> m_ShuffleText;
    engine::Ref<engine::Object> m_HighlightObj;
    engine::Ref<engine::Text> m_HighlightText;

    // The one step of a month's reward: marks the month rewarded and grants its props together, so neither happens
    // without the other. False, doing nothing, when the month was already rewarded.
    static bool ClaimMonthReward(DailyPuzzleMonthData& month);
    // Claims the month's reward and, when that granted it, opens the dialog that shows it.
    static void ClaimAndShow(DailyPuzzleMonthData& month);
    // Scale of the rows' parent for `count` rewards: smaller from three rewards on.
    static float RowScale(int count);

protected:
    void Start() override;
    void OnShow(const UIParams& Parm) override;

private:
    void OnClickClose();
};

} // namespace game
