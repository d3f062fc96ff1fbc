/*
 * The texts behind the game's named constants are compared with literal copies written out here,
 * so that renaming or retyping one cannot pass unnoticed. Tables hold the pairs by kind, and one
 * test walks them all, checking each text and counting how often it occurs within its table. The
 * remaining tests cover what is built from such constants: keys with places to fill, the default
 * ads configuration parsed as JSON, and the store link and share text made from the application's
 * own identity. Nothing here needs a running engine or an order between tests.
 */
#include "game/core/AdDefine.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/InternationalizationDefine.h"
#include "game/core/RemoteConfigDefine.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"

#include "engine/app/Application.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using game::AdPlacement;
using game::AnalyticsEvents;
using game::EventName;
using game::GameDefine;
using game::RemoteConfigDefine;
using game::UIPath;

// One constant and the text it must hold. The expected side is typed by hand and never derived
// from the constant, since otherwise both would change together. The actual side is a std::string,
// so EXPECT_EQ compares characters; with two C strings it would compare addresses.
struct Text {
    const char* expected;
    std::string actual;
};

// Stored keys, analytics names, remote keys, bus messages and panel paths are read by stored data, dashboards and
// remote settings that outlive a build: a changed text loses what was stored or sent under the old one.
const std::vector<Text> kStoredKeys = {
    {"CurrentDate", GameDefine::CurrentDate},
    {"FirstDayLevelNum", GameDefine::FirstDayLevelNum},
    {"TurnOverGuide", GameDefine::TurnOverGuide},
    {"QualityAdRevenueUser", GameDefine::QualityAdRevenueUser},
    {"AudioEffectState", GameDefine::AudioEffectState},
    {"AudioMusicState", GameDefine::AudioMusicState},
    {"LightState", GameDefine::LightState},
    {"AutoFitState", GameDefine::AutoFitState},
    {"CurrentLevel", GameDefine::CurrentLevel},
    {"CurrentComboLevel", GameDefine::CurrentComboLevel},
    {"CurrentHeroLevel", GameDefine::CurrentHeroLevel},
    {"CurrentMaxRelaxLevel", GameDefine::CurrentMaxRelaxLevel},
    {"CurrentMaxComboLevel", GameDefine::CurrentMaxComboLevel},
    {"CurrentMaxHeroLevel", GameDefine::CurrentMaxHeroLevel},
    {"CurrentGameMode", GameDefine::CurrentGameMode},
    {"CurrentStyle", GameDefine::CurrentStyle},
    {"BackgroundTheme", GameDefine::BackgroundTheme},
    {"BombPropCount", GameDefine::BombPropCount},
    {"HintPropCount", GameDefine::HintPropCount},
    {"ShufflePropCount", GameDefine::ShufflePropCount},
    {"HighlightPropCount", GameDefine::HighlightPropCount},
    {"RevivePropCount", GameDefine::RevivePropCount},
    {"CurrentActivteDate", GameDefine::CurrentActivteDate},
    {"LevelStarList{0}", GameDefine::LevelStarList},
    {"Best{0}TimeLog", GameDefine::BestTimeLog},
    {"DailyPuzzleLastClickDate", GameDefine::DailyPuzzleLastClickDate},
    {"DailyPuzzleLastMonth", GameDefine::DailyPuzzleLastMonth},
    {"DailyPuzzleOutStar", GameDefine::DailyPuzzleOutStar},
    {"DailyPuzzleOutPassMonth", GameDefine::DailyPuzzleOutPassMonth},
    {"DailyPuzzleMonthReward_{0}_{1}", GameDefine::DailyPuzzleMonthReward},
    {"DailyPuzzleDayData_{0}", GameDefine::DailyPuzzleDayData},
    {"DailyPuzzleDayCount_{0}", GameDefine::DailyPuzzleDayCount},
    {"DailyPuzzleDayPass_{0}", GameDefine::DailyPuzzleDayPass},
    {"DailyPuzzleDayStar_{0}", GameDefine::DailyPuzzleDayStar},
    {"TaskTodayIsReward", GameDefine::TaskTodayIsReward},
    {"TaskHistory", GameDefine::TaskHistory},
    {"TaskTurnHistory", GameDefine::TaskTurnHistory},
    {"FeatHistory", GameDefine::FeatHistory},
    {"TaskDate", GameDefine::TaskDate},
    {"TaskIndex", GameDefine::TaskIndex},
    {"ComboModeMaxComboNum_{0}", GameDefine::ComboModeMaxComboNum},
    {"ComboModeIsUseHintProp_{0}", GameDefine::ComboModeIsUseHintProp},
    {"UnlockSpecialMode", GameDefine::UnlockSpecialMode},
    {"UserRatedApp", GameDefine::UserRatedApp},
    {"LevelInterval", GameDefine::LevelInterval},
    {"RateNum", GameDefine::RateNum},
    {"RateDate", GameDefine::RateDate},
    {"history_tile", game::DataManager::HistoryTileKey},
    {"/Assets/StreamingAssets/", GameDefine::path},
    {"IsGuide", GameDefine::IsGuide},
    {"SecondDayOpen", GameDefine::SecondDayOpen},
    {"SevenDayOpen", GameDefine::SevenDayOpen},
    {"CurrentTheme", GameDefine::CurrentTheme},
    {"PlayerMoney", GameDefine::PlayerMoney},
    {"CurStarNum", GameDefine::CurStarNum},
    {"LevelDelayCount", GameDefine::LevelDelayCount},
    {"NextTurnTableTime", GameDefine::NextTurnTableTime},
    {"LastDailyRewardTime", GameDefine::LastDailyRewardTime},
};
// Rewarded and interstitial placements share one table, so a text may not be used twice even
// across the two kinds. Whole texts are compared, which lets RelaxDoubleReward stand beside
// DoubleReward, and Level_Success beside Level_Success_Retry.
const std::vector<Text> kAdPlacements = {
    {"Revive", AdPlacement::Reward::Revive},
    {"Highlight", AdPlacement::Reward::Highlight},
    {"Shuffle", AdPlacement::Reward::Shuffle},
    {"Hint", AdPlacement::Reward::Hint},
    {"Bomb", AdPlacement::Reward::Bomb},
    {"Daily", AdPlacement::Reward::Daily},
    {"RelaxDoubleReward", AdPlacement::Reward::RelaxDoubleReward},
    {"Feat", AdPlacement::Reward::Feat},
    {"Pause", AdPlacement::Reward::Pause},
    {"DoubleReward", AdPlacement::Reward::DoubleReward},
    {"Setting_Retry", AdPlacement::Interstitital::Setting_Retry},
    {"Level_Success", AdPlacement::Interstitital::Level_Success},
    {"Level_Success_Retry", AdPlacement::Interstitital::Level_Success_Retry},
    {"Level_Fail_Retry", AdPlacement::Interstitital::Level_Fail_Retry},
    {"Daily_Level_Success", AdPlacement::Interstitital::Daily_Level_Success},
    {"Daily_Level_Retry", AdPlacement::Interstitital::Daily_Level_Retry},
    {"Daily_Fail_Retry", AdPlacement::Interstitital::Daily_Fail_Retry},
};
// The table is kept by hand: a new constant is neither checked nor compared with the others until
// it gets a row here. Capitals count, and close names such as LightClick and HighLightClick are
// separate events.
const std::vector<Text> kAnalyticsNames = {
    {"TaskComplete", AnalyticsEvents::TaskComplete},
    {"LoadLevel", AnalyticsEvents::LoadLevel},
    {"LoadComboLevel", AnalyticsEvents::LoadComboLevel},
    {"LoadHeroLevel", AnalyticsEvents::LoadHeroLevel},
    {"LoadDailyLevel", AnalyticsEvents::LoadDailyLevel},
    {"GuideHandShow", AnalyticsEvents::GuideHandShow},
    {"PauseButtonClick", AnalyticsEvents::PauseButtonClick},
    {"GameHomeBtnClick", AnalyticsEvents::GameHomeBtnClick},
    {"BombClick", AnalyticsEvents::BombClick},
    {"HintClick", AnalyticsEvents::HintClick},
    {"LightClick", AnalyticsEvents::LightClick},
    {"UndoClick", AnalyticsEvents::UndoClick},
    {"ShuffleClick", AnalyticsEvents::ShuffleClick},
    {"DailyLevelFailed", AnalyticsEvents::DailyLevelFailed},
    {"DailyLevelSuccess", AnalyticsEvents::DailyLevelSuccess},
    {"ShowLevelsPanel", AnalyticsEvents::ShowLevelsPanel},
    {"ChapterItemClick", AnalyticsEvents::ChapterItemClick},
    {"ChapterComboItemClick", AnalyticsEvents::ChapterComboItemClick},
    {"ChapterHeroItemClick", AnalyticsEvents::ChapterHeroItemClick},
    {"LevelItemClick", AnalyticsEvents::LevelItemClick},
    {"LevelComboItemClick", AnalyticsEvents::LevelComboItemClick},
    {"LevelHeroItemClick", AnalyticsEvents::LevelHeroItemClick},
    {"ShowQuestRewardPanel", AnalyticsEvents::ShowQuestRewardPanel},
    {"QuestRewardClick", AnalyticsEvents::QuestRewardClick},
    {"FeatItemClaimClick", AnalyticsEvents::FeatItemClaimClick},
    {"FeatDisplayClaimClick", AnalyticsEvents::FeatDisplayClaimClick},
    {"FeatRewardFreeClick", AnalyticsEvents::FeatRewardFreeClick},
    {"FeatRewardAdClick", AnalyticsEvents::FeatRewardAdClick},
    {"ShowSettingPanel", AnalyticsEvents::ShowSettingPanel},
    {"RetryButtonClick", AnalyticsEvents::RetryButtonClick},
    {"ContinueButtonClick", AnalyticsEvents::ContinueButtonClick},
    {"SettingHomeBtnClick", AnalyticsEvents::SettingHomeBtnClick},
    {"MusicButtonClick", AnalyticsEvents::MusicButtonClick},
    {"AudioButtonClick", AnalyticsEvents::AudioButtonClick},
    {"AutoFitClick", AnalyticsEvents::AutoFitClick},
    {"HighLightClick", AnalyticsEvents::HighLightClick},
    {"BackgroundThemeSelect", AnalyticsEvents::BackgroundThemeSelect},
    {"CardThemeSelect", AnalyticsEvents::CardThemeSelect},
    {"ShowFreePropPanel", AnalyticsEvents::ShowFreePropPanel},
    {"ShowCompleteRewardPanel", AnalyticsEvents::ShowCompleteRewardPanel},
    {"LevelCompleteRewardFreeClick", AnalyticsEvents::LevelCompleteRewardFreeClick},
    {"LevelCompleteRewardAdClick", AnalyticsEvents::LevelCompleteRewardAdClick},
    {"ShowDralixPromption", AnalyticsEvents::ShowDralixPromption},
    {"Dialog_Rate_Show", AnalyticsEvents::Dialog_Rate_Show},
    {"Click_Rate_Email", AnalyticsEvents::Click_Rate_Email},
    {"Click_Rate_Store", AnalyticsEvents::Click_Rate_Store},
    {"Click_Rate_Close", AnalyticsEvents::Click_Rate_Close},
    {"ShowSuccessPanel", AnalyticsEvents::ShowSuccessPanel},
    {"ShowFailPanel", AnalyticsEvents::ShowFailPanel},
    {"ShowComboSuccessPanel", AnalyticsEvents::ShowComboSuccessPanel},
    {"ShowComboFailPanel", AnalyticsEvents::ShowComboFailPanel},
    {"ShowHeroSuccessPanel", AnalyticsEvents::ShowHeroSuccessPanel},
    {"ShowHeroFailPanel", AnalyticsEvents::ShowHeroFailPanel},
    {"SuccessNextButtonClick", AnalyticsEvents::SuccessNextButtonClick},
    {"ShowReviewDialog", AnalyticsEvents::ShowReviewDialog},
    {"aeo_first_day_level", AnalyticsEvents::aeo_first_day_level},
    {"SuccessRetryButtonClick", AnalyticsEvents::SuccessRetryButtonClick},
    {"FailReviveButtonClick", AnalyticsEvents::FailReviveButtonClick},
    {"FailRetryButtonClick", AnalyticsEvents::FailRetryButtonClick},
    {"FailPropReviveClick", AnalyticsEvents::FailPropReviveClick},
    {"DailyFailRetryButtonClick", AnalyticsEvents::DailyFailRetryButtonClick},
    {"DailyFailReviveButtonClick", AnalyticsEvents::DailyFailReviveButtonClick},
    {"CompletePlayClick", AnalyticsEvents::CompletePlayClick},
    {"CompleteFeatClick", AnalyticsEvents::CompleteFeatClick},
    {"CompleteRewardClick", AnalyticsEvents::CompleteRewardClick},
    {"PausePanelAdClick", AnalyticsEvents::PausePanelAdClick},
    {"PropAdPromptClick", AnalyticsEvents::PropAdPromptClick},
};
// The text cannot be worked out from the constant's name. Four of the keys carry a prefix that
// their constants lack, config_ad_start_level also loses its first word, and ads_config_info is
// used as it stands.
const std::vector<Text> kRemoteKeys = {
    {"mahjong_ad_start_level", RemoteConfigDefine::config_ad_start_level},
    {"mahjong_aeo_first_day_level", RemoteConfigDefine::aeo_first_day_level},
    {"mahjong_review_show_state", RemoteConfigDefine::review_show_state},
    {"mahjong_dralix_promption", RemoteConfigDefine::dralix_promption},
    {"ads_config_info", RemoteConfigDefine::ads_config_info},
};
// UI_UPDATE_COMPLETE_EVENT holds the same text as UI_UPDATE_FEAT_ITEM, so the two cannot be told
// apart once only the text is passed on. The pair is listed as an alias in the test below; the
// other texts here must differ.
const std::vector<Text> kMessages = {
    {"UI_UIMANAGER_UI_CHANGE", EventName::UI_UIMANAGER_UI_CHANGE},
    {"UI_EVENT_EFFECTLAYER_STATE", EventName::UI_EVENT_EFFECTLAYER_STATE},
    {"UI_EVENT_EXIST_SHOW_DIALOG", EventName::UI_EVENT_EXIST_SHOW_DIALOG},
    {"UI_EVENT_CLOSE_ALL_DIALOG", EventName::UI_EVENT_CLOSE_ALL_DIALOG},
    {"EVENT_REFRESH_CARDGROUP_ANI_COMPLETE", EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE},
    {"EVENT_USE_HINT_OR_SHUFFLE", EventName::EVENT_USE_HINT_OR_SHUFFLE},
    {"EVENT_LOST_THIRD_STAR", EventName::EVENT_LOST_THIRD_STAR},
    {"EVENT_CONTROL_COMBO_PAUSE", EventName::EVENT_CONTROL_COMBO_PAUSE},
    {"EVENT_GAME_OVER", EventName::EVENT_GAME_OVER},
    {"EVENT_GAME_REVIVE", EventName::EVENT_GAME_REVIVE},
    {"EVENT_FIND_MATCH_PAIR", EventName::EVENT_FIND_MATCH_PAIR},
    {"UI_UPDATE_EVENTS_RED_POINT", EventName::UI_UPDATE_EVENTS_RED_POINT},
    {"UI_UPDATE_PLAY_RED_POINT", EventName::UI_UPDATE_PLAY_RED_POINT},
    {"UI_SWITCH_PLAY_TAB", EventName::UI_SWITCH_PLAY_TAB},
    {"UI_UPDATE_FEAT_ITEM", EventName::UI_UPDATE_FEAT_ITEM},
    {"UI_UPDATE_FEAT_ITEM", EventName::UI_UPDATE_COMPLETE_EVENT},
    {"EVENTS_NOTICE_COMPLETE", EventName::EVENTS_NOTICE_COMPLETE},
    {"UI_EVENT_BACK_ESCAPE", EventName::UI_EVENT_BACK_ESCAPE},
    {"FACEBOOK_LOGIN_TRY", EventName::FACEBOOK_LOGIN_TRY},
    {"REMOTESETTING_CALLBACK", EventName::REMOTESETTING_CALLBACK},
};
// In each row the text is the folder followed by the constant's own name, so renaming a panel
// means changing the constant, its text and this row together. ExplorePanel and ExplorePanel1 are
// two different paths.
const std::vector<Text> kPanelPaths = {
    {"Prefabs/PlayPanel", UIPath::PlayPanel},
    {"Prefabs/ExplorePanel", UIPath::ExplorePanel},
    {"Prefabs/SettingPanel", UIPath::SettingPanel},
    {"Prefabs/PolicyPanel", UIPath::PolicyPanel},
    {"Prefabs/CompleteRewardPanel", UIPath::CompleteRewardPanel},
    {"Prefabs/FreePropPanel", UIPath::FreePropPanel},
    {"Prefabs/FeatDisplayPanel", UIPath::FeatDisplayPanel},
    {"Prefabs/FeatRewardPanel", UIPath::FeatRewardPanel},
    {"Prefabs/TitleDialog", UIPath::TitleDialog},
    {"Prefabs/DailyPuzzleRewardDialog", UIPath::DailyPuzzleRewardDialog},
    {"Prefabs/QuestRewardDialog", UIPath::QuestRewardDialog},
    {"Prefabs/AdRewardDialog", UIPath::AdRewardDialog},
    {"Prefabs/PromptDialog", UIPath::PromptDialog},
    {"Prefabs/RateDialog", UIPath::RateDialog},
    {"Prefabs/ExplorePanel1", UIPath::ExplorePanel1},
    {"Prefabs/DailyRewardBomb", UIPath::DailyRewardBomb},
};

