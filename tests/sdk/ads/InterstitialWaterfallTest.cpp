/*
 * Walks the plain waterfall through request cycles, shows and clean-up, mostly by answering one
 * load at a time. A cycle starts on the highest floor that the best remembered fill reaches, or on
 * the base unit when there is no history. A fill climbs to the lowest floor that beats it; a
 * failed climb, a fill on the top floor or one without revenue ends the cycle and names a winner.
 * The later tests show a cached ad and close it by its hide, by the resume or by the watchdog,
 * where the dismiss callback must not run twice.
 */
#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/FloorChoice.h"
#include "sdk/ads/InterstitialAdsCsv7.h"
#include "tests/sdk/ads/InterstitialProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using engine::PlayerPrefs;
using Lumafen::AdConfigInfo;
using Lumafen::AdsImpl;
using Lumafen::InterstitialAdsCsv7;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

constexpr const char* kBase = "base";

class InterstitialWaterfall : public InterstitialProcess {
protected:
    InterstitialAdsCsv7& Start(bool withFloors = true)
    {
        static const auto floors = Floors();
        // A null floor list leaves the base unit as the one unit these tests see requested, which
        // makes retries, expiry and shows simple to follow.
        strategy = std::make_unique<InterstitialAdsCsv7>(kBase, "", withFloors ? &floors : nullptr, std::nullopt);
        Frame();
        return static_cast<InterstitialAdsCsv7&>(*strategy);
    }
    // Has to run before Start. Stored preferences survive RestartAds and higher indexes are not
    // deleted, so the cases of one test store lists of equal length.
    static void StoreHistory(const std::vector<float>& revenues)
    {
        for (size_t i = 0; i < revenues.size(); ++i)
            PlayerPrefs::SetFloat("history_max_INTER_revenue_" + std::to_string(i), revenues[i]);
    }
    static std::vector<float> StoredHistory()
    {
        std::vector<float> out;
        // Reads up to the first missing index, so the length of the history is found and not
        // presumed.
        for (int i = 0; PlayerPrefs::HasKey("history_max_INTER_revenue_" + std::to_string(i)); ++i)
            out.push_back(PlayerPrefs::GetFloat("history_max_INTER_revenue_" + std::to_string(i)));
        return out;
    }
    static std::string Floor(double ecpm) { return "f" + std::to_string(static_cast<int>(ecpm)); }
};

TEST(FloorChoice, AClimbAsksTheLowestFloorThatBeatsTheFill)
{
    const auto floors = Floors();
    struct Case { double revenue; double floor; };
    const Case kCases[] = {
        {0.004, 6},   // 4 does not beat 4
        {0.0041, 6},
        {0.0039, 4},
        {0.1, 90},    // nothing beats 100: the top floor
        {0.09, 90},   // 90 does not beat 90 either
        {0.0005, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.revenue);
        EXPECT_EQ(Lumafen::LowestFloorAbove(floors, c.revenue).ecpm, c.floor);
    }
}

