/*
 * Checks two families of platform services that replace the vendors' ones. The fakes hold each
 * request until the test answers it, on a thread of the test's choice, and keep a record of what
 * was logged. The local ones answer by themselves through the main thread's queue, so their
 * callbacks run when the test calls Drain, and they write records as JSON lines to a shared log.
 * TempFolder gives the log a place on disk and reads it back.
 */
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/json/Json.h"
#include "platform/FakeAnalyticsService.h"
#include "platform/FakePushService.h"
#include "platform/FakeSocialService.h"
#include "platform/JsonLinesLog.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalCrashReports.h"
#include "platform/LocalPushService.h"
#include "platform/LocalSocialService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::AnswerThread;
using platform::DependencyStatus;

// A folder that exists as long as the object does, for tests that write real files.
class TempFolder {
public:
    TempFolder()
    {
        // The object's address keeps folders apart that are in use at the same time in this
        // process.
        m_Path = fs::temp_directory_path() /
                 ("mahjong-standins-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                  std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
        // A folder of the same name may be left from an earlier run, and its lines would be
        // counted with the new ones.
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~TempFolder() { fs::remove_all(m_Path); }
    std::string Path() const { return m_Path.string(); }

    // Parses the log line by line. A line that is not JSON fails the test but reading goes on, so
    // the remaining lines are still checked; a log that was never written gives an empty list.
    std::vector<engine::Json> Lines() const
    {
        std::vector<engine::Json> lines;
        std::ifstream in(m_Path / platform::JsonLinesLog::kFileName);
        std::string line;
        while (std::getline(in, line)) {
            auto parsed = engine::ParseJson(line);
            EXPECT_TRUE(parsed) << line;
            if (parsed)
                lines.push_back(*parsed.value);
        }
        return lines;
    }

private:
    fs::path m_Path;
};

TEST(FakeStandIns, AnswersComeOnlyWhenAskedAndOnTheThreadAsked)
{
    const std::thread::id test = std::this_thread::get_id();
    // Both rounds expect the same results; only the thread the callback runs on differs. Comparing
    // two bools covers both: the callback is on the test's thread exactly when Caller was asked
    // for.
    for (AnswerThread thread : {AnswerThread::Caller, AnswerThread::Other}) {
        SCOPED_TRACE(thread == AnswerThread::Caller ? "caller" : "other");
        platform::FakeAnalyticsService analytics;
        std::optional<std::thread::id> heardOn;
        std::optional<DependencyStatus> status;
        analytics.CheckAndFixDependencies([&](DependencyStatus s) {
            status = s;
            heardOn = std::this_thread::get_id();
        });
        EXPECT_FALSE(status);
        EXPECT_EQ(analytics.PendingDependencyChecks(), 1);
        // The results are read right after this call without any lock or wait, so with
        // AnswerThread::Other it must return only once the callback has finished.
        ASSERT_TRUE(analytics.AnswerDependencyCheck(DependencyStatus::UnavailableUpdating, thread));
        EXPECT_EQ(status, DependencyStatus::UnavailableUpdating);
        EXPECT_EQ(*heardOn == test, thread == AnswerThread::Caller);
        // An answer uses up its request, so a second one finds nothing waiting and returns false.
        EXPECT_FALSE(analytics.AnswerDependencyCheck(DependencyStatus::Available, thread));

        platform::FakePushService push;
        EXPECT_FALSE(push.DeliverToken("t", thread)) << "no handler yet";
        std::optional<std::thread::id> tokenOn;
        push.SetTokenHandler([&](const std::string&) { tokenOn = std::this_thread::get_id(); });
        EXPECT_TRUE(push.DeliverToken("t", thread));
        EXPECT_EQ(*tokenOn == test, thread == AnswerThread::Caller);

        platform::FakeSocialService social;
        bool initDone = false;
        social.Init([&] { initDone = true; }, nullptr);
        EXPECT_FALSE(initDone);
        EXPECT_TRUE(social.AnswerInit(true, thread));
        EXPECT_TRUE(initDone);
        EXPECT_TRUE(social.IsInitialized());
    }
}

// A restart drops waiting requests and handlers and resets the initialized state, but the events
// recorded so far stay for the test to read. The callbacks fail the test if they are ever run.
TEST(FakeStandIns, ARestartForgetsWhatTheOldProcessLeftWaiting)
{
    platform::FakeAnalyticsService analytics;
    analytics.CheckAndFixDependencies([](DependencyStatus) { FAIL() << "answered after the restart"; });
    analytics.LogEvent("kept", {});
    analytics.Restart();
    EXPECT_FALSE(analytics.AnswerDependencyCheck(DependencyStatus::Available));
    EXPECT_EQ(analytics.Events().size(), 1u);

    platform::FakePushService push;
    push.SetMessageHandler([](const platform::PushMessage&) {});
    push.SubscribeTopic("news", [](bool) { FAIL() << "answered after the restart"; });
    push.Restart();
    EXPECT_FALSE(push.HasMessageHandler());
    EXPECT_FALSE(push.AnswerTopicRequest(true));

    platform::FakeSocialService social;
    social.Init(nullptr, nullptr);
    // Initialized first, so that the false after the restart shows a reset and not merely a
    // service that was never started.
    social.AnswerInit(true);
    social.LogAppEvent("kept", std::nullopt, {});
    social.FetchDeferredAppLink([](const platform::AppLinkResult&) { FAIL() << "answered after the restart"; });
    social.Restart();
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_FALSE(social.AnswerDeferredAppLink({}));
    EXPECT_EQ(social.AppEvents().size(), 1u);

    // A failed start is answered too, but must not leave the service marked as initialized.
    platform::FakeSocialService failing;
    failing.Init(nullptr, nullptr);
    failing.AnswerInit(false);
    EXPECT_FALSE(failing.IsInitialized());
}

TEST(FakeStandIns, AVendorFaultIsRecordedThenThrown)
{
    platform::FakeAnalyticsService analytics;
    analytics.ThrowOnEvent("bad");
    analytics.LogEvent("good", {});
    EXPECT_THROW(analytics.LogEvent("bad", {}), std::runtime_error);
    // The event that threw is in the list as well, so a test can tell that the call was made
    // although it failed.
    EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"good", "bad"}));
}

