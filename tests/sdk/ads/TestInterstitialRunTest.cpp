/*
 * Runs one interstitial from load to close in real time and, apart from that, checks how floor
 * prices are read from settings text. The fixture makes one manager current, gives it the floor
 * prices and a router, and attaches the card that shows its ads. The strategy built in the test
 * gets its fills from that manager, and the test plays the user by reading the card and pressing
 * its close button.
 */
#include "engine/render/Presenter.h"
#include "platform/LocalLumaMaxAdsManager.h"
#include "platform/TestAdCard.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/InterstitialAdsCsv7.h"
#include "sdk/core/StatusManager.h"
#include "tests/sdk/ads/InterstitialProcess.h"
#include "tests/sdk/support/SdkProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace sdktest {
namespace {

// The desktop game's native ads manager with its window card, under the floor waterfall, as a headless run drives
// them: frames in real time, the card drawn offscreen.
class TestInterstitialRun : public SdkProcess {
protected:
    void SetUp() override
    {
        SdkProcess::SetUp();
        Lumafen::StatusManager::CaptureMainThreadContext();
        manager = std::make_shared<platform::LocalLumaMaxAdsManager>(5ms, 60s, 200ms);
        // Prices are keyed by ad unit, which is how the card can name 90 for the fill of f90; of
        // two floors with the same aid the later one wins.
        manager->SetFloorSource([] {
            std::map<std::string, double> floors;
            for (const auto& floor : Floors())
                floors[floor.aid] = floor.ecpm;
            return floors;
        });
        platform::LumaMaxAdsManager::SetCurrent(manager);
        manager->initialize(false, std::make_shared<InterstitialRouter>());
        card = platform::LocalLumaMaxAdsManager::ShowInWindow(manager);
    }
    void TearDown() override
    {
        // The strategy goes first, while its manager is still current. The static state reset
        // below would otherwise carry over into the next test of the process.
        strategy.reset();
        platform::LumaMaxAdsManager::SetCurrent(nullptr);
        manager.reset();
        Lumafen::InterstitialAds::ResetProcessState();
        Lumafen::Ad::ResetProcessState();
        Lumafen::AdsImpl::AdShown = false;
        SdkProcess::TearDown();
    }
    // Frames with a little real time between them until `done` holds; false after five seconds.
    bool FramesUntil(const std::function<bool()>& done)
    {
        // A condition that already holds steps no frame. 1000 rounds of 5 ms make up the five
        // seconds, and the check after the loop sees what the last frame brought.
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
            StepFrames(1);
        }
        return done();
    }

    std::shared_ptr<platform::LocalLumaMaxAdsManager> manager;
    platform::TestAdCard* card = nullptr;
    std::unique_ptr<Lumafen::InterstitialAdsCsv7> strategy;
};

TEST_F(TestInterstitialRun, ATestInterstitialIsRequestedShownAndClosedInTheWindow)
{
    const auto floors = Floors();
    strategy = std::make_unique<Lumafen::InterstitialAdsCsv7>("base", "", &floors, std::nullopt);
    // The local fills come at each floor's price, so the first cycle climbs to the top floor and ends there.
    ASSERT_TRUE(FramesUntil([&] {
        return !strategy->lumaAdsList.empty() && strategy->lumaAdsList.back().adUnitId == "f90";
    }));
    EXPECT_FALSE(card->IsShowing());

    // A count and not a flag, so that a second call of the callback would show.
    int dismissed = 0;
    ASSERT_TRUE(strategy->ShowInterstitial("Level_Success", nullptr, [&] { ++dismissed; }, 0.0f));
    ASSERT_TRUE(FramesUntil([&] { return card->IsShowing(); }));
    EXPECT_EQ(card->Title(), "Test interstitial");
    EXPECT_THAT(card->Detail(), ::testing::HasSubstr("Floor: 90 per 1000"));
    EXPECT_THAT(card->Detail(), ::testing::HasSubstr("Placement: Level_Success"));
    EXPECT_FALSE(card->IsCloseShown()) << "the close button waits for the countdown";
    // A press during the countdown must leave the ad on screen.
    card->PressClose();
    EXPECT_TRUE(manager->IsInterstitialOnScreen());

    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    EXPECT_LT(picture->PixelAt(20, 20).r, 0.2f) << "the shade covers the game";
    EXPECT_GT(picture->PixelAt(540, 960).r, 0.9f) << "the card sits in the middle";

    ASSERT_TRUE(FramesUntil([&] { return card->IsCloseShown(); }));
    // The end of the countdown only reveals the button; the dismissal still waits for a press.
    EXPECT_EQ(dismissed, 0);
    card->PressClose();
    ASSERT_TRUE(FramesUntil([&] { return dismissed == 1; }));
    EXPECT_FALSE(Lumafen::AdsImpl::AdShown);
    StepFrames(2);
    EXPECT_FALSE(card->IsShowing());
    EXPECT_EQ(dismissed, 1);
}

TEST(LocalLumaMaxAdsManagerFloors, TheSettingsGiveTheInterstitialFloorsAndNothingWhenMalformed)
{
    // The config is JSON text inside a JSON string, so it takes two parses. The rewarded unit b0
    // must stay out of the result.
    const std::string settings =
        R"({"AndroidTopAdsConfig":"{\"interstitial\":[{\"ecpm\":90,\"aid\":\"a0\"},{\"ecpm\":1.5,\"aid\":\"a1\"}],)"
        R"(\"rewarded\":[{\"ecpm\":5,\"aid\":\"b0\"}]}"})";
    EXPECT_THAT(platform::LocalLumaMaxAdsManager::FloorsFromSettings(settings),
                ::testing::ElementsAre(std::pair<const std::string, double>{"a0", 90},
                                       std::pair<const std::string, double>{"a1", 1.5}));
    // No text, an array instead of an object, a number instead of the inner text, and inner text
    // that breaks off: each must end in an empty map.
    for (const char* bad : {"", "[]", R"({"AndroidTopAdsConfig":5})", R"({"AndroidTopAdsConfig":"{oops"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(platform::LocalLumaMaxAdsManager::FloorsFromSettings(bad).empty());
    }
}

} // namespace
} // namespace sdktest
