/*
 * Ties the app shell's life to the SDK's events and to the stored day count. Awake publishes the
 * instance, fixes test mode and subscribes the two static map fillers; OnDestroy takes those
 * subscriptions back. InitSDK is left to the caller and reads the test mode that Awake set, so it
 * must come after Awake. ShowMessage builds a toast under the shell's own parent and cleans up
 * when the template is unusable.
 */
#include "game/core/GameManager.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/core/EnumNames.h"
#include "game/core/GameDefine.h"
#include "game/core/GameMode.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/MessagePanel.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdSdkConfig.h"
#include "sdk/core/LumafenSdk.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/StatusManager.h"

namespace game {

namespace {

// The day of the year has at most three digits, so it never runs into the year: day 60 of 2024
// gives 2024060. Any real date is thus at least 1000, which tells it apart from the older bare day
// number.
int DateSign(const engine::DateTime& day) { return day.Year() * 1000 + day.DayOfYear(); }

} // namespace

bool GameManager::IsTestVersion(std::string_view version)
{
    if (version.empty())
        return false;
    // Only the last character decides: "1.0.11" is a test build, "1.0.10" is not, and neither is a
    // version that ends in a letter.
    const char last = version.back();
    return last == '1' || last == '3' || last == '5' || last == '7' || last == '9';
}

bool GameManager::IsTablet()
{
    // The casts keep the fraction that an integer division would drop. A 1536 x 2048 screen gives
    // 1.33 and is a tablet; 1080 x 1920 gives 1.78 and is not. The test expects portrait: any
    // landscape screen falls below the limit.
    return static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width()) < 1.66f;
}

void GameManager::Awake()
{
    Instance = this;
    engine::Object::DontDestroyOnLoad(GetObject());
    IsTestMode = IsTestVersion(engine::Application::Version());
    // Both handlers are static and hold no pointer to this object; the ids are kept because
    // OnDestroy needs them to unsubscribe.
    m_PublicParams = Lumafen::LumaEventHandler::OnPublicParamsEvent.Subscribe(&AddPublicParams);
    m_RemoteDefaults = Lumafen::LumaEventHandler::OnDefaultRemoteConfigEvent.Subscribe(&AddRemoteDefaults);
}

void GameManager::OnDestroy()
{
    Lumafen::LumaEventHandler::OnPublicParamsEvent.Unsubscribe(m_PublicParams);
    Lumafen::LumaEventHandler::OnDefaultRemoteConfigEvent.Unsubscribe(m_RemoteDefaults);
    // Another manager may have put itself in Instance since; then its entry has to stay.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void GameManager::Start()
{
    IsPad = IsTablet();
    engine::Time::SetTargetFrameRate(60);
    CountActiveDay();
}

void GameManager::CountActiveDay()
{
    const engine::DateTime today = engine::Clock::Today();
    // Only the latest counted date is kept, and it is compared for equality, not order.
    const int stored = StoredPrefsUtil::GetInt(GameDefine::CurrentDate, GameDefine::CurrentDateDefault);
    // A store from before the year was kept holds the day of the year; the same day counts as already counted.
    const bool counted = stored >= 1000 ? stored == DateSign(today) : stored == today.DayOfYear();
    if (counted) {
        // Rewrites an old bare day number without raising the count. A stored 45 read on day 45 of
        // 2024 becomes 2024045; left as 45, it would also match day 45 of the next year.
        if (stored < 1000)
            StoredPrefsUtil::SetInt(GameDefine::CurrentDate, DateSign(today));
        return;
    }
    StoredPrefsUtil::SetInt(GameDefine::CurrentDate, DateSign(today));
    auto& player = PlayerDataModule::Instance();
    player.SetCurrentActivteDay(player.CurrentActivteDay() + 1);
}

void GameManager::ShowMessage(const std::string& text)
{
    engine::Transform* parent = GetObject()->GetTransform()->Parent();
    engine::Object* toast =
        engine::Resources::Instantiate(MessagePanel::TemplatePath, parent ? parent->GetObject() : nullptr);
    MessagePanel* panel = toast ? toast->GetComponent<MessagePanel>() : nullptr;
    // Covers two failures: no object was made, or one was made without a MessagePanel. The second
    // leaves an object behind, which is destroyed here.
    if (!panel) {
        engine::Log::Error("No toast template \"{}\" for \"{}\"", MessagePanel::TemplatePath, text);
        if (toast)
            engine::Object::Destroy(toast);
        return;
    }
    engine::Transform* transform = toast->GetTransform();
    // Puts the toast at its parent's origin, unrotated and at scale 1, whatever transform it got
    // when it was made.
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalEulerAngles({0, 0, 0});
    transform->SetLocalScale({1, 1, 1});
    panel->Show(text);
}

void GameManager::InitSDK()
{
    // The ads start inside the completion, so not before the SDK reports back. The lambda captures
    // nothing and does not depend on this object still being alive.
    Lumafen::LumafenSdk::Initialize(IsTestMode, [] {
        engine::Log::Info("Load Ad");
        Lumafen::AdManager::Initialize(Lumafen::AdSdkConfig());
    });
}

bool GameManager::InHours(double hours) const { return Lumafen::StatusManager::InHours(hours); }

// This number comes from the SDK's own status, not from the player's count that CountActiveDay
// raises.
int GameManager::ActiveDay() const { return Lumafen::StatusManager::ActiveDays(); }

void GameManager::AddRemoteDefaults(Lumafen::ParamMap& configDict)
{
    configDict.Set("rewarded_ad_cs_config", int32_t{8});
    configDict.Set("mahjong_aeo_first_day_level", int32_t{10});
    configDict.Set("mahjong_ad_start_level", int32_t{4});
    configDict.Set("mahjong_review_show_state", true);
    configDict.Set("mahjong_new_complete_default", true);
    configDict.Set("mahjong_new_home_default", false);
    // Set as text, unlike the integer levels above, although it holds only digits.
    configDict.Set("mahjong_back_ad_default", std::string("1000000"));
    // The price floors' ad units belong to the publisher's account: they come from the SDK's settings file. With
    // none there the SDK's own default stays.
    if (std::string floors = Lumafen::LumafenSettings::Instance().TopAdsConfig(); !floors.empty())
        configDict.Set("ads_config_info", std::move(floors));
    configDict.Set("mahjong_dralix_promption", true);
}

void GameManager::AddPublicParams(Lumafen::ParamMap& paramDict)
{
    // The player's data is read anew on each call, so the level and mode are those of the moment
    // the map is filled.
    const auto& player = PlayerDataModule::Instance();
    paramDict.Set("pub_level_id", int32_t{player.CurrentLevel()});
    // Sent as the member's name, such as "Relax", so renaming a mode changes the analytics value.
    paramDict.Set("pub_mode", EnumName(player.CurrentGameMode()));
    paramDict.Set("max_sdk", std::string(MediationSdkVersion));
}

} // namespace game
