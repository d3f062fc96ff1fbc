/*
 * Runs the loading screen as a gate with four conditions: the slider has run, the privacy flow has
 * ended, the titles are dealt with and the game scene is loaded. Start begins the slider and the
 * privacy flow; the end of that flow starts the SDK and the player's data, then the title and
 * scene routines. Each condition sets its own flag, in any order, and ReadyNow lets the scene in
 * once all four are set.
 */
#include "game/core/LoadPanel.h"

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UITweens.h"
#include "game/core/EnumNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/core/UIManager.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseMessage.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// A value outside the three named results gives the empty text.
const char* PermissionName(Lumafen::FirebaseMessage::PermissionResult result)
{
    using Result = Lumafen::FirebaseMessage::PermissionResult;
    switch (result) {
    case Result::GRANTED: return "GRANTED";
    case Result::DENIED: return "DENIED";
    case Result::DENIED_APP_OP: return "DENIED_APP_OP";
    }
    return "";
}

bool TestMode()
{
    // Without a manager the version text is judged directly, by the same rule that Awake uses.
    return GameManager::Instance ? GameManager::Instance->IsTestMode
                                 : GameManager::IsTestVersion(engine::Application::Version());
}

// A highest level of 0 was lost or never written: the level after the best won one, or the current one.
void RepairHighestLevel(GameMode mode, int current, int highest, void (PlayerDataModule::*set)(int))
{
    // Any other value is kept, even one below the current level. With 0 stored, a best won level
    // of 12 and a current level of 10 give 13; a best of 12 and a current level of 15 give 15.
    if (highest != 0)
        return;
    (PlayerDataModule::Instance().*set)(std::max(DataManager::GetMaxLevel(mode) + 1, current));
}

} // namespace

void LoadPanel::ShowPrivacyNotice(const std::function<void()>& continuation)
{
    // The continuation is copied into the lambda because it runs after the delay, when the
    // caller's reference may be gone. Being static, the function needs no live panel.
    Lumafen::StatusManager::Invoke(
        [continuation] {
            const auto& settings = Lumafen::LumafenSettings::Instance();
            Lumafen::PrivacyManager::ShowPrivacyDialog(engine::Application::ProductName(), settings.TermsOfServiceUrl,
                                                       settings.PrivacyPolicyUrl, continuation);
        },
        NoticeDelaySeconds);
}

void LoadPanel::Start()
{
    if (PrivacyObj)
        PrivacyObj->SetActive(false);
    if (ContinueBtn) {
        ContinueBtn->OnClick().AddListener([this] {
            if (PrivacyCallback)
                PrivacyCallback();
            if (PrivacyObj)
                PrivacyObj->SetActive(false);
        });
    }

    UIManager::Instance();
    // Subscribed before the flow starts below, so a notice requested at once already finds its
    // handler.
    m_NoticeSubscription = Lumafen::LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Subscribe(&ShowPrivacyNotice);
    LumaLogger::SetVerboseLogging(TestMode());
    Lumafen::FirebaseMessage::RequestPermission([](Lumafen::FirebaseMessage::PermissionResult result) {
        LumaLogger::Log(fmt::format("Message, RequestPermission {}", PermissionName(result)));
    });
    // The flow may outlive the screen (a notice still waiting when the scene goes); then there is nothing to do.
    Lumafen::PrivacyManager::InitializePrivacyFlow([self = engine::Ref<LoadPanel>(this)] {
        if (self)
            self->OnPrivacyEnd();
    });

    if (LoadingSlider) {
        // The tween holds a Ref, not a bare pointer, so a panel destroyed before the slider ends
        // is noticed and left alone.
        engine::DOValue(LoadingSlider.Get(), 1.0f, SliderSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self = engine::Ref<LoadPanel>(this)] {
                if (!self)
                    return;
                self->sliderReady = true;
                self->ReadyNow();
            });
    } else {
        // With no slider this condition counts as met. ReadyNow need not be called here: the scene
        // routine calls it later in any case.
        sliderReady = true;
    }
}

void LoadPanel::OnDestroy()
{
    Lumafen::LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Unsubscribe(m_NoticeSubscription);
}

