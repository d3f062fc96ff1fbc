/*
 * Runs the home screen for two base classes from one template: a header with the title progress,
 * three tabs and their red points. A single current index decides which tab is open; a tab's view
 * is made the first time it is shown and kept for later. Tab buttons and the switch event both go
 * through OnClickSwitchBtn, which closes the old tab before it opens the new one. PlayPanel adds
 * the show parameters and the Back and Settings buttons, and pairs StartHome with StopHome.
 */
#include "game/screens/PlayPanel.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/board/GameController.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr float kSelectedWidth = 452;
constexpr float kUnselectedWidth = 309;
constexpr float kReferenceRatio = 0.5625f;

} // namespace

// Fits one selected and two unselected tabs into the width minus a margin of 10. At 9:16 the fixed
// widths do it: 452 + 2 * 309 = 1070 = 1080 - 10. Wider screens keep the same proportions: 768 x
// 1024 gives ratio 0.75, a width of 1440, unShow of about 413 and show of about 604. A height of 0
// gives ratio 0 and thus the fixed widths.
template <typename Root> TabWidths HomeScreen<Root>::GetTabWidths(bool log)
{
    TabWidths widths{kSelectedWidth, kUnselectedWidth};
    const int height = engine::Screen::Height();
    const float ratio = height > 0 ? static_cast<float>(engine::Screen::Width()) / static_cast<float>(height) : 0;
    if (ratio > kReferenceRatio) {
        widths.unShow = (ratio * 1920 - 10) / 3.4627833f;
        widths.show = widths.unShow * 1.4627832f;
        if (log)
            engine::Log::Info("ratio pad");
    }
    if (log)
        engine::Log::Info("showWidth = {}, unShowWidth = {}", widths.show, widths.unShow);
    return widths;
}

// Returns the next title to reach, not the last one earned: a count equal to a title's star
// already passes it. With 10, 30 and 60 in the list, 30 stars give the 60 title, and 60 or more
// give the last. The first match wins, so the list must run from fewest stars to most.
template <typename Root> Title HomeScreen<Root>::GetCurrentTitle(int starCount)
{
    if (!DataManager::Instance || DataManager::Instance->GetTitleList().empty()) {
        engine::Log::Warning("home header: no title list, no title shown");
        return Title{};
    }
    const std::vector<Title>& titles = DataManager::Instance->GetTitleList();
    for (const Title& title : titles)
        if (title.star > starCount)
            return title;
    return titles.back();
}

template <typename Root> void HomeScreen<Root>::ShowTitle()
{
    const int count = DataManager::GetAllStarCount();
    const Title title = GetCurrentTitle(count);
    if (m_TitleText)
        m_TitleText->SetText(title.title);
    // A title whose star is 0 would divide by zero; it gets a full bar and the count shown against
    // itself.
    const bool hasNeed = title.star > 0;
    if (m_TitleSlider)
        m_TitleSlider->SetFillAmount(hasNeed ? static_cast<float>(count) / static_cast<float>(title.star) : 1.0f);
    if (m_ProgressText)
        m_ProgressText->SetText(fmt::format("{0}/{1}", count, hasNeed ? title.star : count));
}

// Any index other than Daily or Levels lands on the events slot, so callers must check the range
// first.
template <typename Root> engine::Ref<HomeTab>& HomeScreen<Root>::TabRef(int index)
{
    return index == HomeTab::Daily ? m_DailyPuzzleUI : index == HomeTab::Levels ? m_LevelsUI : m_EventsUI;
}

template <typename Root> HomeTab* HomeScreen<Root>::TabView(int index) const
{
    if (index < 0 || index > 2)
        return nullptr;
    return const_cast<HomeScreen*>(this)->TabRef(index).Get();
}

// A failed creation leaves the slot empty, so the next show tries again; closing a tab that was
// never made does nothing.
template <typename Root>
void HomeScreen<Root>::SetUIActive(int index, bool active, const std::optional<UIParams>& parms)
{
    if (index < 0 || index > 2)
        return;
    engine::Ref<HomeTab>& view = TabRef(index);
    if (!view && active) {
        const char* path = TabPaths[static_cast<size_t>(index)];
        if (!engine::Resources::HasTemplate(path)) {
            engine::Log::Warning("home tab {}: template '{}' is not registered, the tab stays empty", index, path);
        } else if (engine::Object* object = engine::Resources::Instantiate(
                       path, m_UIParent ? m_UIParent.Get() : this->GetObject())) {
            view = object->template GetComponent<HomeTab>();
            if (!view) {
                engine::Log::Warning("home tab {}: template '{}' has no tab view, the tab stays empty", index, path);
                // Without this each retry would leave another useless copy under the parent.
                engine::Object::Destroy(object);
            } else if (index == HomeTab::Daily) {
                view->Init(Delegate<void(bool)>(this, &HomeScreen::ControlCanClick));
            }
        } else {
            engine::Log::Warning("home tab {}: template '{}' made nothing, the tab stays empty", index, path);
        }
    }
    // The date is stored before the event goes out, because UpdateTabRedPoint answers it by asking
    // IsDailyPuzzleReady again.
    if (index == HomeTab::Daily && active && DataManager::IsDailyPuzzleReady()) {
        StoredPrefsUtil::SetDateTime(GameDefine::DailyPuzzleLastClickDate, engine::Clock::Today());
        EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
    }
    if (!view)
        return;
    if (active)
        view->ShowUI(index == HomeTab::Daily ? parms : std::nullopt);
    else
        view->CloseUI();
}

