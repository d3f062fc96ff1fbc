/*
 * Fills one quest row from its record and handles its two buttons. Init stores the quest type,
 * reads the record and sets the bar, text, card picture and state objects. The click handlers rely
 * on that stored type, so Init has to run before a click can act on the right quest. A granted
 * reward runs Init again before the red-point events go out.
 */
#include "game/screens/TaskItem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/board/GameController.h"
#include "game/core/EventManager.h"
#include "game/core/EnumNames.h"
#include "game/core/EventName.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/HomeTab.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>

namespace game {

bool TaskItem::Init(TaskType type)
{
    taskType = type;
    const std::optional<MahTask> task =
        DataManager::Instance ? DataManager::Instance->GetTask(type) : std::optional<MahTask>();
    if (!task) {
        engine::Log::Warning("quest row: no record of the {} quest, the row is hidden", EnumName(type));
        GetObject()->SetActive(false);
        return false;
    }
    // A limit of 0 or less shows a full bar and avoids the division. Progress 3 of 5 fills 0.6,
    // while 7 of 5 is held at 1.0; the text below is not capped and reads "7/5".
    if (ProgressSlider)
        ProgressSlider->SetFillAmount(
            task->limit > 0 ? std::min(static_cast<float>(task->progress) / task->limit, 1.0f) : 1.0f);
    if (ProgressText)
        ProgressText->SetText(fmt::format("{}/{}", task->progress, task->limit));
    if (RewardBtn)
        RewardBtn->GetObject()->SetActive(false);
    if (CardBg && CardIcon && DataManager::Instance) {
        CardBg->SetSprite(DataManager::Instance->CardBg());
        CardIcon->SetSprite(DataManager::Instance->CardIcon(task->tileValue));
        CardIcon->SetNativeSize();
    }
    // A limit of 0 counts as complete from the start, in step with the full bar.
    const bool complete = task->progress >= task->limit;
    if (PlayBtn)
        PlayBtn->GetObject()->SetActive(!complete);
    if (CompleteObj)
        CompleteObj->SetActive(complete);
    if (complete && Background && CompleteBgSprite)
        Background->SetSprite(CompleteBgSprite);
    return complete;
}

void TaskItem::Start()
{
    // The wiring adds the click sound to Play only; the reward button is wired without one.
    ScreenParts::WireWithClick(PlayBtn, this, &TaskItem::OnPlayClick);
    ScreenParts::Wire(RewardBtn, this, &TaskItem::OnRewardClick);
}

void TaskItem::OnPlayClick()
{
    // Returns before the close below, so this quest leaves PlayPanel open and only asks for the
    // Daily tab.
    if (taskType == TaskType::DailyPuzzle) {
        EventManager::Instance().TriggerEvent(EventName::UI_SWITCH_PLAY_TAB, HomeTab::Daily);
        return;
    }
    if (UIManager::CheckInstance())
        UIManager::Instance()->CloseUI(UIPath::PlayPanel);
    GameController* controller = GameController::Instance.Get();
    if (!controller)
        return;
    // A daily level serves none of the remaining quests, so a level is loaded in each case, in
    // Relax unless the quest is Combo or HeroLevel.
    if (controller->IsDailyLevel()) {
        if (taskType == TaskType::Combo)
            controller->Load(GameMode::Combo, -100);
        else if (taskType == TaskType::HeroLevel)
            controller->Load(GameMode::Hero, -100);
        else
            controller->Load(GameMode::Relax, -100);
        return;
    }
    const GameMode mode = PlayerDataModule::Instance().CurrentGameMode();
    // Off a daily level, loading happens only when a Combo or HeroLevel quest meets another mode.
    // A Combo quest in Combo mode, or a quest tied to neither mode, stays on the present level and
    // just calls StartTimer.
    if (taskType == TaskType::Combo && mode != GameMode::Combo)
        controller->Load(GameMode::Combo, -100);
    else if (taskType == TaskType::HeroLevel && mode != GameMode::Hero)
        controller->Load(GameMode::Hero, -100);
    else
        controller->StartTimer(false);
}

void TaskItem::OnRewardClick()
{
    // Only a complete quest is offered; RewardTask refuses the rest and books nothing.
    if (!DataManager::Instance || !DataManager::Instance->RewardTask(taskType))
        return;
    // Repaints the row from the record as it stands after RewardTask; the returned completeness is
    // not needed here.
    Init(taskType);
    EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_EVENTS_RED_POINT);
    EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
}

} // namespace game
