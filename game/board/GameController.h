#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/EnumNames.h"
#include "game/core/EventInfo.h"
#include "game/core/GameMode.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/GameLevel.h"
#include "game/data/LevelHistoryData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {
class Button;
class HorizontalLayoutGroup;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class CardController;
class ComboController;

enum class GameState { Start = 0, GameOver = 1, Lock = 2 };

// The analytics vocabulary of prop grants and spends, sent by member name.
enum class Resource { Bomb = 0, Highlight = 1, Hint = 2, Shuffle = 3, Revive = 4 };
enum class ResType { Ad = 0, Reward = 3, AdReward = 4, Spend = 5 };
enum class ResCart {
    RelaxGame = 0, ComboGame = 1, HeroGame = 2, RelaxGameAd = 3, ComboGameAd = 4, HeroGameAd = 5,
    GameAd = 6, PauseAd = 7, Daily = 8, Feat = 9, FeatAd = 10, Quest = 11
};

template <> struct EnumMembers<Resource> {
    static constexpr std::array<std::pair<Resource, std::string_view>, 5> list{{
        {Resource::Bomb, "Bomb"},
        {Resource::Highlight, "Highlight"},
        {Resource::Hint, "Hint"},
        {Resource::Shuffle, "Shuffle"},
        {Resource::Revive, "Revive"},
    }};
};
template <> struct EnumMembers<ResType> {
    static constexpr std::array<std::pair<ResType, std::string_view>, 4> list{{
        {ResType::Ad, "Ad"}, {ResType::Reward, "Reward"}, {ResType::AdReward, "AdReward"}, {ResType::Spend, "Spend"},
    }};
};
template <> struct EnumMembers<ResCart> {
    static constexpr std::array<std::pair<ResCart, std::string_view>, 12> list{{
        {ResCart::RelaxGame, "RelaxGame"},
        {ResCart::ComboGame, "ComboGame"},
        {ResCart::HeroGame, "HeroGame"},
        {ResCart::RelaxGameAd, "RelaxGameAd"},
        {ResCart::ComboGameAd, "ComboGameAd"},
        {ResCart::HeroGameAd, "HeroGameAd"},
        {ResCart::GameAd, "GameAd"},
        {ResCart::PauseAd, "PauseAd"},
        {ResCart::Daily, "Daily"},
        {ResCart::Feat, "Feat"},
        {ResCart::FeatAd, "FeatAd"},
        {ResCart::Quest, "Quest"},
    }};
};

// What the level controller needs of the end screens, which live in the game scene and are built elsewhere. Each
// is optional: without one the hand-off is logged and play simply stays on the finished board.
class INewCompletePanel {
public:
    virtual ~INewCompletePanel() = default;
    virtual void OnStart() = 0;
    virtual void OnLevelLoaded(bool isOldLevel) = 0;
    // A won level; `CurrentLevel` is already the next level's id, `time` the ticks the play used.
    virtual void Complete(GameMode gameMode, bool isOldLevel, bool isSuccess, int CurrentLevel, int PassLevelStarNum,
                          int time, int bestTime) = 0;
    virtual void RemoveInter() = 0;
    virtual bool IsShown() const = 0;
    // Hides the panel and the level-end screen behind it.
    virtual void Hide() = 0;
};

class ICompletePanel {
public:
    virtual ~ICompletePanel() = default;
    virtual void OnStart() = 0;
    // A level lost at a dead end.
    virtual void Complete(GameMode gameMode, bool isOldLevel, bool isSuccess, int CurrentLevel, int PassLevelStarNum,
                          int time, int bestTime) = 0;
    virtual void SetHasInter(bool hasInter) = 0;
};

class IDailyCompletePanel {
public:
    virtual ~IDailyCompletePanel() = default;
    virtual void OnStart() = 0;
    virtual void Complete(const DailyPuzzleDayPtr& dayData, bool isOldPass, int oldStarNum, int time,
                          int bestTime) = 0;
};

class IDailyFailureUI {
public:
    virtual ~IDailyFailureUI() = default;
    virtual void Show(const DailyPuzzleDayPtr& dayData) = 0;
};

