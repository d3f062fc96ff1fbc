#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "platform/LocalHeaderBiddingSdk.h"
#include "platform/LocalMediationSdk.h"
#include "platform/TestAdCard.h"
#include "platform/TestBannerStrip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using platform::MediationEventKind;
using platform::MediationFormat;
using ::testing::ElementsAre;

namespace {

// Collects what the stand-in sends from its own thread.
class Heard : public platform::MediationListener {
public:
    void OnSdkInitialized(const platform::MediationSdkConfiguration&) override { Add("initialized"); }
    void OnAdEvent(const platform::MediationEvent& event) override
    {
        // Indexed by the number of the event kind, so the order here must match the enum.
        static const char* kNames[] = {"loaded", "load failed", "displayed", "display failed",
                                       "hidden", "clicked",     "revenue",   "reward"};
        Add(kNames[static_cast<int>(event.Kind)]);
    }
    // Waits until `count` events arrived (at most two seconds); the events so far.
    std::vector<std::string> WaitFor(size_t count)
    {
        std::unique_lock lock(m_Mutex);
        // Running out of time is no error here: the shorter list is returned and the caller's
        // comparison fails, instead of the test hanging.
        m_Changed.wait_for(lock, 2s, [&] { return m_Events.size() >= count; });
        return m_Events;
    }

private:
    void Add(std::string event)
    {
        // Events arrive on another thread while the test reads, so both sides take the same lock.
        std::lock_guard lock(m_Mutex);
        m_Events.push_back(std::move(event));
        m_Changed.notify_all();
    }
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Events;
};

TEST(LocalMediationSdk, ARewardedVideoGrantsItsRewardAfterTheCountdownThenCloses)
{
    // The reward falls due at 30 ms and the closing at 60 ms, which gives the order reward, then
    // hidden.
    platform::LocalMediationSdk sdk(0ms, 30ms, 60ms);
    auto heard = std::make_shared<Heard>();
    sdk.SetListener(heard);
    sdk.InitializeSdk();
    sdk.LoadAd(MediationFormat::Rewarded, "r");
    EXPECT_THAT(heard->WaitFor(2), ElementsAre("initialized", "loaded"));
    EXPECT_TRUE(sdk.IsInitialized());
    ASSERT_TRUE(sdk.IsAdReady(MediationFormat::Rewarded, "r"));
    sdk.ShowAd(MediationFormat::Rewarded, "r", "Revive", "{}");
    ASSERT_TRUE(sdk.Showing().has_value());
    EXPECT_EQ(sdk.Showing()->placement, "Revive");
    // A show uses up the loaded ad at once; another one needs a new load.
    EXPECT_FALSE(sdk.IsAdReady(MediationFormat::Rewarded, "r"));
    EXPECT_THAT(heard->WaitFor(6), ElementsAre("initialized", "loaded", "displayed", "revenue", "reward", "hidden"));
    EXPECT_FALSE(sdk.Showing().has_value());
}

TEST(LocalMediationSdk, AVideoClosedBeforeItsCountdownGrantsNothing)
{
    // Ten seconds keep both the reward and the automatic closing out of the test's short run, so
    // only Close can end the video.
    platform::LocalMediationSdk sdk(0ms, 10s, 10s);
    auto heard = std::make_shared<Heard>();
    sdk.SetListener(heard);
    sdk.LoadAd(MediationFormat::Rewarded, "r");
    // Needed before the show: without a ready ad it would fail.
    heard->WaitFor(1);
    sdk.ShowAd(MediationFormat::Rewarded, "r", "Revive", "{}");
    // Waits for "displayed" and "revenue" so that the closing is sure to come after them.
    heard->WaitFor(3);
    sdk.Close();
    EXPECT_THAT(heard->WaitFor(4), ElementsAre("loaded", "displayed", "revenue", "hidden"));
    // A show without a ready ad fails at once.
    sdk.ShowAd(MediationFormat::Interstitial, "i", "Level", "{}");
    EXPECT_EQ(heard->WaitFor(5).back(), "display failed");
}

TEST(LocalMediationSdk, TheBannerLoadsAndFollowsShowAndHide)
{
    platform::LocalMediationSdk sdk(0ms);
    auto heard = std::make_shared<Heard>();
    sdk.SetListener(heard);
    sdk.CreateBanner("b", platform::MediationBannerPosition::BottomCenter);
    heard->WaitFor(1);
    sdk.ShowBanner("b");
    ASSERT_TRUE(sdk.BannerState().has_value());
    EXPECT_TRUE(sdk.BannerState()->loaded);
    EXPECT_TRUE(sdk.BannerState()->visible);
    // Hiding keeps the banner and only changes its visibility; destroying it below removes the
    // state altogether.
    sdk.HideBanner("b");
    EXPECT_FALSE(sdk.BannerState()->visible);
    sdk.DestroyBanner("b");
    EXPECT_FALSE(sdk.BannerState().has_value());
}

TEST(LocalHeaderBiddingSdk, PreBidsAnswerWithNoBidAndAnEmptyAppIdThrows)
{
    platform::LocalHeaderBiddingSdk sdk;
    EXPECT_THROW(sdk.Initialize(""), std::invalid_argument);
    sdk.Initialize("app");
    EXPECT_TRUE(sdk.IsInitialized());
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<platform::BidResult> result;
    // The answer may come from another thread, so the result is written under the lock that the
    // waiting side also holds when it looks.
    sdk.RequestBid({platform::BidKind::Banner, "slot", 320, 50}, [&](const platform::BidResult& r) {
        std::lock_guard lock(mutex);
        result = r;
        answered.notify_all();
    });
    std::unique_lock lock(mutex);
    // The condition is checked before waiting, so an answer that came before this line is not
    // missed.
    answered.wait_for(lock, 2s, [&] { return result.has_value(); });
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->Success);
}

} // namespace

