/*
 * Tests a fake ad manager whose interstitial loads and shows get their answers from the test
 * itself or from auto answers on a delay. The fixture pins the engine clock and registers a
 * recording callback, so every event the fake sends ends up as one line of text, with the parsed
 * ad kept beside it. Each test asks for loads or shows, gives the answers, then compares the
 * recorded order and the fake's cache of filled ads.
 */
#include "engine/app/Clock.h"
#include "engine/json/Json.h"
#include "platform/FakeLumaMaxAdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using platform::FakeLumaMaxAdsManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// What the manager sent, in order, as "function unit" (the unit read from the ad JSON or the first text).
class Heard : public platform::LumaBackgroundCallback {
public:
    // Both overloads record the same way; the third text is dropped.
    void onEvent(const std::string& function, const std::string& args) override { Add(function, args); }
    void onEvent(const std::string& function, const std::string& args, const std::string&) override
    {
        Add(function, args);
    }
    std::vector<std::string> lines;
    std::vector<engine::Json> ads;

private:
    void Add(const std::string& function, const std::string& args)
    {
        // Text that does not parse to a JSON object is written as it came. Such events add no
        // entry to `ads`, so an index in `lines` need not match one in `ads`.
        const auto parsed = engine::ParseJson(args);
        const bool isAd = parsed.value && parsed.value->is_object();
        lines.push_back(function + " " + (isAd ? (*parsed.value)["adUnitId"].get<std::string>() : args));
        if (isAd)
            ads.push_back(*parsed.value);
    }
};

class FakeManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a fixed moment, delays and cache times depend on Advance and not on how fast the
        // test runs.
        engine::Clock::Set(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
        fake.initialize(false, heard);
    }
    // The clock is shared by the whole process, so a pinned time would reach into later tests.
    void TearDown() override { engine::Clock::UseSystem(); }

    FakeLumaMaxAdsManager fake;
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(FakeManager, LoadsWaitForTheTestOrTheirAutoAnswerAndNeverAnswerInsideTheCall)
{
    FakeLumaMaxAdsManager::Failure noFill;
    // The three cases differ in when they answer: after 500 ms, at once as no delay is given, and
    // never. Only "hanging" still counts as pending below; the two loads with a scheduled answer
    // do not.
    fake.SetAutoAnswer("auto", FakeLumaMaxAdsManager::Fill{}, 500ms);
    fake.SetAutoAnswer("failing", noFill);
    fake.SetAutoAnswer("hanging", FakeLumaMaxAdsManager::Hang{});
    for (const char* unit : {"auto", "failing", "hanging", "manual", "abandoned"})
        fake.loadInterstitialMaxAds(unit, "");
    EXPECT_THAT(heard->lines, IsEmpty());
    EXPECT_THAT(fake.PendingLoads(), ElementsAre("hanging", "manual", "abandoned"));

    fake.destroyLoadingInterstitial("abandoned");
    // A destroyed load leaves the pending list, so there is nothing left to answer and no event is
    // sent.
    EXPECT_FALSE(fake.AnswerLoad("abandoned", FakeLumaMaxAdsManager::Fill{}));
    EXPECT_EQ(fake.RunDueAnswers(platform::AnswerThread::Caller), 1) << "only the failure is due at once";
    // Half a second lands exactly on the 500 ms delay, so an answer is due once its full delay has
    // passed, not only after it.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(0.5));
    EXPECT_EQ(fake.RunDueAnswers(platform::AnswerThread::Caller), 1);
    EXPECT_TRUE(fake.AnswerLoad("manual", FakeLumaMaxAdsManager::Fill{}));
    // Lines follow the order of the answers: "failing" comes first although "auto" was loaded
    // before it.
    EXPECT_THAT(heard->lines, ElementsAre("OnLumaMaxInterstitialAdLoadFailedEvent failing",
                                          "OnLumaInterstitialMaxAdLoadedEvent auto",
                                          "OnLumaInterstitialMaxAdLoadedEvent manual"));
    EXPECT_THAT(fake.PendingLoads(), ElementsAre("hanging"));
    // The cache time is the clock's at the fill.
    EXPECT_EQ(heard->ads[0]["cacheTime"].get<int64_t>(), engine::Clock::UtcNow().ToUnixMilliseconds());
    EXPECT_TRUE(fake.isInterstitialReady());
}

TEST_F(FakeManager, TwoFillsOfAUnitInOneMillisecondAreTwoAds)
{
    // A fill can succeed without entering the cache, so three answered loads leave two cached ads.
    FakeLumaMaxAdsManager::Fill notCached;
    notCached.isCached = false;
    for (int i = 0; i < 3; ++i)
        fake.loadInterstitialMaxAds("u", "");
    ASSERT_TRUE(fake.AnswerLoad("u", FakeLumaMaxAdsManager::Fill{}));
    ASSERT_TRUE(fake.AnswerLoad("u", FakeLumaMaxAdsManager::Fill{}));
    ASSERT_TRUE(fake.AnswerLoad("u", notCached));
    const auto cached = fake.CachedAds();
    ASSERT_EQ(cached.size(), 2u);
    // An ad is shown by its unit and cache time, so two ads of one unit need different times. The
    // clock stands still here, and the second fill takes the first one's time plus 1 ms.
    EXPECT_EQ(cached[1].second, cached[0].second + 1);
}

TEST_F(FakeManager, AShowIsAnsweredWithTheStepsTheTestPicksForThatAd)
{
    FakeLumaMaxAdsManager::Fill fill;
    fill.revenue = 0.004;
    fake.loadInterstitialMaxAds("u", "");
    ASSERT_TRUE(fake.AnswerLoad("u", fill));
    EXPECT_FALSE(fake.AnswerShow({FakeLumaMaxAdsManager::ShowStep::Displayed})) << "nothing shown yet";
    // Read before the show, because showing takes the ad out of the cache.
    const int64_t cacheTime = fake.CachedAds().front().second;
    fake.showInterstitial("u", cacheTime, "Level_Success", "{}");
    EXPECT_FALSE(fake.isInterstitialReady()) << "the shown ad left the cache";
    using Step = FakeLumaMaxAdsManager::ShowStep;
    // The steps go out just as listed, even a failed display after the ad was hidden, so a test
    // can play sequences in odd orders.
    ASSERT_TRUE(fake.AnswerShow({Step::Displayed, Step::RevenuePaid, Step::Clicked, Step::Hidden, Step::DisplayFailed}));
    // Skips the first line, which is the load event.
    EXPECT_THAT(std::vector<std::string>(heard->lines.begin() + 1, heard->lines.end()),
                ElementsAre("OnLumaMaxInterstitialAdDisplayedEvent u", "OnLumaMaxAdRevenuePaidEvent u",
                            "OnLumaMaxInterstitialAdClickedEvent u", "OnLumaMaxInterstitialAdHiddenEvent u",
                            "OnLumaMaxInterstitialAdDisplayFailedEvent u"));
    EXPECT_EQ(heard->ads.back()["placement"], "Level_Success");
    EXPECT_EQ(heard->ads.back()["revenue"].get<double>(), 0.004);
    EXPECT_EQ(heard->ads.back()["cacheTime"].get<int64_t>(), cacheTime);
}

} // namespace
