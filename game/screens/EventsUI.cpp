/*
 * Keeps two sub-tabs, their labels, the highlight and the red points in step with m_CheckedIndex.
 * The first show places everything at once through Select, while later clicks go through SwitchTo,
 * which swaps the content immediately and slides the highlight. The red points are worked out from
 * the current index, so they are refreshed after it changes as well as on the event.
 */
#include "game/screens/EventsUI.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/data/DataManager.h"
#include "game/screens/ScreenParts.h"

#include <cmath>

namespace game {

void EventsUI::ShowUI(const std::optional<UIParams>& /*parms*/)
{
    // Runs on the first show; later shows keep the sub-tab the player left open.
    if (m_CheckedIndex < 0) {
        const bool feats = DataManager::Instance && DataManager::Instance->GetPlayBtnState() == PlayBtnState::Events_Feats;
        Select(feats ? 1 : 0);
        // Must follow Select, because the feats point depends on m_CheckedIndex.
        UpdateEventsRedPoint({});
    }
    GetObject()->SetActive(true);
}

void EventsUI::CloseUI()
{
    GetObject()->SetActive(false);
}

void EventsUI::Start()
{
    EventManager::Instance().RegisterEvent(EventName::UI_UPDATE_EVENTS_RED_POINT,
                                           EventCallback(this, &EventsUI::UpdateEventsRedPoint));
    m_Listening = true;
    // The click plays only when the sub-tab changes.
    ScreenParts::Wire(m_DailyItemBtn, this, &EventsUI::OnClickDailyItemBtn);
    ScreenParts::Wire(m_FeatsItemBtn, this, &EventsUI::OnClickFeatsItemBtn);
}

void EventsUI::OnDestroy()
{
    if (m_Listening && EventManager::CheckInstance())
        EventManager::Instance().RemoveEvent(EventName::UI_UPDATE_EVENTS_RED_POINT,
                                             EventCallback(this, &EventsUI::UpdateEventsRedPoint));
    m_Listening = false;
    if (m_CheckedRect)
        engine::Tweens::Kill(m_CheckedRect->GetTransform());
}

void EventsUI::ColourLabels(int index)
{
    if (m_DailyText)
        m_DailyText->SetColor(index == 0 ? engine::Color::White() : UnCheckedColor);
    if (m_FeatsText)
        m_FeatsText->SetColor(index == 1 ? engine::Color::White() : UnCheckedColor);
}

void EventsUI::Select(int index)
{
    m_CheckedIndex = index;
    ColourLabels(index);
    if (m_DailyObj)
        m_DailyObj->SetActive(index == 0);
    if (m_FeatsObj)
        m_FeatsObj->SetActive(index == 1);
    if (m_CheckedRect)
        engine::RectTransform::Of(m_CheckedRect.Get())->SetAnchoredPosition({index == 1 ? FeatsX : QuestsX, 0});
}

void EventsUI::SwitchTo(int index)
{
    // The index changes before the slide ends, so a second click on the same button during the
    // slide does nothing.
    if (index == m_CheckedIndex)
        return;
    ScreenParts::PlayClick();
    m_CheckedIndex = index;
    if (m_DailyObj)
        m_DailyObj->SetActive(index == 0);
    if (m_FeatsObj)
        m_FeatsObj->SetActive(index == 1);
    if (m_CheckedRect) {
        engine::RectTransform* highlight = engine::RectTransform::Of(m_CheckedRect.Get());
        // A slide still under way is stopped first, or two tweens would pull the highlight to
        // opposite sides.
        engine::Tweens::Kill(highlight);
        const float target = index == 1 ? FeatsX : QuestsX;
        // Constant speed rather than constant time: the full 412 units take about 0.14 s, and
        // turning back from the middle takes half that.
        const float seconds = std::abs(target - highlight->AnchoredPosition().x) / 3000.0f;
        engine::Ref<EventsUI> self = this;
        // The labels change colour when the highlight arrives, and the reference is checked then
        // because the tab may be gone by that time.
        engine::DOAnchorPosX(highlight, target, seconds).OnComplete([self, index] {
            if (self)
                self->ColourLabels(index);
        });
    } else {
        ColourLabels(index);
    }
    UpdateEventsRedPoint({});
}

void EventsUI::OnClickDailyItemBtn()
{
    SwitchTo(0);
}

void EventsUI::OnClickFeatsItemBtn()
{
    SwitchTo(1);
}

void EventsUI::UpdateEventsRedPoint(const EventInfo& /*info*/)
{
    if (m_DailyPointObj)
        m_DailyPointObj->SetActive(false);
    // The point shows while the quests are open; with the feats in view, or before the first show,
    // it stays hidden.
    if (m_FeatsPointObj)
        m_FeatsPointObj->SetActive(m_CheckedIndex == 0 && DataManager::Instance && DataManager::Instance->IsFeatReady());
}

} // namespace game
