#include "game/core/AdDefine.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/InternationalizationDefine.h"
#include "game/core/RemoteConfigDefine.h"
#include "game/core/UIPath.h"

#include "engine/app/Application.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using game::GameDefine;

struct Named {
    const char* constant;
    const char* value;
};

// Constants whose value is their own name.
#define NAMED(scope, name) Named{#name, scope::name}

TEST(Definitions, NamedConstantsHoldTheirOwnNames)
{
    const Named names[] = {
        NAMED(game::EventName, UI_UIMANAGER_UI_CHANGE), NAMED(game::EventName, UI_EVENT_EFFECTLAYER_STATE),
        NAMED(game::EventName, UI_EVENT_EXIST_SHOW_DIALOG), NAMED(game::EventName, UI_EVENT_CLOSE_ALL_DIALOG),
        NAMED(game::EventName, EVENT_REFRESH_CARDGROUP_ANI_COMPLETE), NAMED(game::EventName, EVENT_USE_HINT_OR_SHUFFLE),
        NAMED(game::EventName, EVENT_LOST_THIRD_STAR), NAMED(game::EventName, EVENT_CONTROL_COMBO_PAUSE),
        NAMED(game::EventName, EVENT_GAME_OVER), NAMED(game::EventName, EVENT_GAME_REVIVE),
        NAMED(game::EventName, EVENT_FIND_MATCH_PAIR), NAMED(game::EventName, UI_UPDATE_EVENTS_RED_POINT),
        NAMED(game::EventName, UI_UPDATE_PLAY_RED_POINT), NAMED(game::EventName, UI_SWITCH_PLAY_TAB),
        NAMED(game::EventName, UI_UPDATE_FEAT_ITEM), NAMED(game::EventName, EVENTS_NOTICE_COMPLETE),
        NAMED(game::EventName, UI_EVENT_BACK_ESCAPE), NAMED(game::EventName, FACEBOOK_LOGIN_TRY),
        NAMED(game::EventName, REMOTESETTING_CALLBACK),
        NAMED(game::AdPlacement::Reward, Revive), NAMED(game::AdPlacement::Reward, Highlight),
        NAMED(game::AdPlacement::Reward, Shuffle), NAMED(game::AdPlacement::Reward, Hint),
        NAMED(game::AdPlacement::Reward, Bomb), NAMED(game::AdPlacement::Reward, Daily),
        NAMED(game::AdPlacement::Reward, RelaxDoubleReward), NAMED(game::AdPlacement::Reward, Feat),
        NAMED(game::AdPlacement::Reward, Pause), NAMED(game::AdPlacement::Reward, DoubleReward),
        NAMED(game::AdPlacement::Interstitital, Setting_Retry), NAMED(game::AdPlacement::Interstitital, Level_Success),
        NAMED(game::AdPlacement::Interstitital, Level_Success_Retry),
        NAMED(game::AdPlacement::Interstitital, Level_Fail_Retry),
        NAMED(game::AdPlacement::Interstitital, Daily_Level_Success),
        NAMED(game::AdPlacement::Interstitital, Daily_Level_Retry),
        NAMED(game::AdPlacement::Interstitital, Daily_Fail_Retry),
        NAMED(game::AnalyticsEvents, TaskComplete), NAMED(game::AnalyticsEvents, LoadDailyLevel),
        NAMED(game::AnalyticsEvents, DailyLevelSuccess), NAMED(game::AnalyticsEvents, ShowDralixPromption),
        NAMED(game::AnalyticsEvents, Dialog_Rate_Show), NAMED(game::AnalyticsEvents, aeo_first_day_level),
        NAMED(game::AnalyticsEvents, FailPropReviveClick), NAMED(game::AnalyticsEvents, PropAdPromptClick),
    };
    for (const Named& n : names)
        EXPECT_STREQ(n.value, n.constant);
}

