/*
 * Drives the start chain from the call of Initialize to its completion callback, with fake
 * services that answer when a test tells them to. The usual path is Start, then AnswerAnalytics,
 * then an answer to the consent update, with frames stepped in between so that the chain can
 * react. Progress is read from three places: the chain's own log lines, the calls the fakes
 * recorded, and the completion counter. A chain that stops early therefore shows as lines and
 * calls that never appear.
 */
#include "sdk/core/LumafenSdk.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusManager.h"
#include "tests/sdk/support/StartupProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Lumafen::LumafenSdk;
using Lumafen::LumafenSettings;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

class LumafenSdkTest : public StartupProcess {
protected:
    // An update left unanswered holds the flow's callback, which holds the service: let it go.
    void TearDown() override
    {
        consent->Restart();
        StartupProcess::TearDown();
    }
    // The chain's own lines, without the "[LMLog] [LumafenSdk] " prefix.
    std::vector<std::string> ChainLines() const
    {
        // rfind with start position 0 can match only at the very beginning, which makes the loop
        // below a starts-with filter. The kept lines stay in log order and keep their trailing
        // space, so expected texts need it too: "SDK Initialize Start ".
        const std::string prefix = "[LMLog] [LumafenSdk] ";
        std::vector<std::string> out;
        for (const auto& text : log.Texts(engine::LogLevel::Info))
            if (text.rfind(prefix, 0) == 0)
                out.push_back(text.substr(prefix.size()));
        return out;
    }
    // Completions are counted, not flagged, so a callback that runs twice is caught as well as one
    // that never runs.
    void Start(bool debug = true)
    {
        LumafenSdk::Initialize(debug, [this] { ++sdkCompletions; });
    }
    // Analytics' two back-ends answer; the chain then runs up to the consent flow.
    void AnswerAnalytics(bool mainAvailable = true)
    {
        // Each back-end's answer gets a frame of its own. After the second frame the chain has
        // reacted, and a test can check its lines without stepping further.
        social->AnswerInit(true);
        StepFrames(1);
        analytics->AnswerDependencyCheck(mainAvailable ? platform::DependencyStatus::Available
                                                       : platform::DependencyStatus::UnavailableMissing);
        StepFrames(1);
    }

    static std::string TopAdsDefault()
    {
        // A missing key gives an empty string, so a test compares texts and never follows a null
        // pointer.
        const auto* value = Lumafen::FirebaseRemoteConfig::DefaultsDict().Find("ads_config_info");
        return value ? Lumafen::FirebaseRemoteConfig::DefaultText(*value) : "";
    }

    engine::LogCapture log;
    int sdkCompletions = 0;
};

TEST_F(LumafenSdkTest, TheChainRunsItsStepsInOrderAndCallsBackOnceConsentSucceeds)
{
    // Turned off first, so that the check after Start proves that Initialize itself turned it on.
    LumaLogger::SetVerboseLogging(false);
    // Without consent from before, the flow cannot finish at its start and has to wait for the
    // update's answer.
    consent->SetCanRequestAds(false);
    Start();
    // The session start ran inside the call.
    EXPECT_TRUE(Lumafen::StatusManager::isFirstOpen);
    EXPECT_TRUE(LumaLogger::IsVerboseLoggingEnabled());
    EXPECT_TRUE(LumafenSdk::IsDebugMode);
    // Neither analytics back-end has answered yet, so the chain has written its first line and
    // attribution has not been started.
    EXPECT_THAT(ChainLines(), ElementsAre("SDK Initialize Start "));
    EXPECT_TRUE(attribution->Inits().empty());

    AnswerAnalytics();
    EXPECT_THAT(ChainLines(), ElementsAre("SDK Initialize Start ", "Analytics Init Complete ",
                                          "AppsFlyer Init Complete ", "RemoteConfig Init Complete "));
    ASSERT_EQ(attribution->Inits().size(), 1u);
    EXPECT_EQ(attribution->Debug(), true);
    // The settings' floors replaced the SDK's own default.
    EXPECT_EQ(TopAdsDefault(), LumafenSettings::Instance().TopAdsConfig());
    EXPECT_EQ(consent->Updates(), 1);

    // A failed consent attempt holds the completion back; the retry succeeds.
    ASSERT_TRUE(consent->AnswerUpdate(platform::ConsentError{2, "network down"}));
    StepFrames(2);
    EXPECT_EQ(sdkCompletions, 0);
    // Set while the retry is still waiting. The second attempt then finds ads allowed at its start
    // and succeeds before its own update is answered.
    consent->SetCanRequestAds(true);
    // StepUntil gives the time waited, and the assertion takes zero or more as success. The first
    // retry comes about 2 seconds after a failure, which fits in the limit of 3.
    ASSERT_GE(StepUntil([this] { return consent->Updates() == 2; }, 3), 0);
    StepFrames(2);
    EXPECT_EQ(sdkCompletions, 1);
    EXPECT_EQ(ChainLines().back(), "Privacy UMP and ATT Init Complete ");

    // The later answers of that attempt report nothing more.
    consent->AnswerUpdate();
    StepFrames(2);
    EXPECT_EQ(sdkCompletions, 1);
}

