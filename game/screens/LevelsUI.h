#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameMode.h"
#include "game/screens/HomeTab.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class ChapterUI;

// The levels tab of the home screen ("Prefabs/LevelsUI"): three mode tabs (Relax, Combo, Hero), each with its
// chapter list, created the first time the tab is chosen. Combo opens with 30 stars in total and Hero with 60; a
// newly opened mode carries a red point until its tab is first visited.
class LevelsUI : public HomeTab {
public:
    static constexpr int ComboStars = 30;
    static constexpr int HeroStars = 60;
    // Anchored x of the highlight under each tab.
    static constexpr float TabX[3] = {-278, 0, 278};
    static constexpr engine::Color UnCheckedColor{157 / 255.0f, 82 / 255.0f, 21 / 255.0f, 1};

    engine::Ref<engine::Button> RelaxBtn;
    engine::Ref<engine::Button> ComboBtn;
    engine::Ref<engine::Button> HeroBtn;
    engine::Ref<engine::Text> RelaxText;
    engine::Ref<engine::Text> ComboText;
    engine::Ref<engine::Text> HeroText;
    engine::Ref<engine::Object> ComboLock;
    engine::Ref<engine::Object> HeroLock;
    engine::Ref<engine::Object> m_ComboRedObj;
    engine::Ref<engine::Object> m_HeroRedObj;
    // The sliding highlight (its rect transform moves).
    engine::Ref<engine::Object> m_CheckedRect;
    engine::Ref<engine::Object> UIContent;
    engine::Ref<ChapterUI> RelaxObj;
    engine::Ref<ChapterUI> ComboObj;
    engine::Ref<ChapterUI> HeroObj;
    int m_CheckedIndex = -1;

    void ShowUI(const std::optional<UIParams>& parms) override;
    // Shows the chosen mode's list; the first show takes the stored current mode.
    void ShowUI();
    void CloseUI() override;
    void OnRelaxClick();
    void OnComboClick();
    void OnHeroClick();

protected:
    void Start() override;

private:
    // The mode's list, created under UIContent when missing.
    ChapterUI* List(int index);
    engine::Ref<ChapterUI>& Slot(int index);
    // Selects a mode tab: shows its list, hides the others and slides the highlight.
    void Select(int index);
    void ColourLabels();
    void PlayCheckedAni();
    // A Combo or Hero tab: refused with a toast while locked; the first visit of a newly opened mode clears its bit
    // of "UnlockSpecialMode" and its red point.
    void OnSpecialClick(int index, const engine::Ref<engine::Object>& lock, const char* lockMessage,
                        const engine::Ref<engine::Object>& redPoint, int bit);

    engine::Tween m_CheckedTween;
};

} // namespace game
