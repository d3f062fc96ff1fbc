/*
 * Turns completion events into a queue of toasts and plays them one at a time. ShowEventsNotice
 * reduces the event's value to a ShowData and appends it to m_ShowQueue; ShowRoutine takes entries
 * off the front and hands them to Begin, which fills the widgets and starts the tween. A single
 * routine drains the queue, so the state of m_ShowCoroutine decides whether a new event has to
 * start one or can rely on the one already running.
 */
#include "game/screens/EventsNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/data/DataManager.h"
#include "game/data/MahFeat.h"
#include "game/data/MahTask.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>


namespace game {

void EventsNotice::Start()
{
    m_ShowQueue.clear();
    EventManager::Instance().RegisterEvent(
        EventName::EVENTS_NOTICE_COMPLETE, EventCallback(this, &EventsNotice::ShowEventsNotice));
    m_Listening = true;
}

void EventsNotice::OnDestroy()
{
    // The removal names the same object and method as the registration in Start; m_Listening skips
    // it when Start never ran.
    if (m_Listening && EventManager::CheckInstance())
        EventManager::Instance().RemoveEvent(
            EventName::EVENTS_NOTICE_COMPLETE, EventCallback(this, &EventsNotice::ShowEventsNotice));
    m_Listening = false;
}

void EventsNotice::ShowEventsNotice(const EventInfo& info)
{
    if (!info.HasValue()) {
        engine::Log::Error("Null");
        return;
    }
    ShowData data;
    if (const MahTask* task = info.ValueAs<MahTask>()) {
        // A Combo quest borrows the feats style and the ComboX10 icon instead of a card. With a
        // limit of 3 it reads "Combo x10 3 times".
        if (task->type == TaskType::Combo) {
            data.m_ShowType = ShowType::Feats;
            data.m_FeatsIndex = static_cast<int>(FeatType::ComboX10);
            data.m_Message = fmt::format("Combo x10 {} times", task->limit);
        } else {
            const DataManager* store = DataManager::Instance.Get();
            const bool lucky = task->type == TaskType::LuckyTile;
            data.m_ShowType = ShowType::Task;
            data.m_HasIcon = !lucky;
            // Without a store the sprites stay empty, but the notice is still queued with its
            // message.
            if (store) {
                data.m_BgSprite = lucky ? store->CardLuckyBg() : store->CardBg();
                if (!lucky)
                    data.m_IconSprite = store->CardIcon(task->tileValue);
            }
            data.m_Message = lucky ? fmt::format("Match {} Lucky Tiles", task->limit)
                                   : fmt::format("Match this tile {} times", task->limit);
        }
    } else if (const MahFeat* feat = info.ValueAs<MahFeat>()) {
        // The event gives a const feat, so the description is asked of a copy and the sender's
        // record is left alone.
        MahFeat copy = *feat;
        data.m_ShowType = ShowType::Feats;
        data.m_FeatsIndex = static_cast<int>(feat->type);
        data.m_Message = copy.CurrentDesc();
    } else {
        engine::Log::Error(info.Value.type().name());
        return;
    }
    m_ShowQueue.push_back(std::move(data));
    // A running routine picks the new entry up by itself; starting a second one would play two
    // notices over each other on the same widgets.
    if (!m_ShowCoroutine.IsRunning())
        m_ShowCoroutine = StartRoutine(ShowRoutine());
}

engine::Routine EventsNotice::ShowRoutine()
{
    ScreenParts::SetActive(m_Obj, true);
    ScreenParts::SetActive(m_EventsObj, true);
    ScreenParts::SetActive(m_EventsText, true);
    // The queue is tested again after each wait, so notices that arrive meanwhile join this run.
    // Three queued together start at 0, 5 and 10 s, and the toast is hidden at 15 s.
    while (!m_ShowQueue.empty()) {
        // Copied out, because pop_front destroys the element before Begin reads it.
        const ShowData data = m_ShowQueue.front();
        m_ShowQueue.pop_front();
        Begin(data);
        co_await engine::WaitForSeconds{NoticeInterval};
    }
    ScreenParts::SetActive(m_Obj, false);
    ScreenParts::SetActive(m_EventsObj, false);
    ScreenParts::SetActive(m_EventsText, false);
    m_ShowCoroutine.Reset();
}

void EventsNotice::Begin(const ShowData& data)
{
    // The icon object this notice shows, hidden again when its toast has gone.
    engine::Ref<engine::Object> icon;
    if (data.m_ShowType == ShowType::Feats) {
        // A feat index outside the list leaves the icon null, and the message is shown without
        // one.
        if (data.m_FeatsIndex >= 0 && static_cast<size_t>(data.m_FeatsIndex) < m_EventsUIList.size())
            icon = m_EventsUIList[static_cast<size_t>(data.m_FeatsIndex)];
        ScreenParts::SetActive(icon, true);
    } else if (m_TaskBGImage) {
        icon = m_TaskBGImage->GetObject();
        ScreenParts::SetActive(icon, true);
        m_TaskBGImage->SetSprite(data.m_BgSprite);
        if (m_TaskIconImage) {
            ScreenParts::SetActive(m_TaskIconImage, data.m_HasIcon);
            if (data.m_HasIcon) {
                m_TaskIconImage->SetSprite(data.m_IconSprite);
                m_TaskIconImage->SetNativeSize();
            }
        }
    }
    float width = 0;
    if (m_EventsText) {
        m_EventsText->SetText(data.m_Message);
        // Measured after SetText, since the plate's final width depends on the new message.
        width = m_EventsText->PreferredWidth();
    }
    if (!m_Rect || !m_CanvasGroup)
        return;
    engine::RectTransform* rect = engine::RectTransform::Of(m_Rect.Get());
    m_CanvasGroup->SetAlpha(0);
    rect->SetLocalScale({0, 0, 1});
    rect->SetSizeDelta(StartSize);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    // The steps run in turn: six tweens of 0.3 s and a 3 s hold make 4.8 s, which fits inside
    // NoticeInterval. Lengthening a step past the spare 0.2 s would let the next notice start on a
    // toast still closing. A text 300 wide opens the plate to 519 by 147.
    sequence.Append(engine::DOScale(rect, 1.0f, 0.3f))
        .Append(engine::DOSizeDelta(rect, {width + 219, StartSize.y}, 0.3f))
        .Append(engine::DOFade(m_CanvasGroup.Get(), 1, 0.3f))
        .AppendInterval(3)
        .Append(engine::DOFade(m_CanvasGroup.Get(), 0, 0.3f))
        .Append(engine::DOSizeDelta(rect, StartSize, 0.3f))
        .Append(engine::DOScale(rect, 0.0f, 0.3f))
        .AppendCallback([icon] { ScreenParts::SetActive(icon, false); });
    sequence.SetTarget(rect);
}

} // namespace game
