/*
 * Tests remote config from the single value up to the services. A value is text that converts on
 * reading; the store keeps defaults, active and staged entries apart, and staged ones count only
 * after activation. The fake service answers when the test says so, while the local one reads a
 * file and posts its answers to the main thread queue, which the tests drain in place of the frame
 * loop. Fixture tests get a folder of their own, as the local service keeps its state on disk
 * between instances.
 */
#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/FakeRemoteConfigService.h"
#include "platform/LocalRemoteConfigService.h"
#include "platform/RemoteConfigStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using platform::FakeRemoteConfigService;
using platform::FetchFailureReason;
using platform::FetchTaskStatus;
using platform::LastFetchStatus;
using platform::LocalRemoteConfigService;
using platform::RemoteEntries;
using platform::RemoteValue;
using platform::RemoteValueSource;

TEST(RemoteValue, TypedReadsFailOnTextThatDoesNotConvert)
{
    // An empty optional means that the read must throw.
    struct Case {
        const char* text;
        std::optional<bool> boolean;
        std::optional<int64_t> integer;
        std::optional<double> number;
    };
    // Each type converts by its own rules. Empty text reads as false and zero, "1" is both true
    // and a number, but "8" is no boolean. The whole text must convert, so "8 " with its trailing
    // space fails. Twenty nines exceed the 64-bit range, so the integer read throws where the
    // floating-point read gives 1e20.
    const Case cases[] = {
        {"", false, 0, 0.0},
        {"8", std::nullopt, 8, 8.0},
        {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},
        {"-3", std::nullopt, -3, -3.0},
        {"0.25", std::nullopt, std::nullopt, 0.25},
        {"TRUE", true, std::nullopt, std::nullopt},
        {"off", false, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"8 ", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
        {"[1,2]", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RemoteValue value(c.text, RemoteValueSource::Remote);
        EXPECT_EQ(value.StringValue(), c.text);
        if (c.boolean)
            EXPECT_EQ(value.BooleanValue(), *c.boolean);
        else
            EXPECT_THROW(value.BooleanValue(), std::invalid_argument);
        if (c.integer)
            EXPECT_EQ(value.LongValue(), *c.integer);
        else
            EXPECT_THROW(value.LongValue(), std::invalid_argument);
        if (c.number)
            EXPECT_DOUBLE_EQ(value.DoubleValue(), *c.number);
        else
            EXPECT_THROW(value.DoubleValue(), std::invalid_argument);
    }
}

TEST(RemoteConfigStore, ActiveValuesWinOverDefaultsAndStagedOnesWaitForActivation)
{
    platform::RemoteConfigStore store;
    store.SetDefaults({{"a", "1"}, {"b", "2"}});
    store.Stage({{"b", "20"}, {"c", "30"}}, engine::DateTime(2026, 1, 1));
    // The staged "20" stays unseen until Activate.
    EXPECT_EQ(store.GetValue("b"), RemoteValue("2", RemoteValueSource::Default));
    EXPECT_TRUE(store.Activate());
    EXPECT_FALSE(store.Activate()); // nothing staged any more
    // One entry per key, sorted by key: "b" exists as default and as remote value, and the remote
    // one wins.
    const std::vector<std::pair<std::string, RemoteValue>> expected = {
        {"a", RemoteValue("1", RemoteValueSource::Default)},
        {"b", RemoteValue("20", RemoteValueSource::Remote)},
        {"c", RemoteValue("30", RemoteValueSource::Remote)},
    };
    EXPECT_EQ(store.AllValues(), expected);
    // An unknown key gives an empty value instead of an error.
    EXPECT_EQ(store.GetValue("missing"), RemoteValue());
    EXPECT_EQ(store.Info().lastFetchStatus, LastFetchStatus::Success);

    // The fetch time has to survive saving and loading along with the values.
    platform::RemoteConfigStore copy;
    ASSERT_TRUE(copy.FromJson(store.ToJson()));
    EXPECT_EQ(copy.AllValues(), expected);
    EXPECT_EQ(copy.Info().fetchTime, engine::DateTime(2026, 1, 1));

    // Each text breaks a different rule: a list at the top, a number where text is needed, a list
    // in place of an object, and text in place of ticks. A refused load must leave the store as it
    // was, so nothing may be taken over before everything is checked.
    for (const char* bad : {R"([])", R"({"defaults": {"a": 1}})", R"({"active": []})", R"({"fetchTimeTicks": "x"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(copy.FromJson(*engine::ParseJson(bad).value));
        EXPECT_EQ(copy.AllValues(), expected);
    }
}

TEST(RemoteConfigStore, AnUpdateStagesOverTheActiveValues)
{
    platform::RemoteConfigStore store;
    store.Stage({{"a", "1"}, {"b", "2"}}, {});
    store.Activate();
    // Returns only the keys whose value differs from the active one: "b" goes from 2 to 3, while
    // "a" is sent again unchanged and is left out.
    EXPECT_EQ(store.StageUpdate({{"b", "3"}, {"a", "1"}}), (std::vector<std::string>{"b"}));
    store.Activate();
    EXPECT_EQ(store.Active(), (RemoteEntries{{"a", "1"}, {"b", "3"}}));
}

TEST(FakeRemoteConfigService, AnswersOnlyWhenTheTestSaysAndKeepsItsStoreAcrossARestart)
{
    FakeRemoteConfigService fake;
    int defaultsDone = 0;
    std::optional<FetchTaskStatus> fetched;
    std::optional<bool> activated;
    fake.SetDefaultsAsync({{"k", "default"}}, [&] { ++defaultsDone; });
    fake.FetchAsync(0, [&](FetchTaskStatus s) { fetched = s; });
    EXPECT_EQ(defaultsDone, 0);
    EXPECT_EQ(fake.GetValue("k").Source(), RemoteValueSource::Static); // not installed until answered
    ASSERT_TRUE(fake.AnswerSetDefaults());
    EXPECT_EQ(defaultsDone, 1);
    EXPECT_EQ(fake.GetValue("k").StringValue(), "default");

    ASSERT_TRUE(fake.AnswerFetch(FakeRemoteConfigService::FetchAnswer::Success({{"k", "remote"}})));
    EXPECT_EQ(fetched, FetchTaskStatus::Completed);
    fake.ActivateAsync([&](bool a) { activated = a; });
    // The fetched value is staged and the activation is still waiting, so the default is read
    // until AnswerActivate.
    EXPECT_EQ(fake.GetValue("k").StringValue(), "default");
    ASSERT_TRUE(fake.AnswerActivate());
    EXPECT_EQ(activated, true);
    EXPECT_EQ(fake.GetValue("k").StringValue(), "remote");

    // A fetch without a callback is allowed; this one is left open on purpose for the restart.
    fake.FetchAsync(0, nullptr);
    fake.SetUpdateListener([](const platform::ConfigUpdate&) {});
    // A restart drops open fetches and the update listener, as a new process would have neither,
    // but keeps the activated values.
    fake.Restart();
    EXPECT_EQ(fake.PendingFetches(), 0);
    EXPECT_FALSE(fake.PublishUpdate({{"k", "x"}}));
    EXPECT_EQ(fake.GetValue("k").StringValue(), "remote");
    // The call count also survives the restart: one fetch answered, one dropped.
    EXPECT_EQ(fake.FetchCalls(), 2);
    EXPECT_FALSE(fake.AnswerFetch(FakeRemoteConfigService::FetchAnswer::Pending()));
}

TEST(FakeRemoteConfigService, AThrottledFetchReportsItsEndAndKeepsTheLastFetchTime)
{
    FakeRemoteConfigService fake;
    fake.FetchAsync(0, nullptr);
    fake.AnswerFetch(FakeRemoteConfigService::FetchAnswer::Success({}));
    // Kept from the successful fetch, since the failed one below must not move it.
    const auto fetchTime = fake.Info().fetchTime;
    const engine::DateTime until(2030, 1, 1);
    std::optional<FetchTaskStatus> task;
    fake.FetchAsync(0, [&](FetchTaskStatus s) { task = s; });
    // The caller only learns that the task faulted; the reason and the end of the throttling are
    // in Info.
    fake.AnswerFetch(FakeRemoteConfigService::FetchAnswer::Throttled(until));
    EXPECT_EQ(task, FetchTaskStatus::Faulted);
    EXPECT_EQ(fake.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(fake.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(fake.Info().throttledEndTime, until);
    EXPECT_EQ(fake.Info().fetchTime, fetchTime);
}

TEST(FakeRemoteConfigService, UpdatesReachTheListenerOnAnotherThread)
{
    FakeRemoteConfigService fake;
    std::atomic<bool> otherThread = false;
    std::vector<std::string> keys;
    const auto testThread = std::this_thread::get_id();
    fake.SetUpdateListener([&](const platform::ConfigUpdate& update) {
        // Written by the publishing thread and read below without a lock for `keys`, so the test
        // relies on PublishUpdate returning only after the listener has finished.
        otherThread = std::this_thread::get_id() != testThread;
        keys = update.updatedKeys;
    });
    ASSERT_TRUE(fake.PublishUpdate({{"count_event_config", "[]"}}));
    EXPECT_TRUE(otherThread);
    EXPECT_EQ(keys, (std::vector<std::string>{"count_event_config"}));
    // Staged, not active, until someone activates.
    EXPECT_EQ(fake.GetValue("count_event_config").Source(), RemoteValueSource::Static);
}

class LocalRemoteConfigServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> counter{0};
        // Process id plus counter gives each test its own folder, even when several test processes
        // run side by side.
        m_Folder = std::filesystem::temp_directory_path()
            / ("mahjong-remote-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_Folder);
        // Answers posted by earlier tests must not run in this test's Drain.
        engine::MainThread::Clear();
    }
    void TearDown() override
    {
        engine::MainThread::Clear();
        std::error_code ec;
        // The error code version does not throw, so a failed cleanup cannot fail the test.
        std::filesystem::remove_all(m_Folder, ec);
    }

    void WriteValues(const std::string& text)
    {
        // Replaces the whole file. The stream is a temporary that closes at the end of the
        // statement, so the text is on disk before the service reads it.
        std::ofstream(m_Folder / LocalRemoteConfigService::kValuesFile, std::ios::binary) << text;
    }

    // Fetches and activates, running the posted answers as the frame loop would.
    std::optional<FetchTaskStatus> FetchAndActivate(LocalRemoteConfigService& service)
    {
        std::optional<FetchTaskStatus> task;
        service.FetchAsync(0, [&](FetchTaskStatus s) { task = s; });
        EXPECT_FALSE(task.has_value()); // never inside the call
        engine::MainThread::Drain();
        if (task == FetchTaskStatus::Completed) {
            service.ActivateAsync(nullptr);
            // The activation is posted separately, so it needs a second drain.
            engine::MainThread::Drain();
        }
        return task;
    }

    std::filesystem::path m_Folder;
};

TEST_F(LocalRemoteConfigServiceTest, ServesTheFileAndKeepsDefaultsAndActiveValuesAcrossARestart)
{
    // Values of different JSON types on purpose: each is served as text, so 7 becomes "7", the
    // list is written out without spaces, and a string loses its quotes.
    WriteValues(R"({"rewarded_ad_cs_config": 7, "banner_enable": false, "count_event_config": [{"id": "a"}],
                    "app_upgrade_config": "text"})");
    {
        auto service = std::make_shared<LocalRemoteConfigService>(m_Folder);
        bool done = false;
        // The default says true and the file says false, which shows that the fetched value wins.
        service->SetDefaultsAsync({{"banner_enable", "true"}, {"only_default", "d"}}, [&] { done = true; });
        EXPECT_FALSE(done);
        engine::MainThread::Drain();
        EXPECT_TRUE(done);
        EXPECT_EQ(FetchAndActivate(*service), FetchTaskStatus::Completed);
        EXPECT_EQ(service->GetValue("rewarded_ad_cs_config").LongValue(), 7);
        EXPECT_FALSE(service->GetValue("banner_enable").BooleanValue());
        EXPECT_EQ(service->GetValue("count_event_config").StringValue(), R"([{"id":"a"}])");
        EXPECT_EQ(service->GetValue("app_upgrade_config").StringValue(), "text");
    }
    // No fetch here: both the active values and the defaults have to come from what the first
    // instance saved.
    auto restarted = std::make_shared<LocalRemoteConfigService>(m_Folder);
    EXPECT_EQ(restarted->GetValue("rewarded_ad_cs_config").StringValue(), "7");
    EXPECT_EQ(restarted->GetValue("only_default"), RemoteValue("d", RemoteValueSource::Default));
}

TEST_F(LocalRemoteConfigServiceTest, AFileThatDoesNotParseIsLoggedAndIgnored)
{
    // A good value is activated first, so that there is something the bad files could wrongly
    // replace.
    WriteValues(R"({"k": "good"})");
    auto service = std::make_shared<LocalRemoteConfigService>(m_Folder);
    FetchAndActivate(*service);
    // The first text is cut off; the second is valid JSON but a list instead of an object.
    for (const char* bad : {R"({"k": )", R"(["k"])"}) {
        SCOPED_TRACE(bad);
        WriteValues(bad);
        // A new capture for each pass, so the count of one error belongs to this file alone.
        engine::LogCapture capture;
        EXPECT_EQ(FetchAndActivate(*service), FetchTaskStatus::Faulted);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains("it is ignored"));
        EXPECT_EQ(service->Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(service->GetValue("k").StringValue(), "good");
    }
}

TEST_F(LocalRemoteConfigServiceTest, AnUnreadableStateFileIsLoggedAndTheServiceStartsEmpty)
{
    std::ofstream(m_Folder / LocalRemoteConfigService::kStateFile) << "{ not json";
    // Set up before the service, because the state file is read, and the problem logged, while it
    // is constructed.
    engine::LogCapture capture;
    auto service = std::make_shared<LocalRemoteConfigService>(m_Folder);
    EXPECT_TRUE(capture.Contains("Remote config state"));
    EXPECT_TRUE(service->AllValues().empty());
}

TEST_F(LocalRemoteConfigServiceTest, AnAnswerForAServiceThatIsGoneIsDropped)
{
    bool called = false;
    {
        auto service = std::make_shared<LocalRemoteConfigService>(m_Folder);
        service->FetchAsync(0, [&](FetchTaskStatus) { called = true; });
    }
    // The posted answer is still in the queue, but its service was released at the end of the
    // block, so the callback must not run.
    engine::MainThread::Drain();
    EXPECT_FALSE(called);
}

} // namespace