TEST_F(InterstitialWaterfall, ANewCycleStartsOnTheHighestFloorWithinTheStoredBest)
{
    // The history is read back from floats, so a best fill of exactly a floor's price must still reach it.
    struct Case { float best; const char* unit; };
    // As a float 0.010 is slightly less than 0.01, so a bare comparison of its thousandfold with
    // 10 would fall to f8. The allowance for this must stay small, because 0.0099 (9.9) does
    // belong to f8 and 0.0149 (14.9) to f10. Below the lowest floor, as with 0.0005, f1 is still
    // asked.
    const Case kCases[] = {
        {0.012f, "f10"},  {0.0005f, "f1"}, {0.010f, "f10"}, {0.0099f, "f8"}, {0.09f, "f90"},
        {0.5f, "f90"},    {0.001f, "f1"},  {0.015f, "f15"}, {0.0149f, "f10"}, {0.00099f, "f1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.best);
        // The best value sits in the middle, so taking just the first or the newest entry would
        // pick the wrong floor.
        StoreHistory({0.0001f, c.best, 0.0002f});
        Start();
        EXPECT_EQ(WaitingUnit(), c.unit);
        EXPECT_EQ(LastParam("ad_request", "request_type"), "1_0");
        RestartAds();
    }
}

TEST_F(InterstitialWaterfall, TheFirstRequestAfterAnInstallIsTheBaseUnit)
{
    // Floors are given, but without a stored history there is no best fill to choose one by.
    Start();
    EXPECT_EQ(WaitingUnit(), kBase);
    EXPECT_EQ(LastParam("ad_request", "request_type"), "0_0");
    EXPECT_EQ(strategy->loadState, Lumafen::LoadState::BASE);
}

TEST_F(InterstitialWaterfall, ACycleClimbsUntilAHigherFloorFailsAndTwoWinnersStopIt)
{
    Start();
    // Counts as 3, so the climb asks for 4; the next fill of 5 then leads to 6.
    FillLoad(kBase, 0.003);
    EXPECT_EQ(WaitingUnit(), "f4");
    FillLoad("f4", 0.005);
    EXPECT_EQ(WaitingUnit(), "f6");
    FailLoad("f6");
    // The failed climb ended the first cycle; the next starts from the best recent fill.
    EXPECT_EQ(WaitingUnit(), "f4");
    // The second cycle began at f4 because the best fill so far counts as 5. This one counts as
    // 4.5, so 6 comes next, and the fill of 7 after it leads to 8.
    FillLoad("f4", 0.0045);
    EXPECT_EQ(WaitingUnit(), "f6");
    FillLoad("f6", 0.007);
    EXPECT_EQ(WaitingUnit(), "f8");
    FailLoad("f8");

    EXPECT_THAT(ads->PendingLoads(), IsEmpty()) << "two winners and four ads cached: no new cycle";
    // The first number tells how the cycle began: 0 on the base unit with no history, 1 on a
    // floor. The second counts the climbs since then.
    EXPECT_THAT(ParamOf("ad_request", "request_type"), ElementsAre("0_0", "0_1", "0_2", "1_0", "1_1", "1_2"));
    // The second value is 2 although four ads are cached by then; it matches the two ads that each
    // cycle added.
    EXPECT_THAT(ParamOf("winner_result", "cache_size"), ElementsAre("2", "2"));
    std::vector<std::pair<double, bool>> cache;
    for (const auto& ad : strategy->lumaAdsList)
        cache.emplace_back(ad.revenue, ad.isWinner);
    // The cache keeps the order of arrival. In each cycle the dearer fill, the last before the
    // failure, is marked as the winner.
    EXPECT_THAT(cache, ElementsAre(std::pair{0.003, false}, std::pair{0.005, true}, std::pair{0.0045, false},
                                   std::pair{0.007, true}));
}

TEST_F(InterstitialWaterfall, AFillOnTheTopFloorOrWithoutRevenueEndsTheCycle)
{
    struct Case { const char* name; const char* unit; double revenue; };
    const Case kCases[] = {{"top floor", "f90", 0.095}, {"no revenue", "f4", 0.0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Events of the first case are still on record in the second, so the check compares with
        // this count.
        const size_t winners = ParamOf("winner_result", "cache_size").size();
        Start();
        // Picks the base fill that leads to the unit under test: 0.1 counts as 100, which no floor
        // beats, so f90 is asked; 0.003 leads to f4.
        FillLoad(kBase, c.revenue == 0.0 ? 0.003 : 0.1);
        FillLoad(c.unit, c.revenue);
        EXPECT_EQ(ParamOf("winner_result", "cache_size").size(), winners + 1);
        // One winner only: the next cycle starts at once.
        EXPECT_EQ(LastParam("ad_request", "request_type"), "1_0");
        RestartAds();
        // Removes the history written by the fills. With it the next case would begin on a floor,
        // and no base load would wait for an answer.
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(InterstitialWaterfall, AFillBelowEveryFloorEndsTheCycleInsteadOfAskingTheSameFloorAgain)
{
    StoreHistory({0.0005f});
    Start();
    int fills = 0;
    // The fill counts as 0.5, so the lowest floor above it is f1 itself and a climb would ask for
    // the same unit again. The limit of ten ends the loop should the waterfall not stop. Two
    // winners exist after the second fill, yet a third request goes out, because stopping takes
    // three cached ads as well.
    while (!ads->PendingLoads().empty() && fills < 10) {
        EXPECT_EQ(WaitingUnit(), "f1");
        FillLoad("f1", 0.0005);
        ++fills;
    }
    // Each fill is its own cycle and winner; three cached ads with two winners stop the waterfall.
    EXPECT_EQ(fills, 3);
    EXPECT_THAT(ParamOf("ad_request", "request_type"), ElementsAre("1_0", "1_0", "1_0"));
}

TEST_F(InterstitialWaterfall, BaseFailuresBackOffByPowersOfTwoUpTo64Seconds)
{
    Start(false);
    // The sixth failure reaches 64 s, and the seventh is held there instead of waiting 128.
    for (int delay : {2, 4, 8, 16, 32, 64, 64}) {
        SCOPED_TRACE(delay);
        FailLoad(kBase);
        Wait(delay - 0.1);
        EXPECT_THAT(ads->PendingLoads(), IsEmpty());
        Wait(0.2);
        EXPECT_EQ(WaitingUnit(), kBase);
    }
    FillLoad(kBase, 0.002);
    EXPECT_EQ(strategy->retryAttempt, 0);
}

TEST_F(InterstitialWaterfall, AFailedWinRequestFallsBackToTheBaseUnitAtOnce)
{
    StoreHistory({0.012f});
    Start();
    FailLoad("f10");
    // The base unit is asked in the frame that delivers the failure; the back-off delay applies to
    // failures of the base unit itself.
    EXPECT_EQ(WaitingUnit(), kBase);
    EXPECT_EQ(strategy->loadState, Lumafen::LoadState::BASE);
    EXPECT_EQ(LastParam("ad_request", "request_type"), "2_0");
}

TEST_F(InterstitialWaterfall, CachedAdsExpireAfterThirtyMinutesOnTheSweep)
{
    Start(false);
    const engine::DateTime now = engine::Clock::UtcNow();
    // Moves the wall clock back before the fill, so the ad is stored with the wanted age. A time
    // span counts units of 100 ns, 10,000 to the millisecond.
    const auto fillAt = [&](int64_t ageMillis, double revenue) {
        engine::Clock::Set(now - engine::TimeSpan{ageMillis * 10'000}, engine::Clock::LocalOffset());
        FillLoad(kBase, revenue);
    };
    // The limit is tested to the millisecond: exactly 30 minutes is kept, and one millisecond more
    // expires.
    fillAt(1'800'000, 0.002);
    fillAt(1'800'001, 0.003);
    engine::Clock::Set(now, engine::Clock::LocalOffset());
    const int64_t kept = now.ToUnixMilliseconds() - 1'800'000;

    // The wall clock stands still while the sweep's 300 s of game time pass.
    StepSeconds(299);
    // Both ads are old enough by now, so the empty list shows that expiry waits for the sweep at
    // 300 s.
    EXPECT_THAT(ads->CallsOf("destroyInterstitial"), IsEmpty());
    StepSeconds(2);
    using Call = platform::FakeLumaMaxAdsManager::Call;
    // The cache time goes along with the unit because both ads share the base unit. The expired
    // one was stored a millisecond before the other.
    EXPECT_THAT(ads->CallsOf("destroyInterstitial"),
                ElementsAre(Call{"destroyInterstitial", {kBase, std::to_string(kept - 1)}}));
    ASSERT_EQ(strategy->lumaAdsList.size(), 1u);
    EXPECT_EQ(strategy->lumaAdsList[0].cacheTime, kept);
    // A free cache slot starts a new request.
    EXPECT_EQ(WaitingUnit(), kBase);

    // The sweep repeats.
    engine::Clock::Set(now + engine::TimeSpan::FromSeconds(1), engine::Clock::LocalOffset());
    StepSeconds(300);
    EXPECT_EQ(ads->CallsOf("destroyInterstitial").size(), 2u);
}

TEST_F(InterstitialWaterfall, AShowTakesTheBestCachedAdAndReportsIt)
{
    Start(false);
    FillLoad(kBase, 0.002);
    FillLoad(kBase, 0.004);
    FillLoad(kBase, 0.004);
    // A copy, because the show takes the ad out of the list. Two ads share the best revenue of
    // 0.004, and index 1 is the earlier.
    const auto best = strategy->lumaAdsList[1];
    int dismissed = 0;
    ASSERT_TRUE(strategy->ShowInterstitial("Level_Success", nullptr, [&] { ++dismissed; }, 0.0f));
    FramesUntilShown();
    const auto shown = ads->LastShow();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->cacheTime, best.cacheTime) << "ties go to the earliest";
    EXPECT_THAT(shown->customDataJson, ::testing::HasSubstr("\"app_version\""));
    // Counted before the ad is taken, so it reads 3 while the list below is down to 2.
    EXPECT_EQ(LastParam("interstitial_ad_trigger", "cache"), "3");
    // The request key identifies the chosen ad, which its revenue could not do with two equal
    // ones.
    EXPECT_EQ(LastParam("interstitial_ad_show", "request_key"), best.requestKey);
    EXPECT_EQ(LastParam("ad_show", "request_type"), "0_0");
    EXPECT_EQ(strategy->lumaAdsList.size(), 2u);
    EXPECT_TRUE(AdsImpl::AdShown);

    AnswerShow({ShowStep::Displayed, ShowStep::RevenuePaid, ShowStep::Hidden});
    Frame();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(AdsImpl::AdShown);
    // Empty again once no show is in progress.
    EXPECT_TRUE(strategy->showingRequestKey.empty());
    EXPECT_EQ(Lumafen::Ad::AdHiddenTimeDict.count("Level_Success"), 1u);
    // The freed slot refills.
    EXPECT_EQ(WaitingUnit(), kBase);
}

TEST_F(InterstitialWaterfall, AShowWithoutAnAdSendsTheNoAdEvents)
{
    struct Case { const char* name; bool ready; bool logged; };
    // The show is refused in two ways with the same events and return value; the log line alone
    // tells them apart.
    const Case kCases[] = {{"manager not ready", false, true}, {"ready but nothing cached", true, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Start(false);
        ads->SetInterstitialReady(c.ready);
        engine::LogCapture log;
        // The record grows over the restarts, so the names are compared from this point on.
        const size_t before = analytics->Events().size();
        // A refused show must not run the dismiss callback; if it did, FAIL would report it.
        EXPECT_FALSE(strategy->ShowInterstitial("Daily_Level_Success", nullptr, [] { FAIL(); }, 0.0f));
        const auto names = analytics->EventNames();
        EXPECT_THAT(std::vector<std::string>(names.begin() + static_cast<ptrdiff_t>(before), names.end()),
                    ElementsAre("ad_show", "ad_result", "interstitial_ad_trigger"));
        EXPECT_EQ(LastParam("ad_result", "ad_result"), "NoAd");
        EXPECT_EQ(LastParam("interstitial_ad_trigger", "cache"), "0");
        EXPECT_EQ(log.Contains("Interstital not ready"), c.logged);
        RestartAds();
    }
}

TEST_F(InterstitialWaterfall, AShowThatIsNeverConfirmedIsClosedByTheWatchdogOnce)
{
    Start(false);
    FillLoad(kBase, 0.002);
    int dismissed = 0;
    ASSERT_TRUE(strategy->ShowInterstitial("Level_Success", nullptr, [&] { ++dismissed; }, 0.0f));
    // The show is left unanswered. The two waits place the watchdog between 0.9 s and 1.1 s after
    // the call.
    Wait(0.9);
    EXPECT_EQ(dismissed, 0);
    Wait(0.2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(AdsImpl::AdShown);
    EXPECT_EQ(LastParam("cached_ad_show_fail", "ad_unit_id"), kBase);
    // A hide that comes after the watchdog has closed the show changes nothing more.
    AnswerShow({ShowStep::Hidden});
    Frame();
    EXPECT_EQ(dismissed, 1);
}

TEST_F(InterstitialWaterfall, AnAnswerBeforeTheWatchdogIsKnownStillDisarmsIt)
{
    struct Case { const char* name; const char* function; };
    const Case kCases[] = {{"displayed", "OnLumaMaxInterstitialAdDisplayedEvent"},
                           {"hidden", "OnLumaMaxInterstitialAdHiddenEvent"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Start(false);
        FillLoad(kBase, 0.002);
        int dismissed = 0;
        ASSERT_TRUE(strategy->ShowInterstitial("Level_Success", nullptr, [&] { ++dismissed; }, 0.0f));
        while (!ads->LastShow())
            Frame();
        // The answer is handled before the frame in which the watchdog's delayed call starts.
        Lumafen::InterstitialAds::HandleBackgroundCallback(c.function, R"({"adUnitId":"base"})");
        // Well beyond the second or so after which an armed watchdog would have closed the show.
        Wait(2.0);
        EXPECT_EQ(Sent("cached_ad_show_fail"), 0);
        EXPECT_LE(dismissed, 1);
        if (std::string(c.name) == "displayed") {
            EXPECT_TRUE(AdsImpl::AdShown) << "the ad is still on screen";
            EXPECT_EQ(dismissed, 0);
        }
        RestartAds();
    }
}

TEST_F(InterstitialWaterfall, AHangingLoadIsAbandonedAtAShowOnceItsTimeOutHasPassed)
{
    struct Case { double age; bool abandoned; };
    // One second on either side of a 600 s limit.
    const Case kCases[] = {{599, false}, {601, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.age);
        StoreHistory({0.012f});
        Start();
        EXPECT_EQ(WaitingUnit(), "f10");
        Wait(c.age);
        engine::LogCapture log;
        // Nothing is cached, so the return value is of no interest. The call matters because the
        // age of the waiting load is checked at a show.
        strategy->ShowInterstitial("Level_Success", nullptr, nullptr, 0.0f);
        Frame();
        // RestartAds installs a new fake, so this list holds the calls of the current case alone.
        EXPECT_EQ(ads->CallsOf("destroyLoadingInterstitial").size(), c.abandoned ? 1u : 0u);
        EXPECT_EQ(Sent("loading_task_timeout"), c.abandoned ? 1 : 0);
        EXPECT_EQ(log.Contains("loading task with id f10 not timeout."), !c.abandoned);
        if (c.abandoned) {
            EXPECT_EQ(LastParam("ad_request_failed", "fail_reason"), "The loading task is cancelled for timeout.");
            // The abandoned WIN request falls back to the base unit.
            EXPECT_EQ(ads->PendingLoads().back(), kBase);
        }
        RestartAds();
    }
}

TEST_F(InterstitialWaterfall, TheStoredHistoryIsReadBeforeARestartedRunWritesIt)
{
    StoreHistory({0.002f, 0.010f, 0.004f});
    // Without floors nothing reads the history before the first fill writes it.
    Start(false);
    FillLoad(kBase, 0.003);
    // The oldest value, 0.002, makes room for the new 0.003, and the two later ones stay.
    EXPECT_THAT(StoredHistory(), ElementsAre(0.010f, 0.004f, 0.003f));
    // Compared with the float 0.010f because the value went through float storage; the double
    // 0.010 would not be equal.
    EXPECT_DOUBLE_EQ(strategy->GetHistoryMaxRevenue(Lumafen::AdFormat::INTER), 0.010f);
}

TEST_F(InterstitialWaterfall, TheResumeStepClosesAShownAdOnlyOnce)
{
    Start(false);
    FillLoad(kBase, 0.002);
    int dismissed = 0;
    ASSERT_TRUE(strategy->ShowInterstitial("Level_Success", nullptr, [&] { ++dismissed; }, 0.0f));
    FramesUntilShown();
    // Hidden is left out, so the resume finds an ad that is still open.
    AnswerShow({ShowStep::Displayed, ShowStep::RevenuePaid});
    Lumafen::Ad::OnApplicationResume();
    Wait(0.6);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(AdsImpl::AdShown);
    // Cleared by the close, so the late Hidden below has no open show left to end.
    EXPECT_FALSE(strategy->cachedInterAdInfo);
    AnswerShow({ShowStep::Hidden});
    Frame();
    EXPECT_EQ(dismissed, 1);
}

// The strategy has an ad cached but none on screen. A resume step that went by the shared flag
// alone would take the video for its own ad and clear the flag.
TEST_F(InterstitialWaterfall, AnotherFormatOnScreenIsNotTakenForItsOwnAd)
{
    Start(false);
    FillLoad(kBase, 0.002);
    // A rewarded video is up: it holds the flag the formats share for outside readers.
    AdsImpl::AdShown = true;
    Lumafen::Ad::OnApplicationResume();
    Wait(0.6);
    EXPECT_TRUE(AdsImpl::AdShown) << "the interstitial closed the video's show";
    AdsImpl::AdShown = false;
}

TEST(InterstitialCallbacks, OnlyExactNamesReachTheEvents)
{
    int loaded = 0;
    const auto id = Lumafen::InterstitialAds::mOnInterstitialAdLoadedEvent.Subscribe(
        [&](const std::string&) { ++loaded; });
    Lumafen::InterstitialAds::HandleBackgroundCallback("OnLumaInterstitialMaxAdLoadedEvent", "{}");
    // Differs from the accepted name in the case of its first letter alone, so the match is
    // case-sensitive.
    Lumafen::InterstitialAds::HandleBackgroundCallback("onLumaInterstitialMaxAdLoadedEvent", "{}");
    Lumafen::InterstitialAds::HandleBackgroundCallback("OnLumaBannerMaxAdLoadedEvent", "{}");
    // The event is static and the handler refers to a local variable, so a handler left behind
    // would write to a dead variable when a later test raises the event.
    Lumafen::InterstitialAds::mOnInterstitialAdLoadedEvent.Unsubscribe(id);
    EXPECT_EQ(loaded, 1);
}

} // namespace
} // namespace sdktest
