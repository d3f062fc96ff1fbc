/*
 * Drives the game's start-up by hand, from launch to game scene, against fake platform services,
 * and checks what it logs, stores and sends. A launch moves only as a test steps frames, answers
 * the privacy notice and answers the analytics back end, so those calls must come in that order.
 * Restart ends one launch and keeps the stored preferences, which is how a later launch knows that
 * the notice was answered. The remaining tests call static rules of GameManager directly, without
 * a launch. Application version, screen size and preference store are shared by the whole process,
 * so a test that changes one sets it again at the end.
 */
#include "tests/game/startup/StartupFixture.h"

#include "engine/core/Object.h"
#include "game/core/GameDefine.h"
#include "game/core/LoadPanel.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "platform/LumaUtils.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"
#include "sdk/core/StatusConst.h"
#include "sdk/core/StatusManager.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;

namespace startuptest {
namespace {

// The start-up's milestones among the log lines, in the order they were written.
std::vector<std::string> Milestones(const engine::LogCapture& log)
{
    // Lines are matched whole, so the trailing blank in most of these texts counts. The order of
    // this list has no effect, because the result follows the log.
    static const std::vector<std::string> kMilestones = {
        "[LMLog] ShowPrivacyDialog ",
        "Privacy and ATT Flow End",
        "[LMLog] [LumafenSdk] SDK Initialize Start ",
        "[LMLog] Loading Panel True ",
        "[LMLog] Loading Panel False ",
        "[LMLog] Loading Panel 1 ",
        "[LMLog] [LumafenSdk] Privacy UMP and ATT Init Complete ",
        "Load Ad",
    };
    std::vector<std::string> out;
    // Repeats are kept, so a milestone logged twice appears twice and fails an ElementsAre check
    // that lists it once.
    for (const auto& text : log.Texts(engine::LogLevel::Info))
        if (std::find(kMilestones.begin(), kMilestones.end(), text) != kMilestones.end())
            out.push_back(text);
    return out;
}

std::vector<std::string> ThemeEvents(const platform::FakeAnalyticsService& analytics)
{
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the start, so rfind(...) == 0 is a
    // prefix test: "Style_1" passes and "My_Style_1" does not.
    for (const auto& name : analytics.EventNames())
        if (name.rfind("Style_", 0) == 0 || name.rfind("Background_", 0) == 0)
            out.push_back(name);
    return out;
}

class FirstLaunchTest : public StartupTest {
protected:
    // A first launch through the notice into the game scene.
    void LaunchThroughTheNotice()
    {
        Launch();
        // StepUntil gives the seconds that passed until the condition held. The check against 0
        // relies on a negative result when the time limit runs out first.
        ASSERT_GE(StepUntil([this] { return !utils->Dialogs().empty(); }, 1), 0);
        // The helper takes the negative button while the test of the full chain takes the positive
        // one, so between them both answers are shown to lead into the game. The answer arrives on
        // another thread, hence the single frame stepped next, before analytics is answered.
        ASSERT_TRUE(utils->PressButton(platform::LumaUtils::kNegativeButton, platform::AnswerThread::Other));
        StepFrames(1);
        AnswerAnalytics();
        ASSERT_GE(StepUntil(&InGame, 3), 0);
    }
};

TEST_F(FirstLaunchTest, TheNoticeLeadsThroughTheSdkChainIntoTheGameSceneOnce)
{
    // The steps are spelled out here instead of using the helper, because this test looks at the
    // state between them.
    Launch();
    // The notice follows the SDK's request by half a second.
    const double shownAfter = StepUntil([this] { return !utils->Dialogs().empty(); }, 2);
    // The lower bound proves the delay. The upper one leaves 0.08 s for the frames around it,
    // since the dialog can only be noticed after a whole step.
    EXPECT_GE(shownAfter, 0.5);
    EXPECT_LE(shownAfter, 0.58);
    const auto dialog = utils->Dialogs().at(0);
    const auto& settings = Lumafen::LumafenSettings::Instance();
    EXPECT_EQ(dialog.appName, engine::Application::ProductName());
    EXPECT_EQ(dialog.termsUrl, settings.TermsOfServiceUrl);
    EXPECT_EQ(dialog.privacyUrl, settings.PrivacyPolicyUrl);

    // The notification permission was asked for; its answer is logged.
    ASSERT_TRUE(permissions->Answer(platform::PermissionAnswer::Denied));
    StepFrames(1);
    EXPECT_TRUE(log.Contains("[LMLog] Message, RequestPermission DENIED "));

    // Nothing goes on until the player answers, whatever the loading bar does.
    StepSeconds(3);
    // Three seconds is twice the 1.5 s that the loading bar needs, so a start-up that waited for
    // the bar alone would be in the game by now. No dependency check means that analytics has not
    // been started either.
    EXPECT_FALSE(InGame());
    EXPECT_EQ(analytics->DependencyChecks(), 0);

    // The button answers on the helper's own thread.
    std::thread([this] { utils->PressButton(platform::LumaUtils::kPositiveButton, platform::AnswerThread::Caller); })
        .join();
    StepFrames(1);
    // This stored flag outlives the process and makes the next launch skip the notice, while
    // isFirstOpen describes the current launch only.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Lumafen::PrivacyManager::PrivacyPolicyShown, 0), 1);
    EXPECT_TRUE(Lumafen::StatusManager::isFirstOpen);
    AnswerAnalytics();
    ASSERT_GE(StepUntil(&InGame, 3), 0);

    // ElementsAre fixes order and count together: a missing step, a swapped pair or a second "Load
    // Ad" fails. The panel logs True on this launch and False on a later one.
    EXPECT_THAT(Milestones(log),
                ElementsAre("[LMLog] ShowPrivacyDialog ", "Privacy and ATT Flow End",
                            "[LMLog] [LumafenSdk] SDK Initialize Start ", "[LMLog] Loading Panel True ",
                            "[LMLog] Loading Panel 1 ", "[LMLog] [LumafenSdk] Privacy UMP and ATT Init Complete ",
                            "Load Ad"));
    // First launch: theme 1 and the tutorial, and no theme events.
    ASSERT_TRUE(game::GameManager::Instance);
    EXPECT_TRUE(game::GameManager::Instance->isGuide);
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentStyle(), 1);
    EXPECT_TRUE(ThemeEvents(*analytics).empty());
    // The shell and the data store came along; the loading screen went with its scene.
    ASSERT_TRUE(game::DataManager::Instance);
    EXPECT_FALSE(game::DataManager::Instance->GetTitleList().empty());
    EXPECT_EQ(engine::Object::FindObjectOfType<game::LoadPanel>(), nullptr);