TEST(LocalStandIns, AnswerOnTheNextFrameNeverInsideTheCall)
{
    // The queue is shared by the whole process; work left by another test would otherwise run in
    // the Drain below.
    engine::MainThread::Clear();
    platform::LocalAnalyticsService analytics(std::make_shared<platform::JsonLinesLog>("/nonexistent"));
    std::optional<DependencyStatus> status;
    analytics.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });

    platform::LocalPushService push;
    std::string token;
    std::optional<bool> subscribed;
    push.SetTokenHandler([&](const std::string& t) { token = t; });
    push.SubscribeTopic("news", [&](bool ok) { subscribed = ok; });

    auto social = std::make_shared<platform::LocalSocialService>(std::make_shared<platform::JsonLinesLog>("/nonexistent"));
    bool initDone = false;
    std::optional<platform::AppLinkResult> link;
    social->Init([&] { initDone = true; }, nullptr);
    // Asked while the start is still waiting, yet a single Drain must settle both.
    social->FetchDeferredAppLink([&](const platform::AppLinkResult& r) { link = r; });

    // Nothing may have arrived before the queue is drained: a caller can rely on its own call
    // having returned before the callback runs.
    EXPECT_FALSE(status);
    EXPECT_TRUE(token.empty());
    EXPECT_FALSE(social->IsInitialized());
    engine::MainThread::Drain();
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_EQ(token, platform::LocalPushService::kToken);
    EXPECT_EQ(subscribed, true);
    EXPECT_TRUE(initDone);
    EXPECT_TRUE(social->IsInitialized());
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->targetUrl.empty());

    // A start still queued when the service goes does no harm.
    auto gone = std::make_shared<platform::LocalSocialService>();
    gone->Init(nullptr, nullptr);
    gone.reset();
    engine::MainThread::Drain();
}

TEST(LocalStandIns, WriteOneJsonLinePerRecord)
{
    TempFolder folder;
    // All three services write to this one log, so the lines stand in the order of the calls and
    // can be checked by index.
    auto log = std::make_shared<platform::JsonLinesLog>(folder.Path());
    platform::LocalAnalyticsService analytics(log, "app-1");
    platform::LocalCrashReports crash(log);
    platform::LocalSocialService social(log);

    analytics.LogEvent("level_start", {{"level", int64_t{3}}, {"rate", 0.5}, {"mode", std::string("Relax")}});
    analytics.SetUserProperty("tier", "gold");
    crash.ReportNonFatal("std::runtime_error", "boom");
    social.LogAppEvent("fb_mobile_level_achieved", 0.25, {{"level", "3"}});
    social.LogPurchase(0.01, "USD");
    analytics.SetAnalyticsCollectionEnabled(false);
    // Collection was switched off just before, so this event leaves no line: two from analytics,
    // one crash and two social records make the five expected.
    analytics.LogEvent("not collected", {});

    // Read while the log is still alive, so each record must have reached the file by the time its
    // call returned.
    auto lines = folder.Lines();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines)
        EXPECT_TRUE(line.contains("time") && line["time"].is_string());
    EXPECT_EQ(lines[0]["source"], "analytics");
    EXPECT_EQ(lines[0]["event"], "level_start");
    // Compared as text to pin down the order of the parameters and their types: the integer stays
    // 3, the string keeps its quotes.
    EXPECT_EQ(engine::DumpJson(lines[0]["params"]), R"({"level":3,"rate":0.5,"mode":"Relax"})");
    EXPECT_EQ(lines[1]["user_property"], "tier");
    EXPECT_EQ(lines[1]["value"], "gold");
    EXPECT_EQ(lines[2]["source"], "crash");
    EXPECT_EQ(lines[2]["message"], "boom");
    EXPECT_EQ(lines[3]["source"], "social");
    EXPECT_EQ(lines[3]["value_to_sum"], 0.25);
    EXPECT_EQ(lines[4]["purchase"], 0.01);
}

TEST(LocalStandIns, AnUnwritableLogWarnsOnceAndDropsItsLines)
{
    TempFolder folder;
    const std::string blocked = folder.Path() + "/file-not-folder";
    // A plain file takes the place of the log's folder, so no log file can be created beneath it.
    // The temporary stream closes at the end of the statement.
    std::ofstream(blocked) << "x";
    platform::LocalAnalyticsService analytics(std::make_shared<platform::JsonLinesLog>(blocked));
    // Starts after the service is built, so the warning counted is one given while logging. The
    // second event fails the same way but must stay quiet.
    engine::LogCapture log;
    analytics.LogEvent("a", {});
    analytics.LogEvent("b", {});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace
