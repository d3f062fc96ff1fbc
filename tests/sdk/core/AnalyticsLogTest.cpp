/*
 * Runs AnalyticsManager over the local platform services and reads back the log file they leave in
 * a temporary folder. SetUp points the persistent data path at that folder and installs the four
 * services, the test then sends items before and after Initialize, and Lines picks the log entries
 * of one source for checking. Because all sources share one file, the test can compare what the
 * analytics, social and crash services each made of the same calls. The services and the data path
 * are process-wide, so TearDown has to undo them.
 */
#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalCrashReports.h"
#include "platform/LocalPushService.h"
#include "platform/LocalSocialService.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseMessage.h"
#include "tests/sdk/support/SdkProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Lumafen::AnalyticsManager;
using Lumafen::ParamMap;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

namespace fs = std::filesystem;

// The desktop game's analytics: the SDK over the local stand-ins, writing the JSON-lines log of a data folder.
class AnalyticsLogTest : public SdkProcess {
protected:
    void SetUp() override
    {
        SdkProcess::SetUp();
        // The process id keeps two test processes running at the same time out of each other's
        // folder. Ids get reused, so anything an earlier run left under the same name is removed
        // before the first write.
        m_Folder = fs::temp_directory_path() / ("mahjong-analytics-log-" + std::to_string(::getpid()));
        fs::remove_all(m_Folder);
        engine::Application::SetPersistentDataPath(m_Folder.string());
        platform::AnalyticsService::SetCurrent(std::make_shared<platform::LocalAnalyticsService>());
        platform::CrashReports::SetCurrent(std::make_shared<platform::LocalCrashReports>());
        platform::PushService::SetCurrent(std::make_shared<platform::LocalPushService>());
        platform::SocialService::SetCurrent(std::make_shared<platform::LocalSocialService>());
    }
    void TearDown() override
    {
        // The folder is deleted last, when the services that log into it are no longer current and
        // the data path no longer names it.
        SdkProcess::TearDown();
        platform::AnalyticsService::SetCurrent(nullptr);
        platform::CrashReports::SetCurrent(nullptr);
        platform::PushService::SetCurrent(nullptr);
        platform::SocialService::SetCurrent(nullptr);
        engine::Application::SetPersistentDataPath("");
        fs::remove_all(m_Folder);
    }

    // Reads the whole file again on each call and returns the matching entries in the order they
    // were written. A file that doesn't exist yields an empty list, because getline fails at once
    // on a stream that did not open.
    std::vector<engine::Json> Lines(const std::string& source) const
    {
        std::vector<engine::Json> lines;
        std::ifstream in(m_Folder / "analytics.jsonl");
        std::string text;
        while (std::getline(in, text)) {
            auto parsed = engine::ParseJson(text);
            // A broken line fails the test but doesn't stop the loop, so the remaining lines are
            // still read. The value is looked at only when parsing succeeded.
            EXPECT_TRUE(parsed) << text;
            if (parsed && (*parsed.value)["source"] == source)
                lines.push_back(*parsed.value);
        }
        return lines;
    }

private:
    fs::path m_Folder;
};

TEST_F(AnalyticsLogTest, EveryEventIsOneReadableLineOfTheDataFolder)
{
    // Sent before Initialize, so both items are held back and must turn up in the log ahead of
    // anything sent live.
    AnalyticsManager::SendEvent("before_start", ParamMap{{"level", int32_t{3}}});
    AnalyticsManager::UserProperty("tier", "gold");
    int completions = 0;
    AnalyticsManager::Initialize([&] { ++completions; });
    StepFrames(3);
    // The checks below index into the log by position, so there is no point in going on unless the
    // start has completed exactly once.
    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(Lumafen::FirebaseMessage::IsInitialized());
    EXPECT_EQ(AnalyticsManager::Platforms().size(), 2u);

    AnalyticsManager::SendEvent("level_complete", ParamMap{{"level", int32_t{4}},
                                                          {"rate", 0.5f},
                                                          {"format", Lumafen::EnumName{"INTER"}},
                                                          {"value", 0.25}});
    AnalyticsManager::EarnVirtualCurrency("Hint", 2, "Reward", "Level");
    AnalyticsManager::SendException(std::runtime_error("caught"));

    auto analytics = Lines("analytics");
    std::vector<std::string> names;
    // User property lines share the analytics source but have no event key, so they are left out
    // of the names.
    for (const auto& line : analytics)
        if (line.contains("event"))
            names.push_back(line["event"].get<std::string>());
    EXPECT_THAT(names, ElementsAre("before_start", "level_complete", "earn_virtual_currency"));
    // Comparing dumped text also pins the key order: network_state and sdk_version come before the
    // event's own parameters, for a replayed event as well as a live one.
    EXPECT_EQ(engine::DumpJson(analytics[0]["params"]), R"({"network_state":2,"sdk_version":"2.1.8","level":3})");
    auto& level = analytics[2]["params"];
    EXPECT_EQ(engine::DumpJson(level),
              R"({"network_state":2,"sdk_version":"2.1.8","level":4,"rate":0.5,"format":"INTER","value":0.25})");
    EXPECT_EQ(analytics[1]["user_property"], "tier");

    // The social back-end joined first, so it also got the replay; currency events are not its business.
    auto social = Lines("social");
    ASSERT_EQ(social.size(), 3u);
    EXPECT_TRUE(social[0].contains("activate_app"));
    EXPECT_EQ(social[1]["event"], "before_start");
    EXPECT_EQ(social[2]["event"], "level_complete");
    // The 0.25 sent as "value" is lifted out into value_to_sum and is therefore missing from
    // params below, where the remaining numbers have become texts: 4 is "4" and 0.5f is "0.5".
    EXPECT_EQ(social[2]["value_to_sum"], 0.25);
    EXPECT_EQ(engine::DumpJson(social[2]["params"]), R"({"level":"4","rate":"0.5","format":"INTER"})");

    auto crash = Lines("crash");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0]["message"], "caught");
}

} // namespace
} // namespace sdktest