namespace {

// Steps the engine until `done` holds or two seconds of real time are gone.
bool StepUntil(engine::Engine& engine, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
        engine.Step(0.02f);
        if (done())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

TEST(LocalMediationSdkWindow, TheRewardedCardClosesOnceItsCountdownHasRun)
{
    engine::Engine engine;
    // The countdown ends after 60 ms, while the automatic closing is 10 s away, so the ad stays
    // open until the card's close button is pressed.
    auto sdk = std::make_shared<platform::LocalMediationSdk>(0ms, 60ms, 10s);
    platform::LocalMediationSdk::ShowInWindow(sdk);
    auto heard = std::make_shared<Heard>();
    sdk->SetListener(heard);
    auto* card = engine::Object::FindObjectOfType<platform::TestAdCard>();
    ASSERT_NE(card, nullptr);
    sdk->LoadAd(MediationFormat::Rewarded, "r");
    heard->WaitFor(1);
    // A loaded ad alone must not bring up the card; only a show does.
    engine.Step(0.02f);
    EXPECT_FALSE(card->IsShowing());

    sdk->ShowAd(MediationFormat::Rewarded, "r", "Revive", "{}");
    // The card changes during a step, so each change of the ad needs one before the card is
    // checked.
    engine.Step(0.02f);
    EXPECT_TRUE(card->IsShowing());
    EXPECT_EQ(card->Title(), "Test rewarded video");
    EXPECT_THAT(card->Detail(), ::testing::HasSubstr("Placement: Revive"));
    EXPECT_FALSE(card->IsCloseShown());
    ASSERT_TRUE(StepUntil(engine, [&] { return card->IsCloseShown(); }));
    // The reward is granted when the countdown ends, before the player closes the card.
    EXPECT_THAT(heard->WaitFor(4), ElementsAre("loaded", "displayed", "revenue", "reward"));
    card->PressClose();
    EXPECT_THAT(heard->WaitFor(5), ElementsAre("loaded", "displayed", "revenue", "reward", "hidden"));
    engine.Step(0.02f);
    EXPECT_FALSE(card->IsShowing());
}

TEST(LocalMediationSdkWindow, TheBannerStripFollowsTheBanner)
{
    engine::Engine engine;
    auto sdk = std::make_shared<platform::LocalMediationSdk>(0ms);
    platform::LocalMediationSdk::ShowInWindow(sdk);
    auto heard = std::make_shared<Heard>();
    sdk->SetListener(heard);
    auto* strip = engine::Object::FindObjectOfType<platform::TestBannerStrip>();
    ASSERT_NE(strip, nullptr);
    sdk->CreateBanner("b", platform::MediationBannerPosition::BottomCenter);
    sdk->ShowBanner("b");
    // Shown before it loaded: the strip waits for the load.
    engine.Step(0.02f);
    EXPECT_FALSE(strip->IsShowing());
    heard->WaitFor(1);
    // The earlier ShowBanner still counts: once loaded, the strip appears without a second call.
    engine.Step(0.02f);
    EXPECT_TRUE(strip->IsShowing());
    EXPECT_FALSE(strip->IsAtTop());
    sdk->HideBanner("b");
    engine.Step(0.02f);
    EXPECT_FALSE(strip->IsShowing());
}

} // namespace