    // Two more seconds give a second scene load time to happen. Checking right after InGame turned
    // true would miss a gate that opens twice.
    StepSeconds(2);
    EXPECT_EQ(gameSceneLoads, 1);
    // The completion asked the ads facade to start, which starts the mediation back end.
    EXPECT_TRUE(log.Contains("Init Ad"));
    const auto events = analytics->EventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), "ad_init_start"), events.end());
}

TEST_F(FirstLaunchTest, ASecondLaunchSkipsTheNoticeAndSendsTheThemeEventsOnce)
{
    // The first launch is only preparation. Clearing the log after Restart keeps its milestones
    // out of the list compared below.
    LaunchThroughTheNotice();
    Restart();
    log.Clear();
    Launch();
    StepFrames(1);
    AnswerAnalytics();
    ASSERT_GE(StepUntil(&InGame, 3), 0);
    StepSeconds(1);

    // The one dialog counted is the first launch's, as the helper's list outlasts Restart. A
    // second notice would make it two.
    EXPECT_EQ(utils->Dialogs().size(), 1u);
    EXPECT_FALSE(game::GameManager::Instance->isGuide);
    EXPECT_THAT(Milestones(log),
                ElementsAre("Privacy and ATT Flow End", "[LMLog] [LumafenSdk] SDK Initialize Start ",
                            "[LMLog] Loading Panel False ",
                            "[LMLog] [LumafenSdk] Privacy UMP and ATT Init Complete ", "Load Ad"));
    // A later launch reports the chosen theme and background, one event each. The first launch
    // sends neither, as the test above checks.
    EXPECT_THAT(ThemeEvents(*analytics), ElementsAre("Style_1", "Background_0"));
    EXPECT_EQ(gameSceneLoads, 1);
}

