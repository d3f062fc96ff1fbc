/*
 * Runs a level from loading to its result: it deals or resumes a board, counts the time down,
 * drops stars, serves the toolbar and tutorial, times the banner and books the outcome. Load, or
 * PlayDailyLevel for a daily puzzle, resets the state and leaves the clock stopped until
 * StartTimer(true). The board reports back through the hooks set in WireHooks, and its end comes
 * in through GameOver, which saves, books and then opens an end screen after a delay. m_CurState
 * ties these together: props are accepted only in Start. m_CurrentTime is the remaining time in
 * ticks, from which the bar, the stars, the shown time and the saved board are derived.
 */
#include "game/board/GameController.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/CardController.h"
#include "game/board/ComboController.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/ExtensionMethod.h"
#include "game/core/GameDefine.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/StringUtil.h"
#include "game/core/TimeManager.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace game {

namespace {

// Key shared by Invoke and CancelInvoke; both must use the same one, or a pending banner call
// could not be withdrawn.
constexpr const char* kBannerCall = "ShowBanner";

// False without a GameManager, so code that runs after a true result may use GameManager::Instance
// without testing it again.
bool IsGuide()
{
    return GameManager::Instance && GameManager::Instance->isGuide;
}

// Goes through the DataHooks callback with the level id attached and is dropped when no callback
// is set; the overload without a level calls the analytics manager directly.
void SendEvent(const std::string& name, int levelId)
{
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(name, std::to_string(levelId));
}

void SendEvent(const std::string& name)
{
    Lumafen::AnalyticsManager::SendEvent(name);
}

void SetActive(const engine::Ref<engine::Object>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

template <typename T> void SetActiveOf(const engine::Ref<T>& component, bool active)
{
    if (component)
        component->GetObject()->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void PlayEffect(const std::string& name)
{
    AudioModule::Instance().PlayAudioEffect(name);
}

} // namespace

// Sets Instance and wires the board as early as possible. Level -1 stands until Start reads the
// stored one.
void GameController::Awake()
{
    Instance = this;
    m_LevelID = -1;
    WireHooks();
}

// Assigns each hook rather than adding to it, so running this from both Awake and Start leaves one
// set. Hooks that reach back to the controller test self first, so a call arriving after it is
// gone does nothing, or answers false where a result is expected.
void GameController::WireHooks()
{
    if (!Board)
        return;
    engine::Ref<GameController> self(this);
    CardController::Hooks& hooks = Board->GetHooks();
    hooks.CurrentGameMode = [] { return PlayerDataModule::Instance().CurrentGameMode(); };
    hooks.IsDailyLevel = [self] { return self && self->IsDailyLevel(); };
    hooks.GetSpecialNum = [](int level, GameMode mode) { return DataManager::GetSpecialNum(level, mode); };
    hooks.GetTurnOverNum = [](int level, GameMode mode) { return DataManager::GetTurnOverNum(level, mode); };
    hooks.TurnOverGuide = [] { return PlayerDataModule::Instance().TurnOverGuide(); };
    hooks.HightLightState = [] { return SettingModule::Instance().HightLightState; };
    hooks.AutoFitState = [] { return SettingModule::Instance().AutoFitState; };
    hooks.IsGameOver = [self] { return self && self->m_CurState == GameState::GameOver; };
    hooks.OnTurnOverHandGuideShow = [self](bool show, engine::Vector3 position, float scale) {
        if (self)
            self->OnTurnOverHandGuideShow(show, position, scale);
    };
    hooks.LockGame = [self](bool lock) {
        if (self)
            self->LockGame(lock);
    };
    hooks.StartTimer = [self](bool start) {
        if (self)
            self->StartTimer(start);
    };
    // The result tells the board whether this call closed the open turn-over overlay; it is false
    // when the controller is gone.
    hooks.OnTurnOverCardShow = [self](bool show) { return self && self->OnTurnOverCardShow(show); };
    hooks.OnPairMatched = [self] {
        if (self)
            self->OnPairMatched();
    };
    hooks.OnLevelLoaded = [self] {
        if (self)
            self->OnLevelLoaded();
    };
    hooks.GameOver = [self](bool won) {
        if (self)
            self->GameOver(won);
    };
    hooks.PlaySound = [](const std::string& name) { PlayEffect(name); };
}

// The end screens are started before Load, because Load already talks to NewCompletePanel. Buttons
// are wired here once: AddListener adds, so a second pass would run each handler twice per click.
void GameController::Start()
{
    // The template may set the board after creation.
    WireHooks();
    EventManager& bus = EventManager::Instance();
    bus.RegisterEvent(EventName::UI_UPDATE_PLAY_RED_POINT, EventCallback(this, &GameController::OnPlayRedPoint));
    bus.RegisterEvent(EventName::EVENT_FIND_MATCH_PAIR, EventCallback(this, &GameController::OnFindMatchPair));
    m_Listening = true;

    WireButtons();
    RefreshPropCount();
    if (CompletePanel)
        CompletePanel->OnStart();
    if (NewCompletePanel)
        NewCompletePanel->OnStart();
    if (DailyCompletePanel)
        DailyCompletePanel->OnStart();

    // Shows the stored level at once; Load at the end sets it again together with the mode, the
    // board and the clock.
    m_LevelID = PlayerDataModule::Instance().CurrentLevel();
    SetText(LevelText, DataManager::GetLevelText(m_LevelID, false));
    RefreshBackgroundThemeChange();
    SetActive(GuideObj, false);
    SetActive(GuideStep1Obj, false);
    SetActive(GuideStep2Obj, false);
    SetActive(TurnOverGuideObj, false);
    SetActive(TurnOverHandGuideObj, false);
    // The toolbar and header stay hidden during the tutorial. Load shows them again only when no
    // tutorial is running.
    SetActive(BottomTools, !IsGuide());
    SetActive(HeadTools, !IsGuide());
    RefreshRedPoint();

    Load(PlayerDataModule::Instance().CurrentGameMode(), m_LevelID);
}

void GameController::OnDestroy()
{
    StopTimer();
    // m_Listening is set in Start, so a controller destroyed before that does not try to remove
    // callbacks it never registered.
    if (m_Listening && EventManager::CheckInstance()) {
        EventManager& bus = EventManager::Instance();
        bus.RemoveEvent(EventName::UI_UPDATE_PLAY_RED_POINT, EventCallback(this, &GameController::OnPlayRedPoint));
        bus.RemoveEvent(EventName::EVENT_FIND_MATCH_PAIR, EventCallback(this, &GameController::OnFindMatchPair));
    }
    m_Listening = false;
    // Withdraws the delayed end screen, which would otherwise still be waiting for a controller
    // that is going away.
    if (TimeManager::CheckInstance())
        TimeManager::Instance()->StopCoroutine(m_EndPanelWait);
    // Cleared only if it still points here, so a controller that has since taken over Instance
    // keeps it.
    if (Instance.Get() == this)
        Instance = nullptr;
}

// Saves on the way into the background only; coming back changes nothing here.
void GameController::OnApplicationPause(bool paused)
{
    if (paused)
        SaveLevelHistory();
}

void GameController::WireButtons()
{
    engine::Ref<GameController> self(this);
    // Takes a button and a member function and skips buttons the template left empty. The listener
    // holds a Ref and tests it at click time, not at wiring time.
    auto wire = [self](const engine::Ref<engine::Button>& button, void (GameController::*handler)()) {
        if (button)
            button->OnClick().AddListener([self, handler] {
                if (self)
                    (self.Get()->*handler)();
            });
    };
    wire(BombBtn.Btn, &GameController::OnBombClick);
    wire(HintBtn.Btn, &GameController::OnHintClick);
    wire(ShuffleBtn.Btn, &GameController::OnShuffleClick);
    wire(HighlightBtn.Btn, &GameController::OnHighlightClick);
    wire(UndoBtn, &GameController::OnUndoClick);
    wire(MenuBtn, &GameController::OnMenuClick);
    wire(BackgroundBtn, &GameController::OnBackgroundClick);
    wire(HomeBtn, &GameController::OnHomeClick);
}

void GameController::OnPlayRedPoint(const EventInfo&)
{
    RefreshRedPoint();
}

void GameController::RefreshRedPoint()
{
    if (HomeRedPoint && DataManager::Instance)
        HomeRedPoint->SetActive(DataManager::Instance->GetPlayBtnState() != PlayBtnState::None);
}

// Runs for each matched pair announced on the bus. An event without a value, or with a negative
// one, is dropped before it reaches the task counters; -1 is the default that GetInt returns here
// for that purpose.
void GameController::OnFindMatchPair(const EventInfo& info)
{
    if (!info.HasValue() || !DataManager::Instance)
        return;
    const int value = info.GetInt(-1);
    if (value < 0)
        return;
    DataManager::Instance->UpdateTask(TaskType::MatchTileA, value);
    DataManager::Instance->UpdateTask(TaskType::MatchTileB, value);
    DataManager::Instance->UpdateMahjongFeat(value, false);
}

// Level start.

void GameController::Load(GameMode gameMode, int level)
{
    // The mode is set and the day cleared first, because IsDailyLevel and GetHistoryPrefs read
    // them: a day left over from a daily puzzle would send the later save to that day instead of
    // the stored preferences.
    m_GameMode = gameMode;
    m_DayData = nullptr;
    SetActive(m_DailyObj, false);
    SetActiveOf(TitleText, true);
    PlayerDataModule& player = PlayerDataModule::Instance();
    player.SetCurrentGameMode(gameMode);
    if (isCompleteShow())
        NewCompletePanel->Hide();

    // Clearing m_IsTimerStart besides stopping the clock makes the new level wait for a
    // StartTimer(true); StartTimer(false) alone would not start it.
    m_CurState = GameState::Start;
    m_IsTimerStart = false;
    m_IsRevive = false;
    StopTimer();
    // An end screen still waiting from the previous level must not open over this one.
    if (TimeManager::CheckInstance())
        TimeManager::Instance()->StopCoroutine(m_EndPanelWait);

    if (IsGuide()) {
        // The tutorial is played as Relax whatever mode was asked for, although the mode passed in
        // was stored above. Relax also decides which saved board is read below.
        m_GameMode = GameMode::Relax;
    } else {
        SetActive(BottomTools, true);
        SetActive(HeadTools, true);
    }

    // -100 stands for "the stored current level". Any other number is taken as it is, becomes the
    // current level and raises the stored maximum if it is higher.
    if (level == -100)
        level = player.CurrentLevel();
    m_LevelID = level;
    player.SetCurrentLevel(level);
    if (player.CurrentMaxLevel() < level)
        player.SetCurrentMaxLevel(level);

    SetText(TitleText, StringUtil::ToUpper(EnumName(gameMode)));
    SetText(LevelText, DataManager::GetLevelText(m_LevelID, false));

    std::optional<LevelHistoryData> history = GetLevelHistory();
    std::optional<int> otherSavedLevel;
    bool resumed = false;
    // A saved board is resumed only when it belongs to this level. One of another level is left
    // unused, but its id is remembered so that its Combo data can be forgotten below.
    if (history && history->gameLevel && history->gameLevel->id == m_LevelID) {
        m_Level = history->gameLevel;
        m_CurrentTime = history->time;
        resumed = Board && Board->OnRecover(*history, m_GameMode);
        if (!resumed)
            engine::Log::Error("Saved board of level " + std::to_string(m_LevelID) + " cannot be rebuilt; dealt afresh");
    } else if (history && history->gameLevel) {
        otherSavedLevel = history->gameLevel->id;
    }
    // Also reached when OnRecover refused the saved board, so the level and time taken from it are
    // replaced here. The fresh deal is saved at once and overwrites the old save under this mode's
    // key.
    if (!resumed) {
        m_Level = DataManager::GetLevel(m_LevelID, m_GameMode);
        m_CurrentTime = Limit() * TicksPerLimit;
        if (m_Level && Board)
            Board->OnLoad(*m_Level, m_GameMode);
        SaveLevelHistory();
    }

    // Must be settled before ShowBannerDelay, whose IsAdGated check reads m_IsOldLevel.
    m_IsOldLevel = DataManager::IsOldLevel(m_GameMode, m_LevelID);
    if (NewCompletePanel)
        NewCompletePanel->OnLevelLoaded(m_IsOldLevel);
    ShowBannerDelay();

    if (m_GameMode == GameMode::Combo) {
        // A mode holds a single saved board, so dealing this level has just replaced the other
        // one. Its best combo and hint flag are dropped with it, or a later fresh start of that
        // level would read them back.
        if (otherSavedLevel && Combo)
            Combo->ClearLevelData(*otherSavedLevel);
        SetActive(CommonTitle, false);
        SetTimeRect(297);
        if (Combo) {
            Combo->SetEnable(true);
            // Reads the level again instead of passing m_Level, which after a resume is the saved
            // layout, while the meter's targets come from the full one. Pass time is in ticks of
            // 1/50 second, so 1234 ticks are handed over as 24 seconds. The meter starts before
            // ShowLevelHeader, which can already raise EVENT_LOST_THIRD_STAR on a resumed level.
            if (std::optional<GameLevel> file = DataManager::GetLevel(m_LevelID, m_GameMode))
                Combo->LevelStart(*file, GetPassTime() / 50);
        }
    } else {
        SetActive(CommonTitle, true);
        if (Combo)
            Combo->SetEnable(false);
        SetTimeRect(0);
        if (m_GameMode == GameMode::Hero && Board)
            Board->ChangeHighLightState();
    }
    LayoutToolbar(m_GameMode);
    ShowLevelHeader();

    const char* event = m_GameMode == GameMode::Combo ? "LoadComboLevel"
                        : m_GameMode == GameMode::Hero ? "LoadHeroLevel"
                                                       : "LoadLevel";
    SendEvent(event, m_LevelID);
}

// The day already on the board with a saved history just gets its clock back, keeping the board as
// it stands. Anything else, including a null day, goes to PlayDailyLevel, which rejects the null.
void GameController::TryPlayDailyLevel(const DailyPuzzleDayPtr& dayData)
{
    if (dayData && dayData == m_DayData && dayData->History())
        StartTimer(false);
    else
        PlayDailyLevel(dayData);
}

// The daily counterpart of Load. It resumes from the day's own history rather than the stored
// preferences, and leaves the stored current level, maximum level and mode as they are.
void GameController::PlayDailyLevel(const DailyPuzzleDayPtr& dayData)
{
    if (!dayData) {
        engine::Log::Error("No day to play a daily puzzle of");
        return;
    }
    // Day and mode are set before anything else, since both are needed for IsDailyLevel, and with
    // it for SaveLevelHistory, to pick the day as the place to save.
    m_DayData = dayData;
    m_GameMode = GameMode::Daily;
    m_IsTimerStart = false;
    m_IsRevive = false;
    StopTimer();
    if (TimeManager::CheckInstance())
        TimeManager::Instance()->StopCoroutine(m_EndPanelWait);
    // The mode is already Daily here, so the gate that holds banners back on early Relax levels
    // does not apply.
    ShowBannerDelay();
    if (isCompleteShow())
        NewCompletePanel->Hide();
    if (!IsGuide()) {
        SetActive(BottomTools, true);
        SetActive(HeadTools, true);
    }
    SetActive(m_DailyObj, true);
    SetActiveOf(TitleText, false);
    SetActive(CommonTitle, true);
    if (Combo)
        Combo->SetEnable(false);
    SetTimeRect(0);
    LayoutToolbar(GameMode::Daily);

    m_CurState = GameState::Start;
    bool resumed = false;
    if (const std::optional<LevelHistoryData>& board = dayData->History(); board && board->gameLevel) {
        m_Level = board->gameLevel;
        m_CurrentTime = board->time;
        resumed = Board && Board->OnRecover(*board, GameMode::Daily);
    }
    if (!resumed) {
        // The day of the year picks the layout, so 1 February asks for number 32.
        m_Level = DataManager::GetDailyLevel(dayData->Date().DayOfYear());
        m_CurrentTime = Limit() * TicksPerLimit;
        if (m_Level && Board)
            Board->OnLoad(*m_Level, GameMode::Daily);
        SaveLevelHistory();
    }
    // Set before ShowLevelHeader, which picks the music from it. With no level loaded it is -1.
    m_LevelID = m_Level ? m_Level->id : -1;
    SetText(DayText, ExtensionMethod::ToMonthString(dayData->Date(), true) + "." + std::to_string(dayData->Date().Day()));
    ShowLevelHeader();
    SendEvent("LoadDailyLevel", m_LevelID);
}

// Expects m_Level, m_CurrentTime and m_LevelID to be set already.
void GameController::ShowLevelHeader()
{
    // All stars are lit first and UpdateStar then drops those the remaining time no longer earns,
    // so a resumed level shows the right ones at once and raises the lost-star event again for its
    // listeners.
    for (const auto& star : FillStarList)
        SetActive(star, true);
    const int full = Limit() * TicksPerLimit;
    // An overrun clock or a level without a limit shows an empty bar; the second test also avoids
    // dividing by zero.
    if (SliderImage)
        SliderImage->SetFillAmount(m_CurrentTime < 0 || full <= 0 ? 0.0f
                                                                   : static_cast<float>(m_CurrentTime) / full);
    SetText(TimeText, GetFormatTime(full - m_CurrentTime));
    UpdateStar();
    StartBgm();
}

// Of the three buttons switched here, Relax and Hero show two while Combo and Daily show one. The
// modes with one button fewer get a larger left padding and wider gaps for the remaining row.
void GameController::LayoutToolbar(GameMode mode)
{
    SetActiveOf(BombBtn.Btn, mode != GameMode::Daily);
    SetActiveOf(HighlightBtn.Btn, mode == GameMode::Hero);
    SetActiveOf(UndoBtn, mode == GameMode::Relax || mode == GameMode::Daily);
    if (BottomLayout) {
        const bool narrow = mode == GameMode::Combo || mode == GameMode::Daily;
        engine::RectOffset padding = BottomLayout->Padding();
        padding.left = narrow ? 122 : 18;
        BottomLayout->SetPadding(padding);
        BottomLayout->SetSpacing(narrow ? 72.0f : 30.0f);
    }
}

void GameController::SetTimeRect(float x)
{
    if (m_TimeRect)
        engine::RectTransform::Of(m_TimeRect.Get())->SetAnchoredPosition({x, -42});
}

// Without a level the limit is 0, so callers that divide by the full time must test it first.
int GameController::Limit() const
{
    return m_Level ? m_Level->limit : 0;
}

// Saved board.

std::string GameController::GetHistoryPrefs(GameMode gameMode)
{
    const std::string suffix = gameMode == GameMode::Relax ? "" : EnumName(gameMode);
    std::string key = LevelHistoryStr;
    key.replace(key.find("{0}"), 3, suffix);
    return key;
}

std::string GameController::GetHistoryPrefs() const
{
    return GetHistoryPrefs(m_GameMode);
}

// In the tutorial, the layout in Levels/guide is passed as the default for a missing save. An
// empty text means there is nothing to resume: SaveLevelHistory writes one for a cleared board and
// Retry for a restart.
std::optional<LevelHistoryData> GameController::GetLevelHistory() const
{
    std::string fallback;
    if (IsGuide())
        fallback = engine::Resources::LoadText("Levels/guide").value_or("");
    const std::string text = StoredPrefsUtil::GetString(GetHistoryPrefs(), fallback);
    if (text.empty())
        return std::nullopt;
    engine::Log::Info("History : " + text);
    std::optional<LevelHistoryData> data = LevelHistoryData::FromJsonText(text);
    // A board without its layout or faces cannot be resumed: the level is dealt afresh and the key rewritten.
    if (data && (!data->gameLevel || !data->valueList)) {
        engine::Log::Error("Saved board under " + GetHistoryPrefs() + " has no layout or faces; it is dealt afresh");
        return std::nullopt;
    }
    return data;
}

// Writes the board together with the remaining time, to the day for a daily puzzle and otherwise
// under the mode's key. Does nothing when the board yields no layout, so an earlier save is not
// overwritten by an empty one.
void GameController::SaveLevelHistory()
{
    if (!Board)
        return;
    LevelHistoryData board;
    board.time = m_CurrentTime;
    Board->OnSaveLevelHistory(board);
    if (!board.gameLevel)
        return;
    if (IsDailyLevel()) {
        engine::Log::Info("Save History - Daily PropIndexList.Count = " +
                          (board.propIndexList ? std::to_string(board.propIndexList->size()) : std::string("null")));
        m_DayData->SaveHistory(board, false);
    } else {
        // Load compares this id with the level it is asked for, so the save carries the
        // controller's level number rather than whatever id the layout came with.
        board.gameLevel->id = m_LevelID;
        std::string value;
        // A board with no cards left is finished. It is stored as an empty text, so the next Load
        // deals afresh, and in Combo the level's stored best combo and hint flag go with it.
        if (!board.gameLevel->cardList.empty())
            value = board.ToJsonText();
        else if (m_GameMode == GameMode::Combo && Combo)
            Combo->ClearLevelData(m_LevelID);
        StoredPrefsUtil::SetString(GetHistoryPrefs(), value);
        engine::Log::Info("Save History - Common");
    }
    if (DataManager::Instance)
        DataManager::Instance->SaveEvent();
}

// Clock.

void GameController::StartTimer(bool startTimer)
{
    if (startTimer)
        m_IsTimerStart = true;
    else
        ShowBottom(true);
    if (!m_Clock.IsRunning() && m_IsTimerStart)
        m_Clock = StartRoutine(ClockRoutine());
}

// Leaves m_IsTimerStart alone, so after a pause StartTimer(false) is enough to go on.
void GameController::StopTimer()
{
    StopRoutine(m_Clock);
    m_Clock.Reset();
}

engine::Routine GameController::ClockRoutine()
{
    // Waiting before the first step means that starting the clock costs no time by itself.
    co_await engine::WaitForSeconds{TickSeconds};
    for (;;) {
        // Keeps counting below zero: the bar and stars are finished at 0, but the pass time must
        // go on growing for the shown time and the result.
        --m_CurrentTime;
        const int full = Limit() * TicksPerLimit;
        if (m_CurrentTime >= 0) {
            if (SliderImage && full > 0)
                SliderImage->SetFillAmount(static_cast<float>(m_CurrentTime) / full);
            UpdateStar();
        }
        // Rewrites the text every tenth tick, five times per counted second, which is enough for a
        // display in whole seconds. The test holds for negative times too, as -10 % 10 is 0.
        if (m_CurrentTime % 10 == 0)
            SetText(TimeText, GetFormatTime(GetPassTime()));
        co_await engine::WaitForSeconds{TickSeconds};
    }
}

// Elapsed ticks: the full time less what remains. It exceeds the full time once m_CurrentTime is
// negative.
int GameController::GetPassTime() const
{
    return Limit() * TicksPerLimit - m_CurrentTime;
}

// Takes ticks at 50 to the second, so 3000 make a minute. For 3725 ticks: 3725 / 3000 is 1 minute,
// 3725 / 50 is 74 seconds, less 60 leaves 14, shown as "1:14".
std::string GameController::GetFormatTime(int count)
{
    const int minutes = count / 3000;
    const int seconds = count / 50 - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    return text;
}

// Drops stars by remaining ticks. With a limit of 100 the third goes at 5000 left, the second at
// 2500 and the last at 0. The bounds are inclusive, matching the strict comparisons in StarCount,
// so the stars on show agree with the count booked outside Combo.
void GameController::UpdateStar()
{
    const int limit = Limit();
    // The star object's own active flag records whether the star is still held, so each loss is
    // handled once and the event is not raised again on every tick.
    auto shown = [this](int i) { return FillStarList[i] && FillStarList[i]->ActiveSelf(); };
    if (limit * 50 >= m_CurrentTime && shown(2)) {
        FillStarList[2]->SetActive(false);
        EventManager::Instance().TriggerEvent(EventName::EVENT_LOST_THIRD_STAR);
    }
    if (limit * 25 >= m_CurrentTime && shown(1))
        FillStarList[1]->SetActive(false);
    if (m_CurrentTime <= 0 && shown(0))
        FillStarList[0]->SetActive(false);
}

// Opens the settings over the level and stops the clock before saving, so the saved time is the
// one play resumes with. ShowBottom(false) also withdraws a pending banner.
void GameController::OnMenuShow(bool isBack, double time)
{
    PlayEffect("click");
    UIParams params{isBack, time};
    if (isBack)
        UIManager::Instance()->ShowUIWithoutAnim(UIPath::SettingPanel, false, params);
    else
        UIManager::Instance()->ShowUI(UIPath::SettingPanel, false, params);
    StopTimer();
    SaveLevelHistory();
    ShowBottom(false);
}

bool GameController::IsDailyLevel() const
{
    return m_GameMode == GameMode::Daily && m_DayData != nullptr;
}

// True after a lost daily puzzle as well, since GameOver sets the same state for both outcomes.
bool GameController::IsDailyComplete() const
{
    return m_DayData != nullptr && m_CurState == GameState::GameOver;
}

bool GameController::isCompleteShow() const
{
    return NewCompletePanel && NewCompletePanel->IsShown();
}

// The remainder rule comes before the odd one: level 9 gets "bg_music_asia" although it is odd.
// Level 3 gets "bg_music_culture", level 2 "bg_music_journey", and level 1 is excepted from the
// odd rule and gets "bg_music_journey" too. Daily puzzles go by odd and even alone.
std::string GameController::BgmName(bool daily, int levelId)
{
    const bool odd = levelId % 2 != 0;
    if (daily)
        return odd ? "bg_music_culture" : "bg_music_journey";
    if (levelId % 5 == 4)
        return "bg_music_asia";
    return odd && levelId != 1 ? "bg_music_culture" : "bg_music_journey";
}

void GameController::StartBgm()
{
    AudioModule::Instance().PlayBackgroundMusic(BgmName(IsDailyLevel(), m_LevelID));
}

// Tutorial.

void GameController::OnLevelLoaded()
{
    if (!IsGuide())
        return;
    if (GuideObj && GameManager::Instance->IsPad)
        if (auto* rect = engine::RectTransform::Of(GuideObj.Get())) {
            engine::Vector2 at = rect->AnchoredPosition();
            rect->SetAnchoredPosition({at.x, 210});
        }
    SetActive(GuideObj, true);
    SetActive(GuideStep1Obj, true);
    SetActive(GuideStep2Obj, false);
    if (Board)
        Board->UseHintProp();
}

// The first matched pair moves the tutorial to step two with another free hint, the second ends
// it. Once isGuide is false, further pairs return at the top. The toolbar stays hidden until the
// next level is loaded.
void GameController::OnPairMatched()
{
    if (!IsGuide())
        return;
    if (GuideStep1Obj && GuideStep1Obj->ActiveSelf()) {
        SetActive(GuideObj, true);
        SetActive(GuideStep1Obj, false);
        SetActive(GuideStep2Obj, true);
        if (Board)
            Board->UseHintProp();
    } else {
        SetActive(GuideObj, false);
        GameManager::Instance->isGuide = false;
    }
}

// Opening returns false; closing returns true only if the overlay was really open. Closing also
// stores that the guide has been seen, which the board reads back through its TurnOverGuide hook,
// before EndGuide is called.
bool GameController::OnTurnOverCardShow(bool isShow)
{
    if (m_CurState != GameState::Start)
        return false;
    if (isShow) {
        SetActive(TurnOverGuideObj, true);
        return false;
    }
    if (TurnOverGuideObj && TurnOverGuideObj->ActiveSelf()) {
        PlayerDataModule::Instance().SetTurnOverGuide(true);
        TurnOverGuideObj->SetActive(false);
        if (Board)
            Board->EndGuide();
        return true;
    }
    return false;
}

void GameController::OnTurnOverHandGuideShow(bool isShow, engine::Vector3 position, float scale)
{
    if (!TurnOverHandGuideObj)
        return;
    if (isShow) {
        TurnOverHandGuideObj->SetActive(true);
        TurnOverHandGuideObj->GetTransform()->SetPosition(position);
        TurnOverHandGuideObj->GetTransform()->SetLocalScale({scale, scale, scale});
        SendEvent("GuideHandShow");
    } else if (TurnOverHandGuideObj->ActiveSelf()) {
        TurnOverHandGuideObj->SetActive(false);
    }
}

void GameController::RefreshBackgroundThemeChange()
{
    if (!Background || !DataManager::Instance)
        return;
    // Keeps the present picture when the theme has no sprite to offer.
    if (engine::SpritePtr sprite = DataManager::Instance->GameBackground())
        Background->SetSprite(sprite);
}

// Toolbar.

bool GameController::Refused() const
{
    return m_CurState != GameState::Start || (Board && Board->IsPointCardDown);
}

// Takes one off without checking the stock, so callers must have seen a count above zero. The
// spend is reported and the buttons are redrawn from the new count.
void GameController::TakeProp(Resource resource)
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    switch (resource) {
    case Resource::Bomb: player.SetBombPropCount(player.BombPropCount() - 1); break;
    case Resource::Hint: player.SetHintPropCount(player.HintPropCount() - 1); break;
    case Resource::Shuffle: player.SetShufflePropCount(player.ShufflePropCount() - 1); break;
    case Resource::Highlight: player.SetHighlightPropCount(player.HighlightPropCount() - 1); break;
    case Resource::Revive: player.SetRevivePropCount(player.RevivePropCount() - 1); break;
    }
    Lumafen::AnalyticsManager::SpendVirtualCurrency(EnumName(resource), 1, EnumName(ResType::Spend),
                                                    EnumName(GetResCart()));
    RefreshPropCount();
}

void GameController::OpenFreeProp(PropType type) const
{
    UIManager::Instance()->ShowUI(UIPath::FreePropPanel, false, UIParams{type});
}

void GameController::OnBombClick()
{
    PlayEffect("click");
    if (Refused())
        return;
    // Starts the clock even if no bomb is left and the free-prop panel opens instead.
    StartTimer(true);
    PlayerDataModule& player = PlayerDataModule::Instance();
    if (player.BombPropCount() <= 0) {
        OpenFreeProp(PropType::Bomb);
    } else {
        if (Board)
            Board->UseBombProp();
        TakeProp(Resource::Bomb);
    }
    SendEvent("BombClick");
    ShowBannerDelay();
}

void GameController::OnHintClick()
{
    PlayEffect("hint");
    if (Refused())
        return;
    PlayerDataModule& player = PlayerDataModule::Instance();
    if (player.HintPropCount() <= 0) {
        // The hint is charged, and the Combo star for playing without help given up, only if the
        // board reports that it used one.
        OpenFreeProp(PropType::Hint);
    } else if (Board && Board->UseHintProp()) {
        TakeProp(Resource::Hint);
        EventManager::Instance().TriggerEvent(EventName::EVENT_USE_HINT_OR_SHUFFLE);
    }
    SendEvent("HintClick", m_LevelID);
    ShowBannerDelay();
}

void GameController::OnShuffleClick()
{
    PlayEffect("shuffle");
    if (Refused())
        return;
    PlayerDataModule& player = PlayerDataModule::Instance();
    if (player.ShufflePropCount() <= 0) {
        OpenFreeProp(PropType::Shuffle);
    } else {
        if (Board)
            Board->UseShuffleProp();
        TakeProp(Resource::Shuffle);
        // Raised only after a real shuffle; opening the free-prop panel does not cost the Combo
        // star.
        EventManager::Instance().TriggerEvent(EventName::EVENT_USE_HINT_OR_SHUFFLE);
    }
    SendEvent("ShuffleClick", m_LevelID);
    ShowBannerDelay();
}

void GameController::OnHighlightClick()
{
    PlayEffect("click");
    if (Refused())
        return;
    PlayerDataModule& player = PlayerDataModule::Instance();
    // Unlike the other props, an empty stock or a highlight already in use ends the click here,
    // without an analytics event or a new banner delay.
    if (player.HighlightPropCount() <= 0) {
        OpenFreeProp(PropType::Highlight);
        return;
    }
    if (!Board || Board->IsUsedHighlightProp())
        return;
    Board->UseHighlightProp();
    TakeProp(Resource::Highlight);
    SendEvent("LightClick", m_LevelID);
    ShowBannerDelay();
}

// Undo has no stock, so nothing is counted or taken.
void GameController::OnUndoClick()
{
    PlayEffect("click");
    if (Refused())
        return;
    if (Board)
        Board->UseUndoProp();
    SendEvent("UndoClick", m_LevelID);
    ShowBannerDelay();
}

void GameController::OnMenuClick()
{
    OnMenuShow(false, 10000);
    SendEvent("PauseButtonClick");
}

void GameController::OnBackgroundClick()
{
    ShowBottom(true);
}

// Stops the clock and saves before the play panel opens, so the level can be resumed from this
// point.
void GameController::OnHomeClick()
{
    PlayEffect("click");
    if (Refused())
        return;
    StopTimer();
    SaveLevelHistory();
    SendEvent("GameHomeBtnClick");
    // Opens the play panel on the tab whose content the red point refers to: 2 for quests and
    // feats, 0 for the daily puzzle, and 1 otherwise.
    int tab = 1;
    if (DataManager::Instance) {
        switch (DataManager::Instance->GetPlayBtnState()) {
        case PlayBtnState::Events_Quest:
        case PlayBtnState::Events_Feats: tab = 2; break;
        case PlayBtnState::Daily_Puzzle: tab = 0; break;
        case PlayBtnState::None:
        case PlayBtnState::Unlock_Special: tab = 1; break;
        }
    }
    UIManager::Instance()->ShowUI(UIPath::PlayPanel, true, UIParams{tab});
    ShowBottom(false);
}

// Each button shows either its count or the add mark, never both: at 0 or below the mark appears
// and the number is hidden.
void GameController::RefreshPropCount()
{
    const PlayerDataModule& player = PlayerDataModule::Instance();
    const std::array<std::pair<PropButton*, int>, 4> props{{
        {&HighlightBtn, player.HighlightPropCount()},
        {&ShuffleBtn, player.ShufflePropCount()},
        {&HintBtn, player.HintPropCount()},
        {&BombBtn, player.BombPropCount()},
    }};
    for (const auto& [button, count] : props) {
        SetActive(button->Add, count <= 0);
        SetActiveOf(button->Count, count > 0);
        SetText(button->Count, std::to_string(count));
    }
}

// Goes by the stored game mode rather than m_GameMode; a value without a case of its own is
// reported as Relax.
ResCart GameController::GetResCart()
{
    switch (PlayerDataModule::Instance().CurrentGameMode()) {
    case GameMode::Combo: return ResCart::ComboGame;
    case GameMode::Hero: return ResCart::HeroGame;
    case GameMode::Daily: return ResCart::Daily;
    case GameMode::Relax: break;
    }
    return ResCart::RelaxGame;
}

// Banners and interstitials.

int GameController::GateLevel()
{
    if (Lumafen::FirebaseRemoteConfig::GetBoolValue(RemoteConfigDefine::review_show_state,
                                                    RemoteConfigDefine::review_show_state_default))
        return 6;
    return static_cast<int>(Lumafen::FirebaseRemoteConfig::GetLongValue(
        RemoteConfigDefine::config_ad_start_level, RemoteConfigDefine::config_ad_start_level_default));
}

// Holds ads back only on early Relax levels not played before. With a gate of 6, a new level 5 is
// kept free, level 6 is not, and neither is an old level 5 played again.
bool GameController::IsAdGated() const
{
    return m_GameMode == GameMode::Relax && PlayerDataModule::Instance().CurrentLevel() < GateLevel() &&
           !m_IsOldLevel;
}

void GameController::ShowBannerDelay()
{
    // A call armed on an earlier level would otherwise show a banner on a level that the gate keeps free of them.
    CancelInvoke(kBannerCall);
    m_BannerPending = false;
    if (IsGuide() || IsAdGated())
        return;
    m_BannerPending = true;
    engine::Ref<GameController> self(this);
    // The call was cancelled above, so at most one is pending and each new request starts the
    // delay over.
    Invoke(kBannerCall, BannerDelay, [self] {
        if (self) {
            self->m_BannerPending = false;
            self->ShowBanner();
        }
    });
}

void GameController::ShowBanner()
{
    // Conditions may have changed during the delay, so they are tested again now. A banner not
    // loaded yet arms another delay, which repeats until one is ready; an open end screen or panel
    // drops the request, and ShowBottom(true) or the next prop click arms it again.
    if (isCompleteShow())
        return;
    if (!Lumafen::AdManager::IsBannerLoaded()) {
        ShowBannerDelay();
        return;
    }
    engine::Log::Info("ShowBanner ");
    if (UIManager::CheckInstance() && UIManager::Instance()->GetLastOpenUI())
        return;
    if (!BottomTools) {
        Lumafen::AdManager::ShowBanner();
        return;
    }
    engine::Object* bar = BottomTools.Get();
    engine::RectTransform* rect = engine::RectTransform::Of(bar);
    // Moves the bottom bar first and shows the banner only when the tween has finished.
    engine::Tweens::To<float>(
        bar, [rect] { return rect->AnchoredPosition().y; },
        [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); }, -460.0f, 0.3f)
        .OnComplete([] { Lumafen::AdManager::ShowBanner(); });
}