// A table with the name printed when one of its checks fails. It points at the table instead of
// copying it, which works because the tables are constants that last as long as the program.
struct Group {
    const char* name;
    const std::vector<Text>* texts;
    // Texts that two constants may share on purpose.
    std::vector<std::string> aliases;
};

// Each table is walked twice in effect: first every row is compared and its actual text counted,
// then the counts are checked. Counting the actual text, not the expected one, means that two
// constants that have come to share a text are reported as a clash besides the plain mismatch.
TEST(Definitions, EveryKeyNameAndPathKeepsItsTextAndNoTwoShareOne)
{
    const Group groups[] = {
        {"stored keys", &kStoredKeys, {}},
        {"analytics names", &kAnalyticsNames, {}},
        {"ad placements", &kAdPlacements, {}},
        {"remote keys", &kRemoteKeys, {}},
        {"bus messages", &kMessages, {"UI_UPDATE_FEAT_ITEM"}},
        {"panel paths", &kPanelPaths, {}},
    };
    for (const Group& group : groups) {
        SCOPED_TRACE(group.name);
        // The counts start afresh for each group, so the same text may appear in two groups. A
        // stored key and an analytics event, for example, do not collide.
        std::map<std::string, int> seen;
        for (const Text& t : *group.texts) {
            // A mismatch does not stop the loop, so a single run lists all the changed texts.
            EXPECT_EQ(t.actual, t.expected);
            ++seen[t.actual];
        }
        for (const auto& [text, count] : seen) {
            // An alias must occur exactly twice. UI_UPDATE_FEAT_ITEM is counted from two rows and
            // gives 2; if one of them got a text of its own the count would be 1, and a third user
            // would make it 3, and both fail. The alias list therefore has to be updated along
            // with the constants.
            const bool alias = std::find(group.aliases.begin(), group.aliases.end(), text) != group.aliases.end();
            EXPECT_EQ(count, alias ? 2 : 1) << text;
        }
    }
}

