/*
 * Runs remote configuration from first start to real-time update against a fake service whose
 * answers the test gives one at a time. Initialization runs the rule hook and asks for defaults to
 * be installed; once that is answered it fetches, then activates, and only activation changes what
 * the getters return. The fixture writes each event and hook call into m_Events, so the tests can
 * compare their order. Because the fake outlives a simulated restart, its call counts and active
 * values carry over to the next process. The last test swaps the fake for the file-based service
 * used on the desktop.
 */
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/FakeRemoteConfigService.h"
#include "platform/LocalRemoteConfigService.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusManager.h"
#include "tests/sdk/support/SdkProcess.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::FakeRemoteConfigService;
using platform::FetchFailureReason;
using platform::RemoteEntries;
using Lumafen::FirebaseRemoteConfig;
using Lumafen::LumaEventHandler;
using Lumafen::ParamMap;
using Answer = FakeRemoteConfigService::FetchAnswer;

// A process of the app that starts remote configuration as the SDK chain does: the game's defaults handler and a
// listener for every remote-configuration event subscribed, the rule engine's hooks recorded.
class FirebaseRemoteConfigTest : public sdktest::SdkProcess {
protected:
    // The base set-up comes first, then the fake becomes the current service before any SDK code
    // can ask for one. Verbose logging is switched on because the logger writes nothing without
    // it, and several tests compare log lines.
    void SetUp() override
    {
        SdkProcess::SetUp();
        m_Fake = std::make_shared<FakeRemoteConfigService>();
        platform::RemoteConfigService::SetCurrent(m_Fake);
        LumaLogger::SetVerboseLogging(true);
        Wire();
    }
    void TearDown() override
    {
        platform::RemoteConfigService::SetCurrent(nullptr);
        SdkProcess::TearDown();
    }

    // Runs once per simulated process and empties m_Events, so the recorded list covers the
    // current process alone.
    void Wire()
    {
        m_Events.clear();
        // m_GameDefaults is read when the request is raised, not here, so a test may still change
        // it between SetUp and Initialization.
        LumaEventHandler::OnDefaultRemoteConfigEvent.Subscribe([this](ParamMap& map) {
            for (const auto& [key, value] : m_GameDefaults)
                map.Set(key, value);
        });
        LumaEventHandler::OnRemoteConfigInitializedEvent.Subscribe([this] { m_Events.push_back("initialized"); });
        LumaEventHandler::OnRemoteConfigDataFetchedEvent.Subscribe(
            [this](bool ok) { m_Events.push_back(ok ? "fetched" : "given up"); });
        // Records the first key only, so the list must not be empty; the update test publishes a
        // single key.
        LumaEventHandler::OnRemoteConfigUpdatedEvent.Subscribe([this](const std::vector<std::string>& keys) {
            m_Events.push_back("updated " + keys.front());
        });
        // The value is read at the moment the rules run, which puts into the event text what a
        // rule would have seen then: 3 on a fresh install, 1 when an earlier process activated 1.
        Lumafen::SdkHooks::TriggerRemoteConfigEvents = [this] {
            m_Events.push_back("rules ran, cs_config " + std::to_string(FirebaseRemoteConfig::RewardedAdCsConfig()));
        };
        Lumafen::SdkHooks::OnConfigUpdated = [this] { m_Events.push_back("rules told"); };
        Lumafen::StatusManager::SessionStart();
    }

    // Simulates an app restart while m_Fake stays the same object. Wire subscribes afresh, which
    // relies on the old subscriptions being gone: a second handler for the defaults request would
    // get that request refused.
    void NewProcess()
    {
        Restart();
        Wire();
    }

    // Initialization, the defaults installed, and the fetch asked for.
    void StartAndInstallDefaults()
    {
        FirebaseRemoteConfig::Initialization();
        // AnswerSetDefaults must find a waiting request. A failed ASSERT leaves only this helper,
        // not the calling test, which then runs on with the failure recorded.
        ASSERT_TRUE(m_Fake->AnswerSetDefaults());
    }

    std::string Default(const std::string& key) const
    {
        for (const auto& [k, v] : m_Fake->LastDefaultsRequested())
            if (k == key)
                return v;
        return "<none>";
    }