TEST_F(FirstLaunchTest, TheGateWaitsForTheLoadingBar)
{
    LaunchThroughTheNotice();
    Restart();
    Launch();
    StepFrames(1);
    AnswerAnalytics();
    // The bar takes 1.5 s; everything else is ready well before.
    const double openedAfter = StepUntil(&InGame, 3);
    // The time is measured from after the analytics answer, so everything but the bar is already
    // done and its 1.5 s decides. The 0.12 s above that is room for whole frames.
    EXPECT_GE(openedAfter, 1.5);
    EXPECT_LE(openedAfter, 1.62);
}

TEST_F(FirstLaunchTest, WithoutTheMainAnalyticsBackEndTheGameGoesOnWithoutAds)
{
    Launch();
    ASSERT_GE(StepUntil([this] { return !utils->Dialogs().empty(); }, 1), 0);
    utils->PressButton(platform::LumaUtils::kPositiveButton);
    StepFrames(1);
    // False makes the analytics back end answer that it is not available. The game must still open
    // within the usual time.
    AnswerAnalytics(false);
    ASSERT_GE(StepUntil(&InGame, 3), 0);
    // Two different things are excluded: that an ad was requested, and that the ads code was
    // reached and complained about having no back end. Consent and attribution must stay untouched
    // too, since they come later in the same chain.
    EXPECT_FALSE(log.Contains("Load Ad"));
    EXPECT_FALSE(log.Contains("no ads back end is installed"));
    EXPECT_EQ(consent->Updates(), 0);
    EXPECT_TRUE(attribution->Inits().empty());
}

TEST_F(FirstLaunchTest, TheDataStoresEventsReachAnalytics)
{
    LaunchThroughTheNotice();
    // The hook is an empty callable until the launch connects it, and calling an empty one would
    // end the test with an exception instead of a readable failure.
    ASSERT_TRUE(game::DataHooks::SendEvent);
    game::DataHooks::SendEvent("TaskComplete", "Combo");
    const auto events = analytics->Events();
    // The launch has sent events of its own, so the one under test is looked for at the end of the
    // list. The size check must come first because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "TaskComplete");
    const auto& params = events.back().parameters;
    const auto param = std::find_if(params.begin(), params.end(), [](const auto& p) { return p.name == "param"; });
    // The iterator is dereferenced below, so the test has to stop here when no parameter has that
    // name.
    ASSERT_NE(param, params.end());
    EXPECT_EQ(*param, (platform::AnalyticsParameter{"param", std::string("Combo")}));
}

TEST_F(FirstLaunchTest, OnlyATestBuildTurnsTheSdkLoggingOn)
{
    // Kept so that the last line can restore it for tests that run later in the same process.
    const std::string version = engine::Application::Version();
    for (const char* build : {"1.0.4", "1.0.3"}) {
        SCOPED_TRACE(build);
        // The callback sets the version between the two launches, so the new launch reads it from
        // its beginning.
        Restart([&] { engine::Application::SetVersion(build); });
        Launch();
        StepFrames(1);
        ASSERT_TRUE(game::GameManager::Instance);
        const bool test = std::string(build) == "1.0.3";
        // The ordinary build runs first and the test build second, so the logging switch is seen
        // both off and on. The game's flag and the logger's must agree with the version each time.
        EXPECT_EQ(game::GameManager::Instance->IsTestMode, test);
        EXPECT_EQ(LumaLogger::IsVerboseLoggingEnabled(), test);
    }
    engine::Application::SetVersion(version);
}

// A later launch with the stored highest levels of some modes lost.
struct RepairCase {
    const char* name;
    game::GameMode mode;
    // Zero stands for a lost value. Any other number counts as intact and is left alone by the
    // repair.
    int storedHighest;
    int current;
    int wonUpTo; // -1: none won
    int repaired;
};
// A lost highest level becomes the larger of the current level and the last won level plus one.
// Wins 0 to 9 give max(0, 10) = 10, and wins up to 4 with current level 12 give max(12, 5) = 12.
// In the last case 21 would be larger, but the stored 7 is not lost and stays.
const RepairCase kRepairCases[] = {
    {"won Combo 0 to 9", game::GameMode::Combo, 0, 0, 9, 10},
    {"no Combo win, current 3", game::GameMode::Combo, 0, 3, -1, 3},
    {"current beyond the wins", game::GameMode::Hero, 0, 12, 4, 12},
    {"a stored highest stays", game::GameMode::Relax, 7, 2, 20, 7},
};