TEST(Definitions, KeyPatternsFillTheirPlaces)
{
    // Key puts its first argument at {0} and its second at {1}, and takes words as well as
    // numbers. Numbers go in without padding, so month 3 gives _3 and not _03, and no separator is
    // added: LevelStarList{0} with 2 becomes LevelStarList2. Any change to this would lead to
    // different stored keys.
    EXPECT_EQ(GameDefine::Key(GameDefine::BestTimeLog, "Hero"), "BestHeroTimeLog");
    EXPECT_EQ(GameDefine::Key(GameDefine::DailyPuzzleMonthReward, 2026, 3), "DailyPuzzleMonthReward_2026_3");
    EXPECT_EQ(GameDefine::Key(GameDefine::LevelStarList, 2), "LevelStarList2");
}

TEST(Definitions, TheDefaultAdsConfigHoldsFifteenFallingFloorsPerFormat)
{
    const engine::JsonParseResult config = engine::ParseJson(game::AdDefine::defalutAdsConfig());
    // Parsing has to succeed before going on, because the loop below dereferences the parsed
    // value.
    ASSERT_TRUE(config);
    // Position matters as well as value: entry 0 must be 90 and entry 14 must be 1, with each
    // floor lower than the one before. Both formats are held to this same ladder.
    const int floors[] = {90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1};
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        const engine::Json& list = (*config.value)[format];
        // The size is asserted, not merely expected, so that a shorter list ends the test here
        // instead of being indexed past its end.
        ASSERT_EQ(list.size(), 15u);
        for (size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(list[i]["ecpm"].get<int>(), floors[i]);
            // Only the presence of an id is checked, so ids can be replaced without touching this
            // test.
            EXPECT_FALSE(list[i]["aid"].get<std::string>().empty());
        }
    }
}

TEST(Definitions, StoreLinksAndShareTextsAreBuiltFromTheApplication)
{
    using game::InternationalizationDefine;
    // The expected link is put together from the running application's identifier, so the test
    // holds whatever that identifier is. PlayStore and storeUrl are separate functions and must
    // give the same link.
    const std::string store = "https://play.google.com/store/apps/details?id=" + engine::Application::Identifier();
    EXPECT_EQ(InternationalizationDefine::PlayStore(), store);
    EXPECT_EQ(game::AdDefine::storeUrl(), store);
    EXPECT_EQ(InternationalizationDefine::ShareSubject(), engine::Application::ProductName());
    EXPECT_EQ(InternationalizationDefine::ShareApp(),
        engine::Application::ProductName() + " is so amazing! Try it: " + store);
    // These two are C strings, so EXPECT_STREQ is needed to compare their characters and not their
    // addresses.
    EXPECT_STREQ(InternationalizationDefine::NoVideo, "No Video Available");
    EXPECT_STREQ(InternationalizationDefine::VideoLoadFail, "Sorry, a video isn't available at this time.");
}

} // namespace