// Undoes ShowBanner: withdraws the pending call, brings the bar back to y 0 and hides the banner.
// With isContinue the delay starts again; callers that leave the board pass false.
void GameController::ShowBottom(bool isContinue)
{
    CancelInvoke(kBannerCall);
    m_BannerPending = false;
    if (BottomTools) {
        engine::Object* bar = BottomTools.Get();
        engine::RectTransform* rect = engine::RectTransform::Of(bar);
        // A slide still under way would go on writing the same y as the new one, so it is ended
        // first.
        engine::Tweens::Kill(bar);
        engine::Tweens::To<float>(
            bar, [rect] { return rect->AnchoredPosition().y; },
            [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); }, 0.0f, 0.3f);
    }
    Lumafen::AdManager::HideBanner();
    if (isContinue)
        ShowBannerDelay();
}

bool GameController::ShowInterstitial(const std::string& placement)
{
    if (IsAdGated())
        return false;
    return Lumafen::AdManager::ShowInterstitial(placement, nullptr, nullptr, 0);
}

// End of a level.

void GameController::GameOver(bool isSuccess)
{
    if (m_CurState == GameState::GameOver)
        return;
    m_CurState = GameState::GameOver;
    ShowBottom(false);
    EventManager::Instance().TriggerEvent(EventName::EVENT_GAME_OVER, isSuccess);
    StopTimer();

    const int currentTime = GetPassTime();
    int bestTime = -1;
    DataManager* data = DataManager::Instance.Get();
    if (isSuccess) {
        bestTime = DataManager::GetBestTime(m_GameMode, m_LevelID, currentTime);
        // A win extends the row only if no revive was used, a loss resets it, and a win after a
        // revive leaves it unchanged.
        if (!m_IsRevive && data)
            data->UpdateTask(TaskType::LevelInRow, 1);
    } else if (data) {
        data->UpdateTask(TaskType::LevelInRow, 0);
    }
    // Read before the result is saved, so that BookUnlock can tell afterwards whether this result
    // raised it.
    const int oldLevel = DataManager::GetUnlockLevel();

    if (m_GameMode == GameMode::Daily && m_DayData) {
        // Pass state and stars are read before the save, so the end screen can compare the new
        // result with what the day held earlier.
        const bool isOldPass = m_DayData->IsPass();
        const int oldStarNum = m_DayData->StarNum();
        SaveLevelHistory();
        DailyGameOver(isSuccess, currentTime, bestTime, oldLevel, isOldPass, oldStarNum);
    } else {
        SaveLevelHistory();
        CommonGameOver(isSuccess, currentTime, bestTime, oldLevel);
    }
}

