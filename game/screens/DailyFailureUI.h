#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/GameController.h"

namespace engine {
class Button;
class CanvasGroup;
class Object;
class Text;
} // namespace engine

namespace game {

// The screen after a lost daily puzzle: retry the day, revive by a rewarded video or by a revive prop. A
// component of the game scene that the level controller holds; hidden between shows. It takes no taps while it
// fades in or out, and acts on one tap per show.
class DailyFailureUI : public engine::Component, public IDailyFailureUI {
public:
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Object> FailObj;
    engine::Ref<engine::Button> m_RetryBtn;
    engine::Ref<engine::Button> m_ReviveBtn;
    engine::Ref<engine::Text> PropNum;
    engine::Ref<engine::Button> ReviveWithProp;
    DailyPuzzleDayPtr m_DayData;

    void Show(const DailyPuzzleDayPtr& dayData) override;

    void OnClickRetryBtn();
    void OnClickReviveBtn();
    void OnRevivePropClick();

    // The level id its buttons report: the day's saved board's level, else the level on the board.
    int DayLevelId() const;

protected:
    void Start() override;

private:
    // Takes the one tap of this show; false once a button has acted.
    bool TakeClick();
    void SetTaps(bool on);
    void ReviveGame();

    bool m_Acted = true;
    bool m_Wired = false;
    int m_ShowCount = 0;
};

} // namespace game
