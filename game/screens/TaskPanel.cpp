/*
 * Counts today's quests and the complete ones while their rows are drawn, then derives the bar,
 * the count text, the box picture and the shake from those two numbers. InitTask rebuilds all of
 * it, so it serves both the first drawing and a change of day. A click on the box checks the day
 * first, then the claim, and closes the claim only after the dialog has opened. The claimed flag
 * lives in the stored prefs, with m_IsReward as the panel's copy.
 */
#include "game/screens/TaskPanel.h"

#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/EnumNames.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>

namespace game {

void TaskPanel::Start()
{
    ScreenParts::WireWithClick(m_BoxBtn, this, &TaskPanel::OnClickBoxBtn);
    InitTask();
}

void TaskPanel::OnDestroy()
{
    // The shake loops without end on the box's transform, so it has to stop with the panel.
    m_Ani.Kill();
}

bool TaskPanel::CanClaimBox() const
{
    // No quest shown (records missing) is not "every quest complete".
    return m_MaxCount > 0 && m_Progress >= m_MaxCount && !m_IsReward;
}

void TaskPanel::InitTask()
{
    // ShowRow only adds to the counters, so a second run without this reset would turn 2/6 into
    // 4/12.
    m_MaxCount = 0;
    m_Progress = 0;
    m_ListDay = engine::Clock::Today();
    m_IsReward = StoredPrefsUtil::GetBool(GameDefine::TaskTodayIsReward, GameDefine::TaskTodayIsRewardDefault);
    ShowTaskItem(TaskType::DailyPuzzle, DailyTask.Get());
    ShowTaskItem(TaskType::MatchTileA, TileATask.Get());
    ShowTaskItem(TaskType::MatchTileB, TileBTask.Get());
    ShowTaskItem(TaskType::LevelInRow, WinInRowTask.Get());
    TryShowTaskItem(TaskType::Star, StarTask.Get());
    TryShowTaskItem(TaskType::LuckyTile, LuckyTileTask.Get());
    TryShowTaskItem(TaskType::Combo, ComboTask.Get());
    TryShowTaskItem(TaskType::HeroLevel, HeroTask.Get());
    TryShowTaskItem(TaskType::Relax, RelaxTask.Get());

    // The cast keeps the fraction, 3 of 6 giving 0.5 where integers would give 0, and the test
    // avoids dividing by zero when no row is shown.
    if (m_ProgressSlider)
        m_ProgressSlider->SetFillAmount(m_MaxCount > 0 ? static_cast<float>(m_Progress) / m_MaxCount : 0.0f);
    if (m_ProgressText)
        m_ProgressText->SetText(fmt::format("{}/{}", m_Progress, m_MaxCount));
    // The stored claim alone does not open the box: at 5/6 it stays on picture 0 even with the
    // flag set.
    const bool opened = m_Progress >= m_MaxCount && m_MaxCount > 0 && m_IsReward;
    if (m_BoxImage && m_BoxSprites.size() >= 2)
        m_BoxImage->SetSprite(m_BoxSprites[opened ? 1 : 0]);

    if (!CanClaimBox() || !m_BoxRect)
        return;
    StopShake();
    engine::Transform* box = m_BoxRect->GetTransform();
    m_Ani = engine::Tweens::NewSequence();
    m_Ani.SetTarget(GetObject());
    // One round takes 3.5 seconds: a second of turning, a second of stretching in height and a
    // pause of 1.5.
    m_Ani.Append(engine::DOShakeRotation(box, 1.0f, engine::Vector3{0, 0, 14}, 30, 90, true));
    m_Ani.Append(engine::DOShakeScale(box, 1.0f, engine::Vector3{0, 0.18f, 0}, 10, 0, true));
    m_Ani.AppendInterval(1.5f);
    m_Ani.SetLoops(-1, engine::LoopType::Restart);
}

void TaskPanel::StopShake()
{
    // A shake killed half-way leaves the box tilted or stretched, hence the reset of scale and
    // rotation below.
    m_Ani.Kill();
    m_Ani = engine::Sequence();
    if (m_BoxRect) {
        engine::Transform* box = m_BoxRect->GetTransform();
        box->SetLocalScale(engine::Vector3::One());
        box->SetLocalEulerAngles(engine::Vector3::Zero());
    }
}

void TaskPanel::ShowTaskItem(TaskType type, TaskItem* item)
{
    ShowRow(type, item, true);
}

void TaskPanel::TryShowTaskItem(TaskType type, TaskItem* item)
{
    ShowRow(type, item, false);
}

void TaskPanel::ShowRow(TaskType type, TaskItem* item, bool expected)
{
    if (!item)
        return;
    if (!DataManager::Instance || !DataManager::Instance->GetTask(type)) {
        // A missing record hides its row instead of drawing a quest that is not there.
        if (expected)
            engine::Log::Warning("quests: no record of the {} quest today, its row is hidden", EnumName(type));
        item->GetObject()->SetActive(false);
        return;
    }
    item->GetObject()->SetActive(true);
    // Counted before Init reports, so m_Progress can't exceed m_MaxCount.
    ++m_MaxCount;
    if (item->Init(type))
        ++m_Progress;
}

void TaskPanel::OnClickBoxBtn()
{
    // The store may have rolled over already (a play event after midnight), or rolls over now.
    const bool rolled = DataManager::Instance && DataManager::Instance->RollTaskDay();
    // This click only redraws. Claiming takes another click on the new list, so quests completed
    // yesterday can't open today's box.
    if (rolled || m_ListDay != engine::Clock::Today()) {
        StopShake();
        InitTask();
        return;
    }
    if (!CanClaimBox() || !UIManager::CheckInstance())
        return;
    // The box is used up only once its dialog has come: the dialog grants the prop.
    if (!UIManager::Instance()->ShowUI(UIPath::QuestRewardDialog, true, UIParams{RewardInfo::GetDailyQuestReward()}))
        return;
    StopShake();
    // The member blocks a second claim in this panel at once; the stored value is what the next
    // InitTask reads.
    m_IsReward = true;
    StoredPrefsUtil::SetBool(GameDefine::TaskTodayIsReward, true);
}

} // namespace game