// Compares the unlock value with the one from before the result and does nothing if it has not
// grown. Otherwise it is merged into the stored flags, so earlier ones stay: 1 stored and 2 new
// gives 3. The event then brings RefreshRedPoint up to date.
void GameController::BookUnlock(int oldLevel)
{
    const int unlock = DataManager::GetUnlockLevel();
    if (unlock <= oldLevel)
        return;
    const int flags = StoredPrefsUtil::GetInt(GameDefine::UnlockSpecialMode, GameDefine::UnlockSpecialModeDefault);
    StoredPrefsUtil::SetInt(GameDefine::UnlockSpecialMode, flags | unlock);
    EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
}

void GameController::CommonGameOver(bool isSuccess, int currentTime, int bestTime, int oldLevel)
{
    int starCount = 0;
    if (isSuccess) {
        DataManager* data = DataManager::Instance.Get();
        if (data && m_GameMode == GameMode::Relax)
            data->UpdateTask(TaskType::Relax);
        else if (data && m_GameMode == GameMode::Hero)
            data->UpdateTask(TaskType::HeroLevel);
        // The order matters: the stars are counted and saved under the level just won, the unlock
        // is checked against that save, and only then does m_LevelID move on to the next level.
        starCount = StarCount();
        m_IsOldLevel = data ? data->SaveStar(m_GameMode, m_LevelID, starCount) : m_IsOldLevel;
        BookUnlock(oldLevel);
        ++m_LevelID;
        PlayerDataModule& player = PlayerDataModule::Instance();
        player.SetCurrentLevel(m_LevelID);
        if (player.CurrentMaxLevel() < m_LevelID)
            player.SetCurrentMaxLevel(m_LevelID);
    }
    engine::Ref<GameController> self(this);
    // Mode, times and stars are copied for the delayed call, but m_LevelID and m_IsOldLevel are
    // read when it runs. After a win the screen therefore receives the number of the next level,
    // after a loss that of the same one.
    const GameMode mode = m_GameMode;
    m_EndPanelWait = TimeManager::Instance()->WaitForAction(
        EndPanelDelay, [self, isSuccess, mode, currentTime, bestTime, starCount] {
            if (!self)
                return;
            if (isSuccess) {
                if (self->NewCompletePanel)
                    self->NewCompletePanel->Complete(mode, self->m_IsOldLevel, true, self->m_LevelID, starCount,
                                                     currentTime, bestTime);
                else
                    engine::Log::Info("Level won; no success screen to show");
            } else if (self->CompletePanel) {
                // A loss has no stars and no best time, hence 0 and -1.
                self->CompletePanel->Complete(mode, self->m_IsOldLevel, false, self->m_LevelID, 0, currentTime, -1);
            } else {
                engine::Log::Info("Level lost; no failure screen to show");
            }
        });
}