TEST_F(FirstLaunchTest, LaterLaunchesRepairALostHighestLevel)
{
    LaunchThroughTheNotice();
    // The cases run one after another on the same stored preferences, each beginning with a new
    // launch.
    for (const auto& c : kRepairCases) {
        SCOPED_TRACE(c.name);
        Restart([&] {
            auto& player = game::PlayerDataModule::Instance();
            // The mode has to be set first, because the two level setters below take no mode and
            // work on the current one.
            player.SetCurrentGameMode(c.mode);
            player.SetCurrentLevel(c.current);
            player.SetCurrentMaxLevel(c.storedHighest);
            // Builds the stored text of wins, each as level, dash and three stars: wonUpTo 2 gives
            // "0-3|1-3|2-3". With -1 the loop does not run and the empty text is still stored,
            // which matters in the second case: it would otherwise find the ten Combo wins of the
            // first and be repaired to 10.
            std::string stars;
            for (int id = 0; id <= c.wonUpTo; ++id)
                stars += (id ? "|" : "") + std::to_string(id) + "-3";
            engine::PlayerPrefs::SetString(game::GameDefine::Key(game::GameDefine::LevelStarList, EnumName(c.mode)),
                                           stars);
        });
        Launch();
        StepFrames(1);
        AnswerAnalytics();
        ASSERT_GE(StepUntil(&InGame, 3), 0);
        EXPECT_EQ(game::PlayerDataModule::Instance().CurrentMaxLevel(), c.repaired);
    }
}

TEST(GameManagerRules, TestBuildsAndTabletScreens)
{
    struct VersionCase { const char* version; bool test; };
    // The two versions accepted as test builds, 1.0.3 and 2.9, end in an odd digit, while 1.0.4
    // ends in an even one. Text that is empty or has a suffix is not a test build, even with an
    // odd number before the suffix.
    for (const auto& c : {VersionCase{"1.0.3", true}, VersionCase{"1.0.4", false}, VersionCase{"", false},
                          VersionCase{"2.9", true}, VersionCase{"1.0.1-beta", false}}) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(game::GameManager::IsTestVersion(c.version), c.test);
    }
    struct ScreenCase { int width, height; bool tablet; };
    // The ratio of height to width decides, and the last two cases close in on the limit: 1780 /
    // 1080 is 1.648 and a tablet, 1800 / 1080 is 1.667 and a phone. A usual phone has 1.778, and
    // 1536 by 2048 has 1.333.
    for (const auto& c : {ScreenCase{1080, 1920, false}, ScreenCase{1536, 2048, true}, ScreenCase{1080, 1780, true}, ScreenCase{1080, 1800, false}}) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(game::GameManager::IsTablet(), c.tablet);
    }
    // The size is global, so a phone screen is put in place for the tests that follow.
    engine::Screen::SetSize(1080, 1920);
}

// Uses the fixture for its preferences and its adjustable clock only. No launch happens, since
// CountActiveDay is called directly.
class ActiveDayTest : public StartupTest {};