    // Shared with the service registry; the fixture keeps its own pointer so tests can answer
    // requests and read call counts.
    std::shared_ptr<FakeRemoteConfigService> m_Fake;
    // The first key also exists in the SDK table and replaces its value there; the other two are
    // new. The mixed types all reach the service as text, for example 8 as "8".
    ParamMap m_GameDefaults{{"rewarded_ad_cs_config", int32_t{8}}, {"mahjong_ad_start_level", int64_t{4}},
                            {"mahjong_review_show_state", true}};
    std::vector<std::string> m_Events;
};

TEST_F(FirebaseRemoteConfigTest, AFreshInstallInstallsDefaultsFetchesOnceAndActivates)
{
    FirebaseRemoteConfig::Initialization();
    // The rules run before this run's defaults are installed: nothing known yet, the property's fallback.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rules ran, cs_config 3"}));
    // Fetching has to wait until the defaults are installed; the same count is 1 once they are.
    EXPECT_EQ(m_Fake->PendingFetches(), 0);
    ASSERT_TRUE(m_Fake->AnswerSetDefaults());
    EXPECT_EQ(FirebaseRemoteConfig::GetLongValue("rewarded_ad_cs_config", 3), 8); // the game's default
    EXPECT_EQ(m_Fake->PendingFetches(), 1);
    // An age of 0 accepts no cached answer, so the first fetch goes to the server.
    EXPECT_EQ(m_Fake->FetchCacheAges(), (std::vector<int64_t>{0}));

    // A successful fetch only stages 7. The getter keeps answering the default 8 until
    // AnswerActivate, after which it answers 7.
    ASSERT_TRUE(m_Fake->AnswerFetch(Answer::Success({{"rewarded_ad_cs_config", "7"}})));
    EXPECT_EQ(FirebaseRemoteConfig::RewardedAdCsConfig(), 8); // staged, not active yet
    ASSERT_TRUE(m_Fake->AnswerActivate());
    EXPECT_EQ(FirebaseRemoteConfig::RewardedAdCsConfig(), 7);
    EXPECT_TRUE(FirebaseRemoteConfig::IsRemoteConfigFetched);
    // Both notices to the game come before the rules are told, and none of the three appears
    // before activation.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rules ran, cs_config 3", "initialized", "fetched", "rules told"}));
    // Time passing must not start another fetch once one has succeeded.
    StepSeconds(5);
    EXPECT_EQ(m_Fake->FetchCalls(), 1);
}

TEST_F(FirebaseRemoteConfigTest, DefaultsAreTheSdkTableWithTheSettingsAndTheGamesValuesMergedIn)
{
    Lumafen::SdkHooks::AndroidTopAdsConfig = [] { return std::string(R"({"from":"settings"})"); };
    // Both the settings and the game supply this key, and the game's text must win.
    m_GameDefaults.Set("ads_config_info", std::string(R"({"from":"game"})"));
    FirebaseRemoteConfig::Initialization();
    const RemoteEntries sent = m_Fake->LastDefaultsRequested();
    // The game now gives four keys. Replaced keys leave their old place, so 25 SDK entries fill
    // indexes 0 to 24 and the game's four take 25 to 28, which makes 29.
    ASSERT_EQ(sent.size(), 27u + 2u); // two of the game's four keys replace SDK keys
    EXPECT_EQ(sent.front().first, "impression_event_config");
    EXPECT_EQ(Default("ads_config_info"), R"({"from":"game"})");
    EXPECT_EQ(Default("rewarded_ad_cs_config"), "8");
    EXPECT_EQ(Default("banner_logic_config"), "true");
    EXPECT_EQ(Default("ads_single_rewarded_test"), "false");
    EXPECT_EQ(Default("daily_fullscreen_iap"), "8");
    EXPECT_EQ(Default("loading_task_timeout"), "600");
    EXPECT_EQ(Default("inter_block_config"), "");
    EXPECT_EQ(Default("ads_troas_config"), FirebaseRemoteConfig::DefaultTroas);
    // The game's keys come last, in the game's order.
    EXPECT_EQ(sent[25].first, "rewarded_ad_cs_config");
    EXPECT_EQ(sent.back().first, "ads_config_info");
    // Every JSON default is compact, valid JSON.
    for (const std::string* json : {&FirebaseRemoteConfig::DefaultTroas, &FirebaseRemoteConfig::DefaultCountEvents,
                                    &FirebaseRemoteConfig::DefaultSessionEvents,
                                    &FirebaseRemoteConfig::DefaultActiveEvents}) {
        const auto parsed = engine::ParseJson(*json);
        ASSERT_TRUE(parsed) << *json;
        // Parsing and writing again must give back the identical text, so even one extra blank in
        // a default fails here.
        EXPECT_EQ(engine::DumpJson(*parsed.value), *json);
    }
}

