#pragma once

#include "game/core/Base.h"
#include "game/core/Delegate.h"
#include "game/core/UIBase.h"

#include <optional>

namespace game {

// A tab view of the home screen: the component at the root of "Prefabs/DailyPuzzleUI", "Prefabs/LevelsUI" or
// "Prefabs/EventsUI". The home screen creates it under its tab parent the first time the tab is needed and keeps it
// until the home screen goes; showing activates the view, closing deactivates it.
class HomeTab : public Base {
public:
    // Tab indices, also the payload of "UI_SWITCH_PLAY_TAB" and the home screen's first parameter.
    static constexpr int Daily = 0;
    static constexpr int Levels = 1;
    static constexpr int Events = 2;

    // `parms` is what followed the tab index in the home screen's parameters (only the daily tab reads it).
    virtual void ShowUI(const std::optional<UIParams>& parms) = 0;
    virtual void CloseUI() = 0;
    // Given once, at creation, by the home screen: the tab tells whether the home screen's back button may act.
    virtual void Init(Delegate<void(bool)> controlCanClick) { (void)controlCanClick; }
};

} // namespace game