void LoadPanel::OnPrivacyEnd()
{
    // On the first call the gate cannot open yet, since the title and scene routines start only
    // further down.
    privacyReady = true;
    ReadyNow();
    engine::Log::Info("Privacy and ATT Flow End");

    // The SDK, and through its completion the ads, start only once the privacy flow is over.
    if (GameManager::Instance)
        GameManager::Instance->InitSDK();
    PlayerDataModule::Instance();
    SettingModule::Instance();
    DailyPuzzleMonthData::Init();
    LumaLogger::Log(
        fmt::format("Loading Panel {}", Lumafen::StatusManager::isFirstOpen ? "True" : "False"));
    // Has to run before the gate can open: ReadyNow reads the guide flag and the style that are
    // set here.
    SetUpFirstOpenOrRepair();

    StartRoutine(LoadTitle());
    StartRoutine(LoadGameScene());
    if (DataManager::Instance) {
        DataManager::Instance->LoadTheme();
        if (Background)
            if (auto sprite = DataManager::Instance->GameBackground())
                Background->SetSprite(sprite);
    }
}

void LoadPanel::SetUpFirstOpenOrRepair()
{
    auto& player = PlayerDataModule::Instance();
    // A first open gets style 1 and the tutorial, and returns before the repair, which is for
    // players with earlier progress.
    if (Lumafen::StatusManager::isFirstOpen) {
        player.SetCurrentStyle(1);
        if (GameManager::Instance)
            GameManager::Instance->isGuide = true;
        LumaLogger::Log(fmt::format("Loading Panel {}", player.CurrentStyle()));
        return;
    }
    RepairHighestLevel(GameMode::Relax, player.CurrentRelaxLevel(), player.CurrentMaxRelaxLevel(),
                       &PlayerDataModule::SetCurrentMaxRelaxLevel);
    RepairHighestLevel(GameMode::Combo, player.CurrentComboLevel(), player.CurrentMaxComboLevel(),
                       &PlayerDataModule::SetCurrentMaxComboLevel);
    RepairHighestLevel(GameMode::Hero, player.CurrentHeroLevel(), player.CurrentMaxHeroLevel(),
                       &PlayerDataModule::SetCurrentMaxHeroLevel);
}

engine::Routine LoadPanel::LoadTitle()
{
    // This pointer stays in the routine because the one awaited below is moved away, and the text
    // is read after the wait.
    std::shared_ptr<engine::TextRequest> request = engine::Resources::LoadTextAsync("Levels/title");
    // A named operand: g++ 12 destroys temporaries of a co_await operand twice.
    std::shared_ptr<engine::AsyncOperation> wait = request;
    co_await std::move(wait);
    if (!request->Text())
        engine::Log::Warning("LoadPanel: the title list \"Levels/title\" is missing; no titles this run");
    else if (DataManager::Instance)
        DataManager::Instance->LoadTitle(*request->Text());
    // Set even when the list is missing, so a lost title file does not keep the player on this
    // screen.
    titleReady = true;
    ReadyNow();
}

engine::Routine LoadPanel::LoadGameScene()
{
    // Waiting a frame lets OnPrivacyEnd finish the theme and background before the scene load
    // begins.
    co_await engine::NextFrame{};
    m_SceneLoad = engine::SceneManager::LoadSceneAsync("Game");
    // The scene flag then stays false, so the gate never opens and ReadyNow never reaches the null
    // load.
    if (!m_SceneLoad) {
        engine::Log::Error("LoadPanel: the scene \"Game\" is not registered; staying on the loading screen");
        co_return;
    }
    // Holds the loaded scene back until ReadyNow allows it; otherwise it could replace this screen
    // before the other conditions are met.
    m_SceneLoad->SetAllowSceneActivation(false);
    while (!m_SceneLoad->IsDone()) {
        // With activation held, 0.9 already counts as loaded. Waiting for IsDone instead would
        // mean waiting for the very gate that this flag helps to open.
        if (m_SceneLoad->Progress() >= 0.9f) {
            sceneReady = true;
            ReadyNow();
        }
        co_await engine::NextFrame{};
    }
}

void LoadPanel::ReadyNow()
{
    // The scene routine calls this every frame once the scene is ready, so m_GateOpened keeps the
    // steps below to a single run.
    if (!(sceneReady && titleReady && sliderReady && privacyReady) || m_GateOpened)
        return;
    m_GateOpened = true;
    UIManager::Instance()->SceneChanged();
    m_SceneLoad->SetAllowSceneActivation(true);
    // Comes after the activation, so a tutorial run still enters the game and skips only the two
    // events.
    if (GameManager::Instance && GameManager::Instance->isGuide)
        return;
    const auto& player = PlayerDataModule::Instance();
    // The value is part of the event's name, with no parameters: style 1 is sent as "Style_1".
    Lumafen::AnalyticsManager::SendEvent(fmt::format("Style_{}", player.CurrentStyle()), Lumafen::ParamMap{});
    Lumafen::AnalyticsManager::SendEvent(fmt::format("Background_{}", player.BackgroundTheme()), Lumafen::ParamMap{});
}

} // namespace game
