/*
 * Turns one event record into a visible row and handles the taps on it. InitData resets the row,
 * picks a layout by event type and connects the one button that layout uses. CompleteTask then
 * adds the row's animation to a sequence shared with the other rows. Each tap handler acts once,
 * guarded by m_Acted, and the claim handlers report back through the callback, which lets the list
 * remove the row.
 */
#include "game/screens/CompleteEventItem.h"

#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/board/GameController.h"
#include "game/core/EnumNames.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenParts.h"
#include "sdk/core/AnalyticsManager.h"

#include <fmt/format.h>


#include <algorithm>

namespace game {

namespace {

void SetScale(engine::Component* component, float scale)
{
    // Callers pass images that may be unset; those are skipped.
    if (component)
        component->GetTransform()->SetLocalScale({scale, scale, 1});
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void SendEvent(const std::string& name, const std::string& param)
{
    // The hook is optional: with none installed the event is dropped.
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(name, param);
}

void OpenPanel(const char* path, UIParams params)
{
    // A panel that fails to open is only logged, and the calling claim carries on.
    if (UIBase* panel = UIManager::Instance()->ShowUI(path, true, params); !panel)
        engine::Log::Error(fmt::format("CompleteEventItem: {} did not open", path));
}

// Quests that lead to their mode unless the player is in it already.
bool LeadsToPlay(TaskType type)
{
    const GameMode mode = PlayerDataModule::Instance().CurrentGameMode();
    switch (type) {
    case TaskType::DailyPuzzle:
        return true;
    case TaskType::Relax:
        return mode != GameMode::Relax;
    case TaskType::HeroLevel:
        return mode != GameMode::Hero;
    case TaskType::Combo:
        return mode != GameMode::Combo;
    // The remaining quests never get a play button, whatever the mode.
    default:
        return false;
    }
}

} // namespace

std::string CompleteEventItem::ProgressOf(int progress, int limit)
{
    return fmt::format("{}/{}", progress, limit);
}

float CompleteEventItem::FillOf(int progress, int limit)
{
    if (limit <= 0)
        return 1;
    // 3 of 5 fills 0.6 of the bar. 7 of 5 is held at 1, although ProgressOf still prints "7/5".
    return std::clamp(static_cast<float>(progress) / static_cast<float>(limit), 0.0f, 1.0f);
}

void CompleteEventItem::InitData(const MahEvent& event, ClickCallback callback)
{
    mahEvent = event;
    m_Callback = std::move(callback);
    // The reset lets a row that is initialised again accept a tap, and the old listeners must go
    // before new ones are added below.
    m_Acted = false;
    ClearButtons();

    if (Complete) {
        Complete->GetObject()->SetActive(true);
        // The tick is active but scaled to nothing, so CompleteTask only has to grow it to 1.
        SetScale(Complete.Get(), 0);
    }
    ScreenParts::SetActive(IconLimitImage, false);
    if (IconImage) {
        IconImage->SetSprite(mahEvent.icon);
        IconImage->SetNativeSize();
        // A default scale; the feat, task and reward cases below replace it with their own.
        SetScale(IconImage.Get(), 0.4f);
    }
    ScreenParts::SetActive(PlayBtn, false);

    // Sets the text and the bar together, so they agree from the start. It is called with the
    // starting progress, and CompleteTask later moves both to the end.
    const auto showProgress = [this](int progress) {
        SetText(ProgressText, ProgressOf(progress, mahEvent.limit));
        if (ProgressImage)
            ProgressImage->SetFillAmount(FillOf(progress, mahEvent.limit));
    };

    // The feat, task and reward cases set every group they share, both on and off, because the row
    // may come with any of them active. The play button is already off, and one branch turns it
    // back on.
    switch (mahEvent.type) {
    case MahEventType::Feat: {
        ScreenParts::SetActive(ProgressObj, false);
        ScreenParts::SetActive(CollectTaskObj, false);
        ScreenParts::SetActive(DescText, true);
        ScreenParts::SetActive(ClaimBtn, true);
        SetText(DescText, mahEvent.desc);
        if (ClaimBtn)
            m_ClaimListener = ClaimBtn->OnClick().AddListener([this] { OnClaimFeatClick(); });
        SetScale(IconImage.Get(), EnumName(mahEvent.featType).starts_with("Theme") ? 0.4f : 0.24f);
        const bool tiered = mahEvent.featType == FeatType::RelaxLevel || mahEvent.featType == FeatType::ComboLevel
                            || mahEvent.featType == FeatType::HeroLevel;
        if (tiered && IconLimitImage && !mahEvent.featLimitIconList.empty()) {
            const int last = static_cast<int>(mahEvent.featLimitIconList.size()) - 1;
            // Shows the icon one past the rewarded index: -1 picks the first icon, and with five
            // icons an index of 7 is held at 4. The empty check above keeps the upper bound from
            // falling below zero.
            const int index = std::clamp(mahEvent.featRewardIndex + 1, 0, last);
            ScreenParts::SetActive(IconLimitImage, true);
            IconLimitImage->SetSprite(mahEvent.featLimitIconList[static_cast<size_t>(index)]);
            IconLimitImage->SetNativeSize();
        }
        break;
    }
    case MahEventType::Task:
        SetScale(IconImage.Get(), 0.6f);
        // Tile quests show the card of their tile beside the bar instead of a text.
        if (mahEvent.taskType == TaskType::MatchTileA || mahEvent.taskType == TaskType::MatchTileB) {
            ScreenParts::SetActive(ProgressObj, true);
            ScreenParts::SetActive(CollectTaskObj, true);
            ScreenParts::SetActive(DescText, false);
            ScreenParts::SetActive(ClaimBtn, false);
            const DataManager* data = DataManager::Instance.Get();
            if (TaskCardBgImage) {
                TaskCardBgImage->SetSprite(data ? data->CardBg() : nullptr);
                TaskCardBgImage->SetNativeSize();
            }
            if (TaskCardIconImage) {
                TaskCardIconImage->SetSprite(data ? data->CardIcon(mahEvent.taskValue) : nullptr);
                TaskCardIconImage->SetNativeSize();
            }
            showProgress(mahEvent.startProgress);
        } else if (LeadsToPlay(mahEvent.taskType)) {
            // The play button replaces the bar here, as for a Relax quest while the player is in
            // Hero mode, so no progress is written.
            ScreenParts::SetActive(ProgressObj, false);
            ScreenParts::SetActive(CollectTaskObj, false);
            ScreenParts::SetActive(DescText, true);
            SetText(DescText, mahEvent.desc);
            ScreenParts::SetActive(ClaimBtn, false);
            ScreenParts::SetActive(PlayBtn, true);
            if (PlayBtn)
                m_PlayListener = PlayBtn->OnClick().AddListener([this] { OnPlayClick(); });
        } else {
            ScreenParts::SetActive(DescText, true);
            SetText(DescText, mahEvent.desc);
            ScreenParts::SetActive(ProgressObj, true);
            ScreenParts::SetActive(ClaimBtn, false);
            ScreenParts::SetActive(CollectTaskObj, false);
            showProgress(mahEvent.startProgress);
        }
        break;
    case MahEventType::Reward:
        SetScale(IconImage.Get(), 0.35f);
        ScreenParts::SetActive(ProgressObj, false);
        ScreenParts::SetActive(CollectTaskObj, false);
        ScreenParts::SetActive(DescText, true);
        SetText(DescText, mahEvent.desc);
        ScreenParts::SetActive(ClaimBtn, true);
        if (ClaimBtn)
            m_ClaimListener = ClaimBtn->OnClick().AddListener([this] { OnClaimRewardClick(); });
        break;
    case MahEventType::Prompt:
        break;
    }
}

void CompleteEventItem::CompleteTask(engine::Sequence& sequence, float insertTime)
{
    if (ProgressImage) {
        engine::Image* bar = ProgressImage.Get();
        const int end = mahEvent.endProgress;
        const int limit = mahEvent.limit;
        // The text is held by Ref and the numbers are copied, so the completion callback needs
        // nothing from this item, which may be gone by then.
        engine::Ref<engine::Text> text = ProgressText;
        sequence.Insert(insertTime, engine::DOFillAmount(bar, FillOf(end, limit), 0.3f).OnComplete([text, end, limit] {
            SetText(text, ProgressOf(end, limit));
        }));
    }
    // An unfinished quest stops here, with its number still showing.
    if (!isComplete)
        return;
    // The steps follow one another. With insertTime 0.6 the bar fills from 0.6 to 0.9, the number
    // shrinks until 1.1 and the tick grows until 1.3. The next row's bar starts at 0.9, so it
    // overlaps this row's tick.
    if (ProgressText)
        sequence.Insert(insertTime + 0.3f, engine::DOScale(ProgressText->GetTransform(), 0.0f, 0.2f));
    if (Complete)
        sequence.Insert(insertTime + 0.5f, engine::DOScale(Complete->GetTransform(), 1.0f, 0.2f));
}

void CompleteEventItem::ClearAnim()
{
    if (ProgressImage)
        engine::Tweens::Kill(ProgressImage.Get());
}

void CompleteEventItem::OnDestroy()
{
    ClearAnim();
    ClearButtons();
}

void CompleteEventItem::ClearButtons()
{
    // An id of -1 means no listener is connected. Both ids return to it below, so calling this
    // twice is harmless.
    if (PlayBtn && m_PlayListener >= 0)
        PlayBtn->OnClick().RemoveListener(m_PlayListener);
    if (ClaimBtn && m_ClaimListener >= 0)
        ClaimBtn->OnClick().RemoveListener(m_ClaimListener);
    m_PlayListener = -1;
    m_ClaimListener = -1;
}

void CompleteEventItem::OnPlayClick()
{
    if (m_Acted)
        return;
    // Set before any work, so a second tap is refused even when the first one fails.
    m_Acted = true;
    GameController* controller = GameController::Instance.Get();
    const TaskType type = mahEvent.taskType;
    if (!controller) {
        engine::Log::Error("CompleteEventItem: no level controller to play the quest");
    } else if (type == TaskType::Relax || type == TaskType::Combo || type == TaskType::HeroLevel) {
        const GameMode mode = type == TaskType::Relax ? GameMode::Relax
                              : type == TaskType::Combo ? GameMode::Combo
                                                        : GameMode::Hero;
        controller->Load(mode, -100);
    } else {
        const engine::DateTime now = engine::Clock::Now();
        int index = -1;
        const DailyPuzzleMonthPtr month = DailyPuzzleMonthData::GetMonthData(now, index);
        // A missing month and a month without an unpassed day both end as a null day, which is
        // logged below instead of played.
        const DailyPuzzleDayPtr day = month ? month->GetUnPassDayData(now.Day(), now) : nullptr;
        if (day)
            controller->TryPlayDailyLevel(day);
        else
            engine::Log::Error("CompleteEventItem: no daily puzzle day to play");
    }
    // Sent even when nothing could be started.
    SendEvent("CompletePlayClick", std::string(EnumName(type)));
}

void CompleteEventItem::OnClaimFeatClick()
{
    if (m_Acted)
        return;
    m_Acted = true;
    // The callback removes this row and destroys its object, so the handler works from a copy of
    // the record from here on.
    const MahEvent event = mahEvent;
    SendEvent("CompleteFeatClick", std::string(EnumName(event.featType)));
    if (m_Callback)
        m_Callback(event);
    OpenPanel(UIPath::FeatDisplayPanel, UIParams{event.featType});
}

void CompleteEventItem::OnClaimRewardClick()
{
    if (m_Acted)
        return;
    m_Acted = true;
    const MahEvent event = mahEvent;
    // Saving the flag ends the quests for the day: with it set, CompleteEvent adds neither quest
    // rows nor another reward row.
    StoredPrefsUtil::SetBool(GameDefine::TaskTodayIsReward, true);
    OpenPanel(UIPath::QuestRewardDialog, UIParams{RewardInfo::GetDailyQuestReward()});
    Lumafen::AnalyticsManager::SendEvent("CompleteRewardClick");
    // The callback comes last because it destroys the row; here the dialog opens before that,
    // while a feat claim removes its row first.
    if (m_Callback)
        m_Callback(event);
}

} // namespace game