TEST_F(FirebaseRemoteConfigTest, TheSettingsTopAdsTextReplacesTheSdkDefaultWhenTheGameGivesNone)
{
    struct Case {
        const char* name;
        // No value means the hook stays unset; an empty string means the hook is set and returns
        // empty text. Both must end in an empty default.
        std::optional<std::string> settings;
        std::string expected;
    };
    const Case cases[] = {
        {"no settings hook", std::nullopt, ""},
        {"empty settings text", std::string(), ""},
        {"settings text", std::string("[1]"), "[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Initialization works once per process, so each case needs a new one to send its defaults
        // again.
        NewProcess();
        if (c.settings)
            Lumafen::SdkHooks::AndroidTopAdsConfig = [text = *c.settings] { return text; };
        FirebaseRemoteConfig::Initialization();
        EXPECT_EQ(Default("ads_config_info"), c.expected);
    }
}

TEST_F(FirebaseRemoteConfigTest, ARefusedDefaultsRequestLeavesTheSdkDefaultsAlone)
{
    // Wire has already subscribed one handler, and this request allows just one. With two, the
    // raise is refused as a whole: neither handler runs, so the result is the bare 27 entries with
    // 3, not the game's 8 and not the intruder.
    LumaEventHandler::OnDefaultRemoteConfigEvent.Subscribe([](ParamMap& map) { map.Set("intruder", 1); });
    FirebaseRemoteConfig::Initialization();
    EXPECT_EQ(m_Fake->LastDefaultsRequested().size(), 27u);
    EXPECT_EQ(Default("rewarded_ad_cs_config"), "3");
    EXPECT_EQ(Default("intruder"), "<none>");
}

TEST_F(FirebaseRemoteConfigTest, AnOfflineStartFetchesOnlyOnceTheNetworkIsBack)
{
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    StartAndInstallDefaults();
    // Twenty seconds offline must not use up attempts: no fetch is made at all, rather than
    // several that fail.
    StepSeconds(20);
    EXPECT_EQ(m_Fake->FetchCalls(), 0);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // A little over one second is enough for the waiting code to notice the network and ask for
    // its fetch.
    StepSeconds(1.05);
    EXPECT_EQ(m_Fake->FetchCalls(), 1);
}

TEST_F(FirebaseRemoteConfigTest, ThreeFailedOrPendingAttemptsEndFetchingForTheProcess)
{
    engine::LogCapture capture;
    StartAndInstallDefaults();
    const engine::DateTime until(2026, 3, 10, 11, 0, 0);
    // Each answer needs a waiting fetch, and no frames are stepped in between, so the next attempt
    // must be asked for as soon as the previous one is answered. Throttled, pending and failed
    // answers each use up one of the three attempts.
    ASSERT_TRUE(m_Fake->AnswerFetch(Answer::Throttled(until)));
    ASSERT_TRUE(m_Fake->AnswerFetch(Answer::Pending()));
    ASSERT_TRUE(m_Fake->AnswerFetch(Answer::Failure(FetchFailureReason::Invalid)));
    EXPECT_EQ(m_Fake->FetchCalls(), 3);
    EXPECT_EQ(m_Events.back(), "given up");
    // True although no data arrived: the flag says that fetching has ended, not that it succeeded.
    EXPECT_TRUE(FirebaseRemoteConfig::IsRemoteConfigFetched);
    EXPECT_TRUE(capture.Contains("[LMLog] [RemoteConfig] Fetch throttled until 03/10/2026 11:00:00 "));
    EXPECT_TRUE(capture.Contains("[LMLog] [RemoteConfig] Latest Fetch call still pending. "));
    EXPECT_TRUE(capture.Contains("[LMLog] [RemoteConfig] Fetch failed for Invalid "));

    // Losing and regaining the network must not open a new round of attempts in the same process.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    StepSeconds(3);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StepSeconds(3);
    EXPECT_EQ(m_Fake->FetchCalls(), 3);
    // A later process tries again.
    NewProcess();
    StartAndInstallDefaults();
    // The fake counts across restarts: three fetches from the first process plus one from this
    // one.
    EXPECT_EQ(m_Fake->FetchCalls(), 4);
}

TEST_F(FirebaseRemoteConfigTest, AFailedAttemptThenASuccessfulOneActivates)
{
    StartAndInstallDefaults();
    ASSERT_TRUE(m_Fake->AnswerFetch(Answer::Failure(FetchFailureReason::Error)));
    // The second fetch is already waiting when the first has failed. Success ends the sequence, so
    // the count stays at 2 and the third attempt is not used.
    ASSERT_TRUE(m_Fake->AnswerFetch(Answer::Success({{"banner_enable", "false"}})));
    ASSERT_TRUE(m_Fake->AnswerActivate());
    EXPECT_FALSE(FirebaseRemoteConfig::IsBannerEnabled());
    EXPECT_EQ(m_Events.back(), "rules told");
    EXPECT_EQ(m_Fake->FetchCalls(), 2);
}

TEST_F(FirebaseRemoteConfigTest, ALogLineForEachStepOfAGoodFetch)
{
    StartAndInstallDefaults();
    // Opened after the start, so that lines[0] is the first line of the fetch itself.
    engine::LogCapture capture;
    m_Fake->AnswerFetch(Answer::Success({{"extra", "x"}}));
    m_Fake->AnswerActivate();
    const auto lines = capture.Texts(engine::LogLevel::Info);
    // Stops the test before the fixed indexes below could read past the end of the list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[LMLog] [RemoteConfig] Fetch completed successfully! ");
    EXPECT_EQ(lines[1], "[LMLog] [RemoteConfig] Before ActiveAsync. ");
    EXPECT_EQ(lines[2], "[LMLog] [RemoteConfig] After ActiveAsync. ");
    // The value is empty, so two blanks follow the colon: the separator and the one the logger
    // puts after every line.
    EXPECT_EQ(lines[3], "[LMLog] [RemoteConfig] impression_event_config:  ");
    // A key known only from the fetch, with no default, is listed as well.
    EXPECT_THAT(lines, ::testing::Contains("[LMLog] [RemoteConfig] ActivateAsync extra: x "));
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith(
                           "[LMLog] [RemoteConfig] Remote data loaded and ready for use. Last fetch time 03/10/2026 ")));
}

