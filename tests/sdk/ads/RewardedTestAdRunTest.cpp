#include "engine/prefs/PlayerPrefs.h"
#include "platform/LocalMediationSdk.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdsImpl.h"
#include "tests/sdk/support/AdsProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace sdktest {
namespace {

// The ads on the desktop game's own test-mode mediation SDK, whose answers come on its thread in real time.
class RewardedTestAdRunTest : public AdsProcess {
protected:
    void SetUp() override
    {
        AdsProcess::SetUp();
        platform::MediationSdk::SetCurrent(local);
    }
    void TearDown() override
    {
        AdsProcess::TearDown();
        local.reset();
    }
    // Steps frames while real time passes, until `done` holds or five seconds are gone.
    bool StepUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            StepFrames(1);
            if (done())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Loads in 20 ms, grants the reward after a 300 ms countdown (room for a slow machine to close it first),
    // closes by itself after 500 ms.
    std::shared_ptr<platform::LocalMediationSdk> local =
        std::make_shared<platform::LocalMediationSdk>(20ms, 300ms, 500ms);
};

TEST_F(RewardedTestAdRunTest, ARevivingVideoWatchedToTheEndRevivesAndOneClosedEarlyDoesNot)
{
    struct RunCase {
        const char* name;
        bool closeEarly;
        bool earned;
    };
    StartAds({}, false);
    ASSERT_TRUE(StepUntil([] { return Lumafen::AdManager::IsRewardAdReady(); }));
    for (const RunCase& c : {RunCase{"watched to the end", false, true}, RunCase{"closed early", true, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StepUntil([] { return Lumafen::AdManager::IsRewardAdReady(); }));
        const int granted = engine::PlayerPrefs::GetInt("LumafenRewardedVideos", 0);
        std::optional<bool> revive;
        ASSERT_TRUE(Lumafen::AdManager::ShowRewardedAd("Revive", {{"Revive", 1}}, nullptr,
                                                       [&revive](bool earned) { revive = earned; }));
        ASSERT_TRUE(StepUntil([this] { return local->Showing().has_value(); }));
        EXPECT_TRUE(Lumafen::AdsImpl::AdShown);
        if (c.closeEarly)
            local->Close();
        ASSERT_TRUE(StepUntil([&revive] { return revive.has_value(); }));
        EXPECT_EQ(*revive, c.earned);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LumafenRewardedVideos", 0), granted + (c.earned ? 1 : 0));
        EXPECT_FALSE(Lumafen::AdsImpl::AdShown);
    }
}

} // namespace
} // namespace sdktest