// Day results are already saved by GameOver, so this only books the unlock and the task and
// schedules the screen. Unlike a common win, the level number does not move on.
void GameController::DailyGameOver(bool isSuccess, int currentTime, int bestTime, int oldLevel, bool isOldPass,
                                   int oldStarNum)
{
    if (isSuccess) {
        BookUnlock(oldLevel);
        if (DataManager::Instance)
            DataManager::Instance->UpdateTask(TaskType::DailyPuzzle);
    }
    engine::Ref<GameController> self(this);
    // Copied so that the screen shows the day that was played, whatever m_DayData holds when the
    // delay ends.
    const DailyPuzzleDayPtr day = m_DayData;
    m_EndPanelWait = TimeManager::Instance()->WaitForAction(
        EndPanelDelay, [self, day, isSuccess, currentTime, bestTime, isOldPass, oldStarNum] {
            if (!self)
                return;
            if (isSuccess) {
                SendEvent("DailyLevelSuccess", self->m_LevelID);
                if (self->DailyCompletePanel)
                    self->DailyCompletePanel->Complete(day, isOldPass, oldStarNum, currentTime, bestTime);
            } else {
                SendEvent("DailyLevelFailed", self->m_LevelID);
                if (self->DailyFailureUI)
                    self->DailyFailureUI->Show(day);
            }
        });
}

