#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Base.h"
#include "game/core/EventInfo.h"
#include "game/core/UIBase.h"
#include "game/data/Title.h"
#include "game/screens/HomeSwitchBtn.h"
#include "game/screens/HomeTab.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// The widths of the home screen's tab buttons for the current screen.
struct TabWidths {
    float show = 452;
    float unShow = 309;
};

// What the two forms of the home screen share: the header with the star title, the three tab buttons and the tab
// views, created from their templates the first time they are shown and kept as children of `m_UIParent`, and the
// two red points. `Root` is the component base of the form (a panel, or a plain component). Main thread only.
template <typename Root> class HomeScreen : public Root {
public:
    static constexpr std::array<const char*, 3> TabPaths{"Prefabs/DailyPuzzleUI", "Prefabs/LevelsUI",
                                                         "Prefabs/EventsUI"};

    engine::Ref<engine::Button> m_TitleBtn;
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Image> m_TitleSlider;
    engine::Ref<engine::Text> m_ProgressText;
    // Rect transforms are reached through their objects.
    engine::Ref<engine::Object> m_BottomRect;
    std::array<engine::Ref<HomeSwitchBtn>, 3> m_SwitchBtns;
    engine::Ref<engine::Object> m_UIParent;
    engine::Ref<engine::Object> m_DailyPointObj;
    engine::Ref<engine::Object> m_EventsPointObj;
    engine::Ref<HomeTab> m_DailyPuzzleUI;
    engine::Ref<HomeTab> m_LevelsUI;
    engine::Ref<HomeTab> m_EventsUI;

    // Switches to a tab; nothing for the current one. The tab buttons call it.
    void OnClickSwitchBtn(int showIndex);
    // Listener of "UI_SWITCH_PLAY_TAB": a boxed int from 0 to 2 switches, anything else is ignored.
    void SwitchPlayTab(const EventInfo& info);
    // Listener of "UI_UPDATE_PLAY_RED_POINT"; the payload is not read.
    void UpdateTabRedPoint(const EventInfo& info);
    // Stores whether the back button may act; handed to the daily tab when it is made.
    void ControlCanClick(bool canClick) { m_CanClickBtn = canClick; }
    // The first title whose star need is above the count, else the last one; a default title for an empty list.
    static Title GetCurrentTitle(int starCount);
    // Draws the title, the progress fill and the "{0}/{1}" text.
    void ShowTitle();
    // Creates the tab view when needed, then shows or closes it; a tab without a template stays empty (logged).
    void SetUIActive(int index, bool active, const std::optional<UIParams>& parms);
    // The tab widths of the current screen; with `log` the width log lines are written.
    static TabWidths GetTabWidths(bool log);
    // The tab view of an index, or nothing before it was made.
    HomeTab* TabView(int index) const;

    int ShowIndex() const { return m_ShowIndex; }
    bool CanClickBtn() const { return m_CanClickBtn; }

protected:
    // Wires the title button and the two listeners, then draws the header.
    void StartHome();
    // Removes the listeners while the event bus exists.
    void StopHome();
    // Initialises the three tab buttons with the current tab selected.
    void InitSwitchBtns(TabWidths widths);
    void OnClickTitleBtn();

    int m_ShowIndex = HomeTab::Levels;
    bool m_CanClickBtn = true;

private:
    engine::Ref<HomeTab>& TabRef(int index);
};

// The home screen, opened over the game scene at "Prefabs/PlayPanel" with [tab] or [0, day, isOldPass,
// oldStarNum] (everything after the tab goes to the daily tab). Its back button leaves for the level; its settings
// button opens the home settings. Closed through the panel manager.
class PlayPanel : public HomeScreen<UIBase> {
public:
    engine::Ref<engine::Button> m_BackBtn;
    engine::Ref<engine::Button> m_SettingBtn;

    void OnClickBackBtn();
    void OnClickSettingBtn();

protected:
    void OnShow(const UIParams& Parm) override;
    void Start() override;
    void OnDestroy() override;
};

extern template class HomeScreen<UIBase>;
extern template class HomeScreen<Base>;

} // namespace game
