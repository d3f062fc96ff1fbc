/*
 * Runs the combo meter: matches made while a timed window is nearly full raise the combo, and
 * three stars track time, hints and best combo. Awake registers the listeners and makes the timer;
 * LevelStart then loads the saved values and allows play, and FindMatchPair drives the window, the
 * number and the bar. Several holds can stop the window, and ApplyPause weighs them together, so
 * handlers set their flag before calling it. Best combo and hint use are stored as they change,
 * while the time star is worked out from the time passed in.
 */
#include "game/board/ComboController.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/Timer.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace game {

namespace {

using Listener = void (ComboController::*)(const EventInfo&);

// The meter's messages and the listener of each.
const std::pair<const char*, Listener> kListeners[] = {
    {EventName::EVENT_USE_HINT_OR_SHUFFLE, &ComboController::UseHintProp},
    {EventName::EVENT_LOST_THIRD_STAR, &ComboController::LostThirdStar},
    {EventName::EVENT_CONTROL_COMBO_PAUSE, &ComboController::ControlComboPause},
    {EventName::EVENT_GAME_OVER, &ComboController::GameOver},
    {EventName::EVENT_GAME_REVIVE, &ComboController::GameRevive},
    {EventName::EVENT_FIND_MATCH_PAIR, &ComboController::FindMatchPair},
    {EventName::UI_EVENT_EXIST_SHOW_DIALOG, &ComboController::ExistShowDialog},
    {EventName::UI_EVENT_CLOSE_ALL_DIALOG, &ComboController::CloseAllDialog},
};

bool PanelOpen()
{
    return UIManager::CheckInstance() && UIManager::Instance()->GetLastOpenUI() != nullptr;
}

} // namespace

void ComboController::Awake()
{
    EventManager& events = EventManager::Instance();
    for (const auto& [name, listener] : kListeners)
        events.RegisterEvent(name, EventCallback(this, listener));
    m_Listening = true;

    // Made here rather than on the first frame, so that a level started before then has a window to stop.
    Timer* timer = GetObject()->AddComponent<Timer>();
    // The timer callbacks hold a checked reference, so a call after this component is gone does
    // nothing.
    engine::Ref<ComboController> self(this);
    timer->SetTimer(
        PairAddTime,
        [self] {
            if (self)
                self->ShowComboDefaultUI();
        },
        [self](float value) {
            if (self)
                self->UpdateTimeProgress(value);
        });
    m_ComboTimer = timer;
}

void ComboController::Start()
{
    // A window opened before the first frame is left running.
    if (!m_ComboTimer || !m_ComboTimer->IsPlay())
        ShowComboDefaultUI();
}

void ComboController::OnDestroy()
{
    StopListening();
}

void ComboController::StopListening()
{
    if (!m_Listening)
        return;
    m_Listening = false;
    if (!EventManager::CheckInstance())
        return;
    EventManager& events = EventManager::Instance();
    for (const auto& [name, listener] : kListeners)
        events.RemoveEvent(name, EventCallback(this, listener));
}

Timer* ComboController::ComboTimer() const
{
    return m_ComboTimer.Get();
}

// 20 tiles are 10 pairs and give 7; 24 give 9; from 26 tiles on the goal stays at 10. Below 8
// tiles the result is zero or less.
int ComboController::TargetCombo(int tileCount)
{
    const int pairs = tileCount / 2;
    return pairs < 13 ? pairs - 3 : 10;
}

void ComboController::ShowComboDefaultUI()
{
    if (m_ComboTimer)
        m_ComboTimer->Stop();
    m_ComboNum = 1;
    if (m_ComboSlider) {
        // A bar tween still on its way would fill the emptied bar again.
        engine::Tweens::Kill(m_ComboSlider.Get());
        m_ComboSlider->SetFillAmount(0);
    }
    m_IsPlayAddAni = false;
    ShowNewComboUI();
}

void ComboController::ShowNewComboUI()
{
    if (m_ComboText)
        m_ComboText->SetText(std::to_string(m_ComboNum));
}