TEST_F(FirebaseRemoteConfigTest, TypedGettersFallBackOnlyWhenTheValueDoesNotConvert)
{
    // Fills the store directly, without Initialization, so the getters are tested on known values
    // alone.
    m_Fake->Store().SetDefaults({{"text", "abc"}, {"number", "2.5"}, {"integer", "12"}, {"flag", "true"},
                                 {"empty", ""}});
    // The same text is read with both fallbacks; each comes back unchanged, which shows that "abc"
    // was not converted.
    EXPECT_FALSE(FirebaseRemoteConfig::GetBoolValue("text", false));
    EXPECT_TRUE(FirebaseRemoteConfig::GetBoolValue("text", true));
    // "2.5" is not cut down to 2: as a whole number it does not convert, so the fallback -1 is
    // returned, while the double getter reads it in full.
    EXPECT_EQ(FirebaseRemoteConfig::GetLongValue("number", -1), -1);
    EXPECT_DOUBLE_EQ(FirebaseRemoteConfig::GetDoubleValue("number", -1), 2.5);
    EXPECT_EQ(FirebaseRemoteConfig::GetLongValue("integer", -1), 12);
    EXPECT_TRUE(FirebaseRemoteConfig::GetBoolValue("flag", false));
    EXPECT_EQ(FirebaseRemoteConfig::GetStringValue("text", "d"), "abc");
    // An empty value is a value: false, 0, empty.
    EXPECT_FALSE(FirebaseRemoteConfig::GetBoolValue("empty", true));
    EXPECT_EQ(FirebaseRemoteConfig::GetLongValue("empty", 5), 0);
    // A key the service does not know answers the caller's fallback.
    EXPECT_EQ(FirebaseRemoteConfig::GetLongValue("unknown", 5), 5);
    EXPECT_EQ(FirebaseRemoteConfig::GetStringValue("unknown", "d"), "d");
    // The store holds neither of these keys, so each property answers with its own built-in
    // fallback.
    EXPECT_EQ(FirebaseRemoteConfig::Active(), FirebaseRemoteConfig::DefaultActiveEvents);
    EXPECT_EQ(FirebaseRemoteConfig::FullscreenIAP(), 8);
}