template <typename Root> void HomeScreen<Root>::OnClickSwitchBtn(int showIndex)
{
    if (showIndex == m_ShowIndex || showIndex < 0 || showIndex > 2)
        return;
    if (HomeSwitchBtn* current = m_SwitchBtns[static_cast<size_t>(m_ShowIndex)].Get())
        current->SetIsShow(false);
    SetUIActive(m_ShowIndex, false, std::nullopt);
    // The lines above need the old index and the ones below the new one; the events point also
    // depends on it, so UpdateTabRedPoint comes last.
    m_ShowIndex = showIndex;
    if (HomeSwitchBtn* next = m_SwitchBtns[static_cast<size_t>(m_ShowIndex)].Get())
        next->SetIsShow(true);
    SetUIActive(m_ShowIndex, true, std::nullopt);
    UpdateTabRedPoint({});
}

template <typename Root> void HomeScreen<Root>::SwitchPlayTab(const EventInfo& info)
{
    const int* tab = info.ValueAs<int>();
    if (!tab || *tab < 0 || *tab > 2)
        return;
    OnClickSwitchBtn(*tab);
}

template <typename Root> void HomeScreen<Root>::UpdateTabRedPoint(const EventInfo&)
{
    if (m_DailyPointObj)
        m_DailyPointObj->SetActive(DataManager::IsDailyPuzzleReady());
    if (m_EventsPointObj) {
        DataManager* data = DataManager::Instance.Get();
        const bool ready = data && (data->IsTaskReady() || data->IsFeatReady());
        m_EventsPointObj->SetActive(ready && m_ShowIndex != HomeTab::Events);
    }
}

template <typename Root> void HomeScreen<Root>::InitSwitchBtns(TabWidths widths)
{
    for (int i = 0; i < 3; ++i)
        if (HomeSwitchBtn* button = m_SwitchBtns[static_cast<size_t>(i)].Get())
            button->Init(i, widths.show, widths.unShow, i == m_ShowIndex,
                         Delegate<void(int)>(this, &HomeScreen::OnClickSwitchBtn));
}

template <typename Root> void HomeScreen<Root>::OnClickTitleBtn()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->ShowUI(UIPath::TitleDialog, true, UIParams{});
}

template <typename Root> void HomeScreen<Root>::StartHome()
{
    ScreenParts::Wire(m_TitleBtn, this, &HomeScreen::OnClickTitleBtn);
    EventManager& bus = EventManager::Instance();
    bus.RegisterEvent(EventName::UI_UPDATE_PLAY_RED_POINT, EventCallback(this, &HomeScreen::UpdateTabRedPoint));
    bus.RegisterEvent(EventName::UI_SWITCH_PLAY_TAB, EventCallback(this, &HomeScreen::SwitchPlayTab));
    ShowTitle();
}

template <typename Root> void HomeScreen<Root>::StopHome()
{
    if (!EventManager::CheckInstance())
        return;
    EventManager& bus = EventManager::Instance();
    bus.RemoveEvent(EventName::UI_UPDATE_PLAY_RED_POINT, EventCallback(this, &HomeScreen::UpdateTabRedPoint));
    bus.RemoveEvent(EventName::UI_SWITCH_PLAY_TAB, EventCallback(this, &HomeScreen::SwitchPlayTab));
}

// The member bodies live in this file, so each base the template is used with needs its
// instantiation here, or the users fail to link.
template class HomeScreen<UIBase>;
template class HomeScreen<Base>;

// The home screen panel.

void PlayPanel::OnShow(const UIParams& Parm)
{
    if (GameController::Instance)
        GameController::Instance->ShowBottom(false);
    // The pointer form of any_cast gives null for a value that is not an int instead of throwing.
    const int* tab = Parm.empty() ? nullptr : std::any_cast<int>(&Parm[0]);
    if (!tab || *tab < 0 || *tab > 2) {
        engine::Log::Warning("home screen: the first parameter is not a tab from 0 to 2, the levels tab is shown");
        m_ShowIndex = HomeTab::Levels;
    } else {
        m_ShowIndex = *tab;
    }
    // Parameters after the tab are passed on, and SetUIActive hands them to the daily tab only; a
    // lone tab index leaves this unset rather than an empty list.
    std::optional<UIParams> rest;
    if (Parm.size() > 1)
        rest = UIParams(Parm.begin() + 1, Parm.end());
    SetUIActive(m_ShowIndex, true, rest);

    const TabWidths widths = GetTabWidths(true);
    const float inset = engine::SafeArea::GetBottomHeight();
    // An inset of 60 puts the bar at y -20; insets up to 5 leave it where it is.
    if (inset > 5 && m_BottomRect)
        engine::RectTransform::Of(m_BottomRect.Get())->SetAnchoredPosition({0, -inset / 3});
    InitSwitchBtns(widths);
    UpdateTabRedPoint({});
}

void PlayPanel::Start()
{
    ScreenParts::Wire(m_BackBtn, this, &PlayPanel::OnClickBackBtn);
    ScreenParts::Wire(m_SettingBtn, this, &PlayPanel::OnClickSettingBtn);
    StartHome();
}

void PlayPanel::OnDestroy()
{
    StopHome();
    UIBase::OnDestroy();
}

void PlayPanel::OnClickBackBtn()
{
    ScreenParts::PlayClick();
    if (!m_CanClickBtn)
        return;
    UIManager::Instance()->CloseUI(this);
    GameController* controller = GameController::Instance.Get();
    if (!controller)
        return;
    const GameMode mode = PlayerDataModule::Instance().CurrentGameMode();
    if (controller->IsDailyComplete())
        controller->Load(mode, -100);
    else
        controller->StartTimer(false);
}

void PlayPanel::OnClickSettingBtn()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->ShowUI(UIPath::PolicyPanel, true, UIParams{});
}

} // namespace game
