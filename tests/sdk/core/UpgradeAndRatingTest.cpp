/*
 * Drives the upgrade prompt and the rating prompt through simulated launches and checks when each
 * one is asked for. Remote values go in through ActivateRemote, the SDK code raises an event, and
 * the lambdas subscribed in Listen count it in the fixture. What has to outlast a launch is read
 * back from PlayerPrefs. Subscriptions have to be made again after each relaunch, which is why the
 * tests call NewLaunch and not Relaunch directly.
 */
#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AppManager.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/RateReviewManager.h"
#include "sdk/core/SdkHooks.h"
#include "tests/sdk/support/RulesProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::PlayerPrefs;
using Lumafen::AppManager;
using Lumafen::LumaEventHandler;
using Lumafen::RateReviewManager;
using RateResult = Lumafen::RateReviewManager::RateResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

class UpgradeAndRatingTest : public RulesProcess {
protected:
    void SetUp() override
    {
        RulesProcess::SetUp();
        Listen();
        engine::Application::ClearOpenedUrls();
    }
    // A launch with the installed version code and the game listening to both prompts.
    void NewLaunch(double hoursLater = 1)
    {
        Relaunch(hoursLater);
        Listen();
    }
    void Listen()
    {
        // The hook reads the member when it is called, so a test can change m_InstalledCode
        // without installing the hook again.
        Lumafen::SdkHooks::AppVersionCode = [this] { return m_InstalledCode; };
        LumaEventHandler::OnShowAppUpgradeFlowEvent.Subscribe([this] { ++upgradePrompts; });
        LumaEventHandler::OnShowRateReviewFlowEvent.Subscribe([this] { ++ratePrompts; });
    }

    int upgradePrompts = 0;
    int ratePrompts = 0;
    int m_InstalledCode = 11;
};

// The installed code is 11. Version 12 prompts in the first launch and stores its key, so the next
// two launches stay silent: one prompt in all. The forced version 13 prompts in all three launches
// and stores nothing.
TEST_F(UpgradeAndRatingTest, TheUpgradePromptIsAskedForOncePerVersionUnlessForced)
{
    struct UpgradeCase {
        const char* name;
        std::string config;
        int prompts; // over three launches
        bool stored;
    };
    // Stored keys stay from one case to the next, so the forced case needs a code of its own: with
    // 12 it would find the key left by the first case, and the check for nothing stored would
    // fail.
    const UpgradeCase kCases[] = {
        {"a newer version", R"({"androidVersionCode":12,"version":"1.2","isForce":false})", 1, true},
        {"a newer forced version", R"({"androidVersionCode":13,"isForce":true})", 3, false},
        {"the installed version", R"({"androidVersionCode":11})", 0, false},
        {"no config", "", 0, false},
        {"a config that is not a record", R"(["androidVersionCode",14])", 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        upgradePrompts = 0;
        NewLaunch();
        ActivateRemote({{"app_upgrade_config", c.config}});
        for (int launch = 0; launch < 3; ++launch) {
            // The first round uses the launch made before the config was activated, so a case has
            // three launches and not four. The later ones read the activated config that the
            // remote fake keeps.
            if (launch > 0)
                NewLaunch();
            AppManager::ShowAppUpgradeFlow();
        }
        EXPECT_EQ(upgradePrompts, c.prompts);
        const auto info = AppManager::RequiredVersionInfo();
        // Without usable version info there is no key to look up; the test on info stops first and
        // gives false, which is what those cases expect.
        EXPECT_EQ(info && PlayerPrefs::HasKey(AppManager::VersionKey(info->androidVersionCode)), c.stored);
    }
}

// The version key may be written only when a listener got the prompt. With the event cleared, the
// call leaves no key, so the next launch still prompts. The second call there finds the key and
// stays silent, which keeps the count at 1.
TEST_F(UpgradeAndRatingTest, AnUpgradePromptNobodyShowedIsOfferedAgain)
{
    ActivateRemote({{"app_upgrade_config", R"({"androidVersionCode":12})"}});
    LumaEventHandler::OnShowAppUpgradeFlowEvent.Clear();
    AppManager::ShowAppUpgradeFlow();
    EXPECT_FALSE(PlayerPrefs::HasKey("lumafen_version_12"));
    NewLaunch();
    AppManager::ShowAppUpgradeFlow();
    AppManager::ShowAppUpgradeFlow();
    EXPECT_EQ(upgradePrompts, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("lumafen_version_12"), 1);
}

TEST_F(UpgradeAndRatingTest, DistributionAppsReadFromTheRemoteList)
{
    ActivateRemote({{"app_distribution_config",
                     R"([{"bundleId":"com.example.a","appName":"A","iconLink":"i","downloadLink":"d"}])"}});
    const auto apps = AppManager::GetDistributionAppInfos();
    // A fatal check, because the lines after it index the first element.
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].bundleId, "com.example.a");
    EXPECT_EQ(apps[0].downloadLink, "d");
}