TEST_F(LumafenSdkTest, TheChainStopsWhereTheMainAnalyticsBackEndCannotStart)
{
    Start();
    AnswerAnalytics(false);
    Lumafen::AnalyticsManager::SendEvent("level_start");
    // A long wait shows that the chain stays stopped: no timer starts it again or skips the failed
    // step.
    StepSeconds(70);

    EXPECT_THAT(ChainLines(), ElementsAre("SDK Initialize Start "));
    EXPECT_TRUE(attribution->Inits().empty());
    EXPECT_EQ(consent->Updates(), 0);
    EXPECT_FALSE(log.Contains("[RemoteConfig] Set defaults value finished."));
    EXPECT_EQ(sdkCompletions, 0);
    // The event waits in the stored cache for a later process.
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_NE(engine::PlayerPrefs::GetString(Lumafen::AnalyticsManager::CACHED_EVENT_KEY, "").find("level_start"),
              std::string::npos);
}

TEST_F(LumafenSdkTest, ASecondInitializeStartsNothingAndOnlyStoresTheLoggingSwitch)
{
    consent->SetCanRequestAds(true);
    Start(true);
    AnswerAnalytics();
    StepFrames(2);
    ASSERT_EQ(sdkCompletions, 1);

    int secondCompletions = 0;
    // Differs from the first call in both arguments: the switch goes from true to false, and the
    // callback has a counter of its own. The switch is taken over, while the callback is dropped
    // even though the chain has already completed.
    LumafenSdk::Initialize(false, [&] { ++secondCompletions; });
    // Answers once more, so that a second chain, had one been started, could move on to
    // attribution and consent.
    AnswerAnalytics();
    StepSeconds(5);
    EXPECT_EQ(secondCompletions, 0);
    EXPECT_EQ(attribution->Inits().size(), 1u);
    EXPECT_EQ(consent->Updates(), 1);
    EXPECT_FALSE(LumaLogger::IsVerboseLoggingEnabled());
}

TEST_F(LumafenSdkTest, WithoutAnAttributionKeyTheChainGoesStraightToRemoteConfiguration)
{
    LumafenSettings::Instance().AndroidAppsFlyerDevKey.clear();
    // Copied before the field is cleared, because the last check needs the text the settings held.
    const std::string settingsFloors = LumafenSettings::Instance().AndroidTopAdsConfig;
    LumafenSettings::Instance().AndroidTopAdsConfig.clear();
    consent->SetCanRequestAds(true);
    Start();
    AnswerAnalytics();
    StepFrames(2);
    EXPECT_TRUE(attribution->Inits().empty());
    EXPECT_EQ(sdkCompletions, 1);
    // Empty settings floors keep the SDK's own default.
    EXPECT_NE(TopAdsDefault(), settingsFloors);
}

TEST_F(LumafenSdkTest, ExceptionsOfTheCoreReachAnalyticsOnceItHasStarted)
{
    Start();
    // Calling an empty std::function throws, so the test stops here if Initialize did not set the
    // hook.
    ASSERT_TRUE(Lumafen::SdkHooks::SendException);
    // The hook is already set but analytics has not started. This report is lost, not kept for
    // later, which is why one report is expected at the end and not two.
    Lumafen::SdkHooks::SendException(std::runtime_error("dropped before start"));
    AnswerAnalytics();
    Lumafen::SdkHooks::SendException(std::runtime_error("rules did not parse"));
    const auto reports = crash->Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "rules did not parse");
}

} // namespace
} // namespace sdktest