TEST_F(ActiveDayTest, OnlyANewCalendarDateCountsAnActiveDay)
{
    struct DayCase {
        const char* name;
        engine::DateTime day;
        int expectedDays;
    };
    // The order matters, because each case builds on the date stored by the one before. March 11
    // is day 70 in 2026 and in 2027 alike (31 + 28 + 11), so the last case counts only if the year
    // is compared too.
    const DayCase cases[] = {
        {"first start", engine::DateTime(2026, 3, 10, 9, 0, 0), 1},
        {"same day later", engine::DateTime(2026, 3, 10, 23, 0, 0), 1},
        {"next day", engine::DateTime(2026, 3, 11, 8, 0, 0), 2},
        {"same day of the year a year later", engine::DateTime(2027, 3, 11, 8, 0, 0), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLocalNow(c.day);
        game::GameManager::CountActiveDay();
        EXPECT_EQ(game::PlayerDataModule::Instance().CurrentActivteDay(), c.expectedDays);
    }
}

TEST_F(ActiveDayTest, AStoreFromBeforeTheYearWasKeptCountsTheSameDayOnce)
{
    SetLocalNow(engine::DateTime(2026, 3, 10, 9, 0, 0));
    // Only the day of the year is stored, here 69 (31 + 28 + 10), and no year. Such a record must
    // be taken as this year's, otherwise the update itself would add an active day.
    engine::PlayerPrefs::SetInt(game::GameDefine::CurrentDate, engine::DateTime(2026, 3, 10, 0, 0, 0).DayOfYear());
    game::PlayerDataModule::Instance().SetCurrentActivteDay(4);
    game::GameManager::CountActiveDay();
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentActivteDay(), 4);
    // One day later the count goes from 4 to 5, which shows that the old form of record does not
    // stop the counting.
    SetLocalNow(engine::DateTime(2026, 3, 11, 9, 0, 0));
    game::GameManager::CountActiveDay();
    EXPECT_EQ(game::PlayerDataModule::Instance().CurrentActivteDay(), 5);
}

TEST(GameManagerRules, TheGamesRemoteDefaultsAndCommonParameters)
{
    // An in-memory store takes the player values written below and keeps them away from other
    // tests. It is removed again in the last line.
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    Lumafen::ParamMap defaults;
    game::GameManager::AddRemoteDefaults(defaults);
    // The map is flattened to "key=text" in its own order. The expected list is not alphabetical,
    // so the order in which the defaults are added is checked as well.
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults)
        keys.push_back(key + "=" + Lumafen::ParamText(value));
    const std::string floors = Lumafen::LumafenSettings::Instance().TopAdsConfig();
    EXPECT_THAT(keys, ElementsAre("rewarded_ad_cs_config=8", "mahjong_aeo_first_day_level=10",
                                  "mahjong_ad_start_level=4", "mahjong_review_show_state=True",
                                  "mahjong_new_complete_default=True", "mahjong_new_home_default=False",
                                  "mahjong_back_ad_default=1000000", "ads_config_info=" + floors,
                                  "mahjong_dralix_promption=True"));
    // The text form hides the type: 1000000 looks the same as a number or as a string. The
    // variants are therefore checked separately, and the back ad default has to be a string.
    EXPECT_TRUE(std::holds_alternative<int32_t>(*defaults.Find("rewarded_ad_cs_config")));
    EXPECT_TRUE(std::holds_alternative<bool>(*defaults.Find("mahjong_review_show_state")));
    EXPECT_TRUE(std::holds_alternative<std::string>(*defaults.Find("mahjong_back_ad_default")));
    // The floors: 15 of each kind from 90 down to 1, with 30 distinct units, written without blanks.
    const auto parsed = nlohmann::json::parse(floors);
    // Collected over both kinds, so a unit shared between interstitial and rewarded would be
    // noticed too.
    std::vector<std::string> units;
    for (const char* kind : {"interstitial", "rewarded"}) {
        std::vector<int> ecpm;
        for (const auto& floor : parsed.at(kind)) {
            ecpm.push_back(floor.at("ecpm").get<int>());
            units.push_back(floor.at("aid").get<std::string>());
        }
        EXPECT_EQ(ecpm, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1}));
    }
    // std::unique only drops neighbouring duplicates, hence the sort. With 2 x 15 floors, a
    // distance of 30 means that no unit occurs twice.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(std::unique(units.begin(), units.end()) - units.begin(), 30);
    EXPECT_EQ(floors.find(' '), std::string::npos);

    auto& player = game::PlayerDataModule::Instance();
    player.SetCurrentGameMode(game::GameMode::Hero);
    player.SetCurrentLevel(42);
    Lumafen::ParamMap common;
    game::GameManager::AddPublicParams(common);
    // Level and mode come from the current player state. The comparison covers types as well, so
    // the level must be a 32-bit integer and the mode its name as text.
    EXPECT_EQ(common, (Lumafen::ParamMap{{"pub_level_id", int32_t{42}},
                                         {"pub_mode", std::string("Hero")},
                                         {"max_sdk", std::string(game::GameManager::MediationSdkVersion)}}));
    engine::PlayerPrefs::SetStore(nullptr);
}

} // namespace
} // namespace startuptest