// Combo has its own star rules and takes elapsed seconds. Elsewhere each bound passed is a star:
// with a limit of 100, 3000 ticks left beat 0 and 2500 but not 5000 and give two; exactly 5000
// also gives two.
int GameController::StarCount() const
{
    const int limit = Limit();
    if (m_GameMode == GameMode::Combo && Combo)
        return Combo->GetStarNum(GetPassTime() / 50);
    return (m_CurrentTime > 0 ? 1 : 0) + (m_CurrentTime > limit * 25 ? 1 : 0) + (m_CurrentTime > limit * 50 ? 1 : 0);
}

// The state has to leave GameOver first, because LockGame ignores calls while it is set. The clock
// is not started here; m_IsTimerStart is still set, so the next StartTimer, with either value,
// runs it on from the time left.
void GameController::Revive()
{
    m_CurState = GameState::Start;
    EventManager::Instance().TriggerEvent(EventName::EVENT_GAME_REVIVE);
    if (Board)
        Board->Revive();
    m_IsRevive = true;
}

// Clears the saved progress before loading, since both load paths would otherwise resume the old
// board. A daily puzzle restarts its own day and ignores the level number.
void GameController::Retry(int level)
{
    if (IsDailyLevel()) {
        const DailyPuzzleDayPtr day = m_DayData;
        day->ClearLevelData(false);
        PlayDailyLevel(day);
        return;
    }
    StoredPrefsUtil::SetString(GetHistoryPrefs(), "");
    if (m_GameMode == GameMode::Combo) {
        // Resolved here as well as in Load, because the Combo data to forget must be that of the
        // level about to start, and it has to be gone before LevelStart reads it back.
        if (level == -100)
            level = PlayerDataModule::Instance().CurrentLevel();
        if (Combo)
            Combo->ClearLevelData(level);
    }
    Load(m_GameMode, level);
}

void GameController::LockGame(bool isLock)
{
    // A booked level stays booked: a lock taken by an animation that outlives the result must not reopen it.
    if (m_CurState == GameState::GameOver)
        return;
    // Locks are not counted: a single unlock returns to Start however many locks came before it,
    // and an unlock without a lock changes nothing.
    if (isLock || m_CurState == GameState::Lock)
        m_CurState = isLock ? GameState::Lock : GameState::Start;
}

// Tells both screens, because a win opens NewCompletePanel and a loss CompletePanel.
void GameController::CompleteNoInter()
{
    if (CompletePanel)
        CompletePanel->SetHasInter(false);
    if (NewCompletePanel)
        NewCompletePanel->RemoveInter();
}

} // namespace game