// One end screen as the level controller holds it: a component of the game scene, which reads as nothing once it
// is destroyed, or an object that the link keeps alive (a test's fake).
template <typename I> class SceneLink {
public:
    SceneLink() = default;
    SceneLink(std::nullptr_t) {}
    template <typename U>
        requires std::is_convertible_v<U*, I*>
    SceneLink(std::shared_ptr<U> owned) : m_Ptr(owned.get()), m_Owned(std::move(owned))
    {
    }
    template <typename C>
        requires(std::is_convertible_v<C*, I*> && std::is_base_of_v<engine::Trackable, C>)
    SceneLink(C* component) : m_Ptr(component), m_Life(component ? component->Life() : nullptr)
    {
    }

    I* Get() const { return m_Life && !m_Life->alive ? nullptr : m_Ptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* m_Ptr = nullptr;
    std::shared_ptr<void> m_Owned;
    std::shared_ptr<engine::LifeToken> m_Life;
};

// The controller of the level on the game screen: it starts a Relax, Combo or Hero level or a daily puzzle from a
// saved board or from the level file, runs the level clock and the header stars, saves the board whenever play is
// interrupted, picks the music, drives the tutorial, the props toolbar and the banner timing, and books a finished
// level before handing it to the end screens half a second later. A component of the game scene, built by the
// scene's template, which sets the display fields below; it fills the board's hooks on creation and keeps itself
// in Instance. Main thread only.
//
// The state is Start while playing, Lock while the board animates and GameOver once a result is booked; GameOver
// is left only by a new start, a retry or a revive, so a level is booked once.
class GameController : public engine::Component {
public:
    // The stored-preference key of a common level's saved board; {0} is empty for Relax, else the mode's name.
    static constexpr const char* LevelHistoryStr = "LevelHistoryStr{0}";
    // Ticks of the clock per limit unit, and seconds per tick.
    static constexpr int TicksPerLimit = 100;
    static constexpr float TickSeconds = 0.02f;
    static constexpr float BannerDelay = 8;
    static constexpr float EndPanelDelay = 0.5f;

    static inline engine::Ref<GameController> Instance;

    // A toolbar prop button with its count text and its add mark.
    struct PropButton {
        engine::Ref<engine::Button> Btn;
        engine::Ref<engine::Text> Count;
        engine::Ref<engine::Object> Add;
    };

    // Display, set by the scene template.
    engine::Ref<CardController> Board;
    engine::Ref<ComboController> Combo;
    // The toolbar and the time block (rect transforms on these objects).
    engine::Ref<engine::Object> BottomTools;
    engine::Ref<engine::HorizontalLayoutGroup> BottomLayout;
    PropButton BombBtn, HintBtn, ShuffleBtn, HighlightBtn;
    engine::Ref<engine::Button> UndoBtn;
    engine::Ref<engine::Button> MenuBtn;
    engine::Ref<engine::Button> BackgroundBtn;
    engine::Ref<engine::Button> HomeBtn;
    engine::Ref<engine::Object> HomeRedPoint;
    engine::Ref<engine::Object> HeadTools;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Object> CommonTitle;
    engine::Ref<engine::Object> m_DailyObj;
    engine::Ref<engine::Text> DayText;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Image> SliderImage;
    engine::Ref<engine::Object> m_TimeRect;
    std::array<engine::Ref<engine::Object>, 3> FillStarList;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Object> GuideObj;
    engine::Ref<engine::Object> GuideStep1Obj;
    engine::Ref<engine::Object> GuideStep2Obj;
    engine::Ref<engine::Object> TurnOverGuideObj;
    engine::Ref<engine::Object> TurnOverHandGuideObj;
    // The end screens, set by the scene template.
    SceneLink<INewCompletePanel> NewCompletePanel;
    SceneLink<ICompletePanel> CompletePanel;
    SceneLink<IDailyCompletePanel> DailyCompletePanel;
    SceneLink<IDailyFailureUI> DailyFailureUI;

    // Level start.

    // Starts or resumes a Relax, Combo or Hero level; -100 is the stored current level of the mode.
    void Load(GameMode gameMode, int level);
    // Opens a daily puzzle day: the day being played with a board only resumes the clock.
    void TryPlayDailyLevel(const DailyPuzzleDayPtr& dayData);
    void PlayDailyLevel(const DailyPuzzleDayPtr& dayData);

    // Clock.

    // true: the player starts the clock; false: a screen over the game closed, resume if the player had started.
    void StartTimer(bool startTimer);
    void StopTimer();
    int GetPassTime() const;
    // "m:ss" of a tick count.
    static std::string GetFormatTime(int count);
    void UpdateStar();

    // Saved board.

    void SaveLevelHistory();
    // The saved board of the mode, or nothing when none is kept or the text is not a board (logged).
    std::optional<LevelHistoryData> GetLevelHistory() const;
    std::string GetHistoryPrefs() const;
    static std::string GetHistoryPrefs(GameMode gameMode);

    void OnMenuShow(bool isBack, double time);
    bool IsDailyLevel() const;
    bool IsDailyComplete() const;
    bool isCompleteShow() const;
    void StartBgm();
    void StopBgm() {}
    // The music of a level: by mode and id.
    static std::string BgmName(bool daily, int levelId);

    // Tutorial hooks of the board.
    void OnLevelLoaded();
    void OnPairMatched();
    bool OnTurnOverCardShow(bool isShow);
    void OnTurnOverHandGuideShow(bool isShow, engine::Vector3 position, float scale);
    void RefreshBackgroundThemeChange();

    // Toolbar and other buttons.
    void OnBombClick();
    void OnHintClick();
    void OnShuffleClick();
    void OnHighlightClick();
    void OnUndoClick();
    void OnMenuClick();
    void OnBackgroundClick();
    void OnHomeClick();
    void RefreshPropCount();
    static ResCart GetResCart();

    // Banners and interstitials.

    // Whether the level gate keeps ads off: a new Relax level below the gate level.
    bool IsAdGated() const;
    // The gate level of new Relax levels from the remote keys.
    static int GateLevel();
    void ShowBannerDelay();
    void ShowBanner();
    void ShowBottom(bool isContinue);
    bool ShowInterstitial(const std::string& placement);
    bool IsBannerPending() const { return m_BannerPending; }

    // End of a level.

    void GameOver(bool isSuccess);
    int StarCount() const;
    void Revive();
    void Retry(int level);
    void LockGame(bool isLock);
    void CompleteNoInter();

    GameState CurState() const { return m_CurState; }
    GameMode CurGameMode() const { return m_GameMode; }
    int LevelID() const { return m_LevelID; }
    int CurrentTime() const { return m_CurrentTime; }
    bool IsOldLevel() const { return m_IsOldLevel; }
    bool IsTimerStart() const { return m_IsTimerStart; }
    bool IsTimerRunning() const { return m_Clock.IsRunning(); }
    const std::optional<GameLevel>& Level() const { return m_Level; }
    const DailyPuzzleDayPtr& DayData() const { return m_DayData; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine ClockRoutine();
    void WireHooks();
    void WireButtons();
    // Header after a start: three stars, time bar and text, music.
    void ShowLevelHeader();
    // The toolbar's buttons, padding and spacing for a mode.
    void LayoutToolbar(GameMode mode);
    void SetTimeRect(float x);
    int Limit() const;
    // A tap the toolbar refuses: the level is not playing or a tile is pressed.
    bool Refused() const;
    // One prop of the count less, the spend reported, the counts shown.
    void TakeProp(Resource resource);
    void OpenFreeProp(PropType type) const;
    void CommonGameOver(bool isSuccess, int currentTime, int bestTime, int oldLevel);
    void DailyGameOver(bool isSuccess, int currentTime, int bestTime, int oldLevel, bool isOldPass, int oldStarNum);
    void BookUnlock(int oldLevel);
    void OnPlayRedPoint(const EventInfo& info);
    void OnFindMatchPair(const EventInfo& info);
    void RefreshRedPoint();

    GameMode m_GameMode = GameMode::Relax;
    GameState m_CurState = GameState::Start;
    int32_t m_LevelID = -1;
    int32_t m_CurrentTime = 0;
    bool m_IsOldLevel = false;
    std::optional<GameLevel> m_Level;
    DailyPuzzleDayPtr m_DayData;
    bool m_IsTimerStart = false;
    bool m_IsRevive = false;
    engine::RoutineHandle m_Clock;
    engine::RoutineHandle m_EndPanelWait;
    bool m_BannerPending = false;
    bool m_Listening = false;
};

} // namespace game