void ComboController::LevelStart(const GameLevel& gamelevel, int useTime)
{
    m_GameLevel = gamelevel;
    m_TargetTime = gamelevel.limit;
    m_TargetComboTime = TargetCombo(static_cast<int>(gamelevel.cardList.size()));
    m_IsPlayAddAni = false;
    m_IsPlaying = true;
    m_IsFailure = false;
    // The board drops its prop animations with the old level; their release never comes.
    m_PropHold = false;
    ShowComboDefaultUI();

    // A limit of 125 seconds reads "In 2:05".
    if (m_TimeStarText)
        m_TimeStarText->SetText(fmt::format("In {0}:{1:02d}", m_TargetTime / 60, m_TargetTime % 60));
    if (m_ComboStarText)
        m_ComboStarText->SetText(fmt::format("Combo x{0}", m_TargetComboTime));

    m_MaxComboNum = StoredPrefsUtil::GetInt(GameDefine::Key(GameDefine::ComboModeMaxComboNum, gamelevel.id),
        GameDefine::ComboModeMaxComboNumDefault);
    m_IsUseHint = StoredPrefsUtil::GetBool(GameDefine::Key(GameDefine::ComboModeIsUseHintProp, gamelevel.id),
        GameDefine::ComboModeIsUseHintPropDefault);

    // Star 0 is time, 1 is playing without a hint, 2 is the combo. The saved values have to be
    // loaded above before these are drawn.
    SetStar(0, useTime < m_TargetTime);
    SetStar(1, !m_IsUseHint);
    SetStar(2, m_MaxComboNum >= m_TargetComboTime);

    if (m_ComboTimer)
        m_ComboTimer->Stop();
    if (m_ComboSlider)
        m_ComboSlider->SetFillAmount(0);
}

void ComboController::ClearLevelData(int gameId)
{
    StoredPrefsUtil::SetInt(GameDefine::Key(GameDefine::ComboModeMaxComboNum, gameId), 0);
    StoredPrefsUtil::SetBool(GameDefine::Key(GameDefine::ComboModeIsUseHintProp, gameId), false);
}

int ComboController::GetStarNum(int useTime) const
{
    // Time has to be below the limit: with a limit of 120, a run of 120 earns no time star.
    return (m_MaxComboNum >= m_TargetComboTime ? 1 : 0) + (useTime < m_TargetTime ? 1 : 0) + (m_IsUseHint ? 0 : 1);
}

void ComboController::SetEnable(bool enable)
{
    if (m_Obj)
        m_Obj->SetActive(enable);
    // Showing the meter ends play too, so this has to come before LevelStart, which sets the flag
    // again.
    m_IsPlaying = false;
}

void ComboController::UpdateTimeProgress(float value)
{
    // While the tween moves the bar, the timer's own value would pull it back at each update.
    if (!m_IsPlayAddAni && m_ComboSlider)
        m_ComboSlider->SetFillAmount(value);
}

void ComboController::PlaySliderAni(float target)
{
    if (!m_ComboSlider || !m_ComboTimer)
        return;
    // Killing comes before the flag is set, because the old tween's OnKill clears it. With a 10
    // second window, a target of 8 and a tween of half a second, say, the bar aims at 7.5 / 10 =
    // 0.75, or at 0.8 when paused.
    engine::Tweens::Kill(m_ComboSlider.Get());
    const float full = m_ComboTimer->MaxTime();
    // A running window drains while the bar moves; aim where it will be when the tween ends.
    const float end = m_ComboTimer->IsPause() ? target : target - SliderAniTime;
    m_IsPlayAddAni = true;
    engine::Ref<ComboController> self(this);
    engine::DOFillAmount(m_ComboSlider.Get(), full > 0 ? end / full : 0, SliderAniTime).OnKill([self] {
        if (self)
            self->m_IsPlayAddAni = false;
    });
}

void ComboController::SetStar(int index, bool held)
{
    engine::Image* star = m_StarImages[static_cast<size_t>(index)].Get();
    if (star)
        star->SetSprite(m_StarSprites[held ? 0 : 1]);
}

void ComboController::ApplyPause()
{
    if (!m_ComboTimer)
        return;
    // Any one reason is enough to hold the window, so releasing one, such as a closed dialog, does
    // not restart it while another stands.
    const bool held = m_PropHold || m_DialogHold || PanelOpen() || m_IsFailure || !m_IsPlaying;
    if (held)
        m_ComboTimer->Pause();
    else
        m_ComboTimer->Resume();
}