TEST(Definitions, StoredKeysKeepTheirTexts)
{
    const Named keys[] = {
        {"Best{0}TimeLog", GameDefine::BestTimeLog},
        {"LevelStarList{0}", GameDefine::LevelStarList},
        {"DailyPuzzleMonthReward_{0}_{1}", GameDefine::DailyPuzzleMonthReward},
        {"DailyPuzzleDayData_{0}", GameDefine::DailyPuzzleDayData},
        {"ComboModeIsUseHintProp_{0}", GameDefine::ComboModeIsUseHintProp},
        {"CurrentActivteDate", GameDefine::CurrentActivteDate},
        {"CurrentGameMode", GameDefine::CurrentGameMode},
        {"UnlockSpecialMode", GameDefine::UnlockSpecialMode},
        {"/Assets/StreamingAssets/", GameDefine::path},
        {"mahjong_ad_start_level", game::RemoteConfigDefine::config_ad_start_level},
        {"mahjong_dralix_promption", game::RemoteConfigDefine::dralix_promption},
        {"ads_config_info", game::RemoteConfigDefine::ads_config_info},
        {"Prefabs/PlayPanel", game::UIPath::PlayPanel},
        {"Prefabs/DailyRewardBomb", game::UIPath::DailyRewardBomb},
    };
    for (const Named& k : keys)
        EXPECT_STREQ(k.value, k.constant);
    EXPECT_EQ(GameDefine::Key(GameDefine::BestTimeLog, "Hero"), "BestHeroTimeLog");
    EXPECT_EQ(GameDefine::Key(GameDefine::DailyPuzzleMonthReward, 2026, 3), "DailyPuzzleMonthReward_2026_3");
    EXPECT_EQ(GameDefine::Key(GameDefine::LevelStarList, 2), "LevelStarList2");
}

TEST(Definitions, PropCountsAndModesDefaultAsTheGameStarts)
{
    EXPECT_EQ(GameDefine::BombPropCountDefault, 2);
    EXPECT_EQ(GameDefine::HintPropCountDefault, 2);
    EXPECT_EQ(GameDefine::ShufflePropCountDefault, 2);
    EXPECT_EQ(GameDefine::HighlightPropCountDefault, 1);
    EXPECT_EQ(GameDefine::RevivePropCountDefault, 1);
    EXPECT_EQ(GameDefine::CurrentDateDefault, -1);
    EXPECT_EQ(GameDefine::CurrentGameModeDefault, game::GameMode::Relax);
    EXPECT_EQ(GameDefine::ComboUnlockStar, 30);
    EXPECT_EQ(GameDefine::HeroUnlockStar, 60);
}

bool AllOf(const std::string& text, int (*test)(int))
{
    for (unsigned char c : text)
        if (!test(c))
            return false;
    return !text.empty();
}

TEST(Definitions, AdIdentifiersHaveTheirShapes)
{
    for (const char* unit : {game::AdDefine::interstitialUnitId, game::AdDefine::interstitialUnitId2,
             game::AdDefine::rewardedUnitId, game::AdDefine::bannerUnitId, game::AdDefine::mrecUnitId}) {
        EXPECT_EQ(std::string(unit).size(), 16u);
        EXPECT_TRUE(AllOf(unit, isxdigit)) << unit;
    }
    for (const char* uuid : {game::AdDefine::bidAppId, game::AdDefine::bidBannerSlotId,
             game::AdDefine::bidInterstitialSlotId, game::AdDefine::bidRewardedSlotId})
        EXPECT_EQ(std::string(uuid).size(), 36u);
    EXPECT_EQ(std::string(game::AdDefine::appsFlyerDevKey).size(), 22u);
    EXPECT_TRUE(AllOf(game::AdDefine::appsFlyerDevKey, isalnum));

    const engine::JsonParseResult config = engine::ParseJson(game::AdDefine::defalutAdsConfig());
    ASSERT_TRUE(config);
    const int floors[] = {90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1};
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        const engine::Json& list = (*config.value)[format];
        ASSERT_EQ(list.size(), 15u);
        for (size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(list[i]["ecpm"].get<int>(), floors[i]);
            EXPECT_EQ(list[i]["aid"].get<std::string>().size(), 16u);
        }
    }
}

TEST(Definitions, StoreLinksAndShareTextsAreBuiltFromTheApplication)
{
    using game::InternationalizationDefine;
    const std::string store = "https://play.google.com/store/apps/details?id=" + engine::Application::Identifier();
    EXPECT_EQ(InternationalizationDefine::PlayStore(), store);
    EXPECT_EQ(game::AdDefine::storeUrl(), store);
    EXPECT_EQ(InternationalizationDefine::ShareSubject(), engine::Application::ProductName());
    EXPECT_EQ(InternationalizationDefine::ShareApp(),
        engine::Application::ProductName() + " is so amazing! Try it: " + store);
    EXPECT_STREQ(InternationalizationDefine::NoVideo, "No Video Available");
    EXPECT_STREQ(InternationalizationDefine::VideoLoadFail, "Sorry, a video isn't available at this time.");
}

} // namespace