TEST_F(FirebaseRemoteConfigTest, ARealTimeUpdateActivatesAndTellsTheRulesThenTheGame)
{
    StartAndInstallDefaults();
    m_Fake->AnswerFetch(Answer::Success({}));
    m_Fake->AnswerActivate();
    // Drops the events of the first fetch, so that what follows comes from the update alone.
    m_Events.clear();
    engine::LogCapture capture;
    ASSERT_TRUE(m_Fake->PublishUpdate({{"count_event_config", "[]"}}));
    EXPECT_TRUE(capture.Contains("[LMLog] [RemoteConfig] Updated keys: count_event_config "));
    // Publishing only announces the keys and leaves an activation waiting; nobody is told until
    // that is answered.
    EXPECT_TRUE(m_Events.empty());
    ASSERT_TRUE(m_Fake->AnswerActivate());
    // The rules forget their parsed lists before the game hears of the update, so what it reads is fresh.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rules told", "updated count_event_config"}));
    EXPECT_EQ(FirebaseRemoteConfig::Accrue(), "[]");
    EXPECT_TRUE(capture.Contains("[LMLog] [RemoteConfig] UpdatedKeys count_event_config: [] "));

    ASSERT_TRUE(m_Fake->PublishUpdateError("ConfigUpdateStreamUnavailable"));
    EXPECT_TRUE(capture.Contains("[LMLog] [RemoteConfig] Error occurred while listening: ConfigUpdateStreamUnavailable "));
    // An error on the update stream is logged and must not ask for an activation.
    EXPECT_EQ(m_Fake->PendingActivations(), 0);
}

TEST_F(FirebaseRemoteConfigTest, ASecondStartDoesNothingAlsoAfterFetchingHasEnded)
{
    StartAndInstallDefaults();
    FirebaseRemoteConfig::Initialization(); // while fetching
    m_Fake->AnswerFetch(Answer::Success({}));
    m_Fake->AnswerActivate();
    FirebaseRemoteConfig::Initialization(); // after fetching ended
    EXPECT_EQ(m_Fake->SetDefaultsCalls(), 1);
    EXPECT_EQ(m_Fake->ListenerRegistrations(), 1);
    // Hooks and requests are counted one by one, because a repeated start could redo any single
    // step: installing defaults, adding a listener, running the rules or fetching.
    EXPECT_EQ(std::count(m_Events.begin(), m_Events.end(), "rules ran, cs_config 3"), 1);
    EXPECT_EQ(m_Fake->FetchCalls(), 1);
}

TEST_F(FirebaseRemoteConfigTest, ValuesActivatedInAnEarlierProcessAnswerBeforeTheFetch)
{
    StartAndInstallDefaults();
    m_Fake->AnswerFetch(Answer::Success({{"rewarded_ad_cs_config", "1"}}));
    m_Fake->AnswerActivate();

    NewProcess();
    // Read before anything is installed in this process: the last process's active value.
    EXPECT_EQ(FirebaseRemoteConfig::RewardedAdCsConfig(), 1);
    FirebaseRemoteConfig::Initialization();
    // The rules see 1, not the fallback 3, since the value activated earlier is there before this
    // process installs or fetches anything.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rules ran, cs_config 1"}));
}

TEST_F(FirebaseRemoteConfigTest, OnTheDesktopTheEditableFileIsTheServer)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("mahjong-remote-sdk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // service is created.
    std::ofstream(folder / platform::LocalRemoteConfigService::kValuesFile) << R"({"rewarded_ad_cs_config": 1})";
    platform::RemoteConfigService::SetCurrent(std::make_shared<platform::LocalRemoteConfigService>(folder));
    FirebaseRemoteConfig::Initialization();
    // Nobody answers by hand here; five frames are enough for the service to install defaults,
    // fetch and activate.
    StepFrames(5);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"rules ran, cs_config 3", "initialized", "fetched", "rules told"}));
    EXPECT_EQ(FirebaseRemoteConfig::RewardedAdCsConfig(), 1);

    // The next process reads last time's values before anything is fetched.
    NewProcess();
    // A new service object over the same folder holds nothing in memory, so the values below must
    // come from disk.
    platform::RemoteConfigService::SetCurrent(std::make_shared<platform::LocalRemoteConfigService>(folder));
    EXPECT_EQ(FirebaseRemoteConfig::RewardedAdCsConfig(), 1);
    // 4 is the game's default from the previous process, so defaults are kept on disk along with
    // fetched values.
    EXPECT_EQ(FirebaseRemoteConfig::GetLongValue("mahjong_ad_start_level", 0), 4);
    // With an error code remove_all reports a failure there instead of throwing, so a failed
    // clean-up does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