void ComboController::UseHintProp(const EventInfo& /*info*/)
{
    if (!m_IsPlaying || m_IsUseHint)
        return;
    m_IsUseHint = true;
    StoredPrefsUtil::SetBool(GameDefine::Key(GameDefine::ComboModeIsUseHintProp, m_GameLevel.id), true);
    SetStar(1, false);
}

void ComboController::LostThirdStar(const EventInfo& /*info*/)
{
    // Changes the picture alone; GetStarNum judges the time by itself.
    if (m_IsPlaying)
        SetStar(0, false);
}

void ComboController::ControlComboPause(const EventInfo& info)
{
    m_PropHold = info.GetBool();
    if (m_PropHold) {
        if (m_ComboTimer)
            m_ComboTimer->Pause();
        return;
    }
    ApplyPause();
}

void ComboController::GameOver(const EventInfo& info)
{
    if (!m_IsPlaying)
        return;
    m_IsPlaying = false;
    // True ends the run and stops the timer; false marks a failure and just pauses it, so
    // GameRevive can pick up the same window.
    if (info.GetBool()) {
        if (m_ComboTimer)
            m_ComboTimer->Stop();
        return;
    }
    m_IsFailure = true;
    if (m_ComboTimer)
        m_ComboTimer->Pause();
}

void ComboController::GameRevive(const EventInfo& /*info*/)
{
    if (m_IsPlaying || !m_IsFailure)
        return;
    // Both flags change before ApplyPause, which would otherwise read them as a reason to keep
    // holding.
    m_IsPlaying = true;
    m_IsFailure = false;
    ApplyPause();
}

void ComboController::ExistShowDialog(const EventInfo& /*info*/)
{
    m_DialogHold = true;
    if (m_IsPlaying && m_ComboTimer)
        m_ComboTimer->Pause();
}

void ComboController::CloseAllDialog(const EventInfo& /*info*/)
{
    m_DialogHold = false;
    if (m_IsPlaying)
        ApplyPause();
}

void ComboController::FindMatchPair(const EventInfo& /*info*/)
{
    if (!m_IsPlaying || !m_ComboTimer)
        return;
    Timer* timer = m_ComboTimer.Get();
    if (timer->IsPlay()) {
        // The combo rises when the added time would fill the window. If PairAddTime were 3 and the
        // window 10, a match with 8 left gives 11 and raises it, while one with 5 left gives 8 and
        // just gets the time added.
        if (timer->MaxTime() <= timer->RemainTime() + PairAddTime) {
            if (m_ComboNum <= 9) {
                // With a best of 4, going from 4 to 5 stores 5, while 3 to 4 stores nothing. The
                // combo stops at 10, which keeps the ComboMaxTime index at 9 or below.
                const int before = m_ComboNum++;
                if (before >= m_MaxComboNum) {
                    m_MaxComboNum = m_ComboNum;
                    StoredPrefsUtil::SetInt(
                        GameDefine::Key(GameDefine::ComboModeMaxComboNum, m_GameLevel.id), m_MaxComboNum);
                    SetStar(2, m_MaxComboNum >= m_TargetComboTime);
                }
                if (m_ComboNum == 10 && DataManager::Instance) {
                    DataManager::Instance->UpdateFeat(FeatType::ComboX10);
                    DataManager::Instance->UpdateTask(TaskType::Combo, 0, false);
                }
            }
            ShowNewComboUI();
            const float window = ComboMaxTime[static_cast<size_t>(m_ComboNum - 1)];
            timer->ResetTime(window, window);
            PlaySliderAni(window);
            return;
        }
        timer->AddTime(PairAddTime);
    } else {
        timer->Play();
        // A new run clears the pause; a hold still in place keeps it.
        ApplyPause();
        // A new run starts with PairAddTime left of the first window, not a full one.
        timer->ResetTime(ComboMaxTime[0], PairAddTime);
    }
    PlaySliderAni(timer->RemainTime());
}

} // namespace game