// Level and day must both be reached, each counted from the last skip. After the skip at level 6
// on day 0 the next prompt needs level 36 and day 3: level 36 on day 2 fails on the day, level 35
// on day 3 fails on the level. After the skip at level 36 on day 3 it needs level 86 and day 10.
TEST_F(UpgradeAndRatingTest, EachSkipMovesTheNextRatingPromptByTheNextInterval)
{
    struct RateStep {
        const char* name;
        double hoursLater; // before this step, in a new launch
        int level;
        bool prompted;
        bool skip; // the player skips the prompt
    };
    // The default intervals: 6 levels, then 30 levels and 3 days, then 50 levels and 7 days.
    const RateStep kSteps[] = {
        {"level 5 on the install day", 0, 5, false, false},
        {"level 6 on the install day", 0, 6, true, true},
        {"level 36, day 2", 48, 36, false, false},
        {"level 35, day 3", 24, 35, false, false},
        {"level 36, day 3", 0, 36, true, true},
        {"level 86, day 9", 144, 86, false, false},
        {"level 86, day 10", 24, 86, true, true},
        {"after three skips nothing more", 2400, 1000, false, false},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.name);
        // A step of 0 hours stays in the process of the step before it.
        if (s.hoursLater > 0)
            NewLaunch(s.hoursLater);
        ratePrompts = 0;
        EXPECT_EQ(RateReviewManager::ShowRateReviewFlow(s.level, false), s.prompted);
        EXPECT_EQ(ratePrompts, s.prompted ? 1 : 0);
        if (s.skip)
            RateReviewManager::SetRated(RateResult::Skip, s.level, false);
    }
    // The stored level and day are those of the third skip, so the last step, which was not
    // prompted, changed neither.
    EXPECT_EQ(PlayerPrefs::GetInt("luma_rate_count"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("luma_last_rate_level"), 86);
    EXPECT_EQ(PlayerPrefs::GetInt("luma_last_rate_day"), 10);
}

// With true as the second argument, the first check of a process returns false even though level
// 10 is past the first interval of 6. The relaunch brings that hold back. Two prompts at the same
// level also show that prompting alone does not move the interval; only the answer given to
// SetRated does.
TEST_F(UpgradeAndRatingTest, SkippingTheFirstLevelHoldsBackOnlyTheFirstCheckOfAProcess)
{
    EXPECT_FALSE(RateReviewManager::ShowRateReviewFlow(10, true));
    EXPECT_TRUE(RateReviewManager::ShowRateReviewFlow(10, true));
    NewLaunch();
    EXPECT_FALSE(RateReviewManager::ShowRateReviewFlow(10, true));
    EXPECT_TRUE(RateReviewManager::ShowRateReviewFlow(10, false));
    EXPECT_EQ(ratePrompts, 2);
}

// The second call has the same arguments and succeeds, so the unheard attempt must leave nothing
// behind that blocks a later prompt.
TEST_F(UpgradeAndRatingTest, NoPromptIsReportedWhenNobodyListens)
{
    LumaEventHandler::OnShowRateReviewFlowEvent.Clear();
    EXPECT_FALSE(RateReviewManager::ShowRateReviewFlow(10, false));
    LumaEventHandler::OnShowRateReviewFlowEvent.Subscribe([this] { ++ratePrompts; });
    EXPECT_TRUE(RateReviewManager::ShowRateReviewFlow(10, false));
}

TEST_F(UpgradeAndRatingTest, TheRatingAnswerIsStoredAndEndsThePrompts)
{
    struct AnswerCase {
        const char* name;
        RateResult result;
        bool feedback;
        const char* opened; // the start of the link opened, or nothing
    };
    const AnswerCase kCases[] = {
        {"full stars open the store page", RateResult::FullStar, false, "market://details?id="},
        {"fewer stars with feedback open the mail", RateResult::NotFullStar, true, "mailto:"},
        {"fewer stars without feedback", RateResult::NotFullStar, false, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The flag from the case before would satisfy the check below, so each case starts without
        // it.
        PlayerPrefs::DeleteKey("luma_has_rated");
        engine::Application::ClearOpenedUrls();
        RateReviewManager::SetRated(c.result, 20, c.feedback);
        if (c.opened)
            EXPECT_THAT(engine::Application::OpenedUrls(), ElementsAre(HasSubstr(c.opened)));
        else
            EXPECT_THAT(engine::Application::OpenedUrls(), IsEmpty());
        // The new launch proves that the answer is read from the stored preferences and not from
        // memory of the old process. Level 100 is far past the first interval, so only the stored
        // answer can hold the prompt back.
        NewLaunch();
        EXPECT_EQ(PlayerPrefs::GetInt("luma_has_rated"), 1);
        EXPECT_FALSE(RateReviewManager::ShowRateReviewFlow(100, false));
    }
    EXPECT_EQ(ratePrompts, 0);
    // The last case opens nothing, so the list is empty here and the link opened next is at index
    // 0.
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 0u);
    RateReviewManager::SetRated(RateResult::FullStar, 20, false);
    EXPECT_EQ(engine::Application::OpenedUrls().at(0),
              "market://details?id=" + engine::Application::Identifier());
}

} // namespace
} // namespace sdktest
