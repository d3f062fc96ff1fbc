/*
 * Drives the rewarded strategies against fake SDKs and checks which unit is loaded next, which one
 * is shown and what the game is told. A test builds a strategy, whose constructor asks for the
 * base unit, and then plays the SDK's part with Fill, FailLoad and Send. Revenue is given per
 * impression, so 0.025 is compared with the floors as an eCPM of 25. Remote values and stored
 * history must be in place before the strategy is built. Relaunches inside loops keep the rows of
 * a table apart.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/InterstitialAdsCsv1.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/ads/RewardedAdsCsv1.h"
#include "sdk/ads/RewardedAdsCsv3.h"
#include "sdk/ads/RewardedAdsCsv7.h"
#include "sdk/ads/RewardedAdsCsv8.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/LumaLogger.h"
#include "tests/sdk/support/MediationProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::PlayerPrefs;
using Lumafen::AdConfigInfo;
using Lumafen::RewardedAds;
using platform::MediationEventKind;
using platform::MediationFormat;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

constexpr auto kRewarded = MediationFormat::Rewarded;
// The base unit has no floor price and does not appear in the floor list, so a load of it can be
// told from a floor load by name.
const std::string kBase = "base";

// eCPM 90, 80, ..., 1, index 0 the highest; each unit is named after its floor ("f30").
std::vector<AdConfigInfo> Floors()
{
    std::vector<AdConfigInfo> floors;
    for (double ecpm : {90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1})
        floors.push_back({"f" + std::to_string(static_cast<int>(ecpm)), ecpm, ""});
    return floors;
}

// The value of one parameter of an event, as text; empty when missing.
std::string ParamOf(const platform::FakeAnalyticsService::Event& event, const std::string& name)
{
    // Only text values count. A parameter with the right name but another type is passed over, and
    // the result is then empty as if it were missing.
    for (const auto& p : event.parameters)
        if (p.name == name)
            if (const auto* text = std::get_if<std::string>(&p.value))
                return *text;
    return {};
}

// The mediation SDK with units whose ready ads carry no ad information.
class SilentUnitsSdk : public platform::FakeMediationSdk {
public:
    std::optional<platform::MediationAdInfo> GetAdInfo(MediationFormat format, const std::string& unit) override
    {
        // The ad itself stays ready in the fake and only its information is withheld, so a
        // strategy that relies on revenue sees a ready ad without a price.
        if (silent.contains(unit))
            return std::nullopt;
        return FakeMediationSdk::GetAdInfo(format, unit);
    }
    // Names of the units whose information is withheld; it can be filled after construction, as it
    // is read on each query.
    std::set<std::string> silent;
};

// Adds a rewarded show, load lookups and stored values to the mediation fixture. The answers pile
// up over all shows of a test, so a test that compares them row by row has to clear them itself.
class RewardedAdsTest : public MediationProcess {
protected:
    // A show whose earned flags land in `answers`.
    bool Show(RewardedAds& ads, const std::string& placement = "Revive")
    {
        // The callback holds the fixture pointer, so a strategy may report late, but not after the
        // fixture is gone. The return value tells only whether the show began; the earned flag
        // arrives separately.
        return ads.ShowRewardedVideo(placement, {{"Hint", 1}}, nullptr,
                                     [this](bool earned) { answers.push_back(earned); });
    }
    std::string LastLoad() const
    {
        const auto loads = LoadsOf(kRewarded);
        // An empty text stands for no load so far, which differs from each unit name used here.
        return loads.empty() ? std::string() : loads.back();
    }
    // The number of granted rewards is kept in the preferences, and a missing key counts as 0.
    int Granted() const { return PlayerPrefs::GetInt("LumafenRewardedVideos", 0); }
    void StoreHistory(const std::vector<float>& revenues)
    {
        // Each revenue gets its own key, numbered from 0. Keys beyond the end of the list are left
        // as they are, so a shorter history does not erase a longer one.
        for (size_t i = 0; i < revenues.size(); ++i)
            PlayerPrefs::SetFloat("history_max_REWARDED_revenue_" + std::to_string(i), revenues[i]);
    }

    std::vector<bool> answers;
    // The strategies are given the address of this list, so it has to outlive them; as a fixture
    // member it does.
    const std::vector<AdConfigInfo> floors = Floors();
};

// The walk goes from the cheapest floor upwards and stops at the first one above the fill. With
// step 3, csv7 looks at floors 1, 6, 15 and 40, so a fill of 25 leads to 40. Csv8 instead counts
// the floors above the fill: 30, 40, and the third is 50.
TEST_F(RewardedAdsTest, AFillLoadsTheNextFloorByTheStrategysWalk)
{
    struct WalkCase {
        const char* name;
        bool csv8;
        const char* step;
        const char* next;
    };
    const WalkCase kCases[] = {
        {"csv7 step 1: the lowest floor above 25", false, "1", "f30"},
        {"csv7 step 3: indices 14, 11, 8, 5", false, "3", "f40"},
        {"csv7 step 0 counts as 1", false, "0", "f30"},
        {"csv7 a negative step counts as 1", false, "-2", "f30"},
        {"csv8 step 3 passes over 30 and 40", true, "3", "f50"},
        {"csv8 step 1 passes over nothing", true, "1", "f30"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RelaunchWithRemote({{"rewarded_ad_request_step", c.step}});
        std::unique_ptr<RewardedAds> ads;
        if (c.csv8)
            ads = std::make_unique<Lumafen::RewardedAdsCsv8>(kBase, "", &floors);
        else
            ads = std::make_unique<Lumafen::RewardedAdsCsv7>(kBase, "", &floors);
        // The constructor has already asked for the base unit; nothing else may be loading before
        // the first fill.
        EXPECT_EQ(LastLoad(), kBase);
        ASSERT_TRUE(Fill(kRewarded, kBase, 0.025));
        EXPECT_EQ(LastLoad(), c.next);
    }
}

// The best stored fill is 0.045, or eCPM 45. The highest floor not above it is 40, so f40 is
// asked, although the most recent entry is only 0.02.
TEST_F(RewardedAdsTest, AHistoryLoadTakesTheHighestFloorAtOrBelowTheBestRecentFill)
{
    struct HistoryCase {
        const char* name;
        std::vector<float> stored;
        std::vector<std::string> loadsAfter; // beyond the base unit's first load
    };
    const HistoryCase kCases[] = {
        {"best fill 0.045 gives floor 40", {0.01f, 0.045f, 0.02f}, {"f40"}},
        {"no history gives the base unit, which holds an ad", {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The preferences survive a relaunch, so the keys of the row before are removed here.
        // Otherwise the row without history would still find the 0.045.
        for (int i = 0; i < 3; ++i)
            PlayerPrefs::DeleteKey("history_max_REWARDED_revenue_" + std::to_string(i));
        // The history is stored before the relaunch, so the strategy meets it as values left by an
        // earlier run.
        StoreHistory(c.stored);
        RelaunchWithRemote({});
        Lumafen::RewardedAdsCsv7 ads(kBase, "", &floors);
        ASSERT_TRUE(Fill(kRewarded, kBase, 0.0)); // a fill without revenue loads nothing more
        ads.LoadAd(0.0, Lumafen::LoadState::WIN);
        std::vector<std::string> expected{kBase};
        expected.insert(expected.end(), c.loadsAfter.begin(), c.loadsAfter.end());
        EXPECT_EQ(LoadsOf(kRewarded), expected);
    }
}

// The maximum counts the base unit too. With 4, the loads are the base, then f30, f40 and f50
// after fills of 25, 35 and 45; the fill of 55 finds the cache full and asks for nothing.
TEST_F(RewardedAdsTest, TheCacheStopsGrowingAtItsMaximum)
{
    struct MaxCase {
        const char* name;
        bool csv8;
        platform::RemoteEntries remote;
        size_t loads;
    };
    const MaxCase kCases[] = {
        {"csv7 remote maximum 4", false, {{"rewarded_ad_cache_max", "4"}}, 4},
        {"csv8 user layer of 2", true,
         {{"rewarded_ad_user_layer", R"([{"session_count":3,"min_threshold":0,"max_threshold":100,"cache_size":2}])"}},
         2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RelaunchWithRemote(c.remote);
        std::unique_ptr<RewardedAds> ads;
        if (c.csv8)
            ads = std::make_unique<Lumafen::RewardedAdsCsv8>(kBase, "", &floors);
        else
            ads = std::make_unique<Lumafen::RewardedAdsCsv7>(kBase, "", &floors);
        double revenue = 0.025;
        // Revenue rises by 0.01 per fill, so a higher floor is always left to ask and only the
        // maximum can end the loading. The limit of 6 fills ends the loop even if the cache kept
        // growing, and the check for an empty loading list then fails.
        for (size_t fill = 0; fill < 6 && !mediation->Loading(kRewarded).empty(); ++fill, revenue += 0.01)
            ASSERT_TRUE(Fill(kRewarded, mediation->Loading(kRewarded).front(), revenue));
        EXPECT_EQ(LoadsOf(kRewarded).size(), c.loads);
        EXPECT_THAT(mediation->Loading(kRewarded), IsEmpty());
    }
}

TEST_F(RewardedAdsTest, ATieBetweenTheBaseAndAFloorShowsTheFloor)
{
    // With room for two ads, the fill of f30 completes the cache and no third load disturbs the
    // comparison.
    ActivateRemote({{"rewarded_ad_cache_max", "2"}});
    Lumafen::RewardedAdsCsv7 ads(kBase, "", &floors);
    // A fill of 20 leads to f30 and not to f20, because the next floor has to be strictly above
    // the fill.
    ASSERT_TRUE(Fill(kRewarded, kBase, 0.02));
    ASSERT_EQ(LastLoad(), "f30");
    ASSERT_TRUE(Fill(kRewarded, "f30", 0.02));
    EXPECT_EQ(ads.GetMaxRewardedAd(), "f30");
    EXPECT_TRUE(Show(ads));
    EXPECT_THAT(ShowsOf(kRewarded), ElementsAre("f30"));
    // The strategy remembers the unit it is showing, which must be the floor and not the base unit
    // with the same revenue.
    EXPECT_EQ(ads.displaying_id, "f30");
}

// Both strategies hold the same ready ad without information. Csv7 still offers it, while csv8
// treats it as no ad, and availability and the show must agree in either case.
TEST_F(RewardedAdsTest, OnlyAdsWithoutInformationMeanNoVideoForCsv8)
{
    struct SilentCase {
        const char* name;
        bool csv8;
        bool shown;
    };
    for (const SilentCase& c : {SilentCase{"csv7 shows the floor", false, true},
                                SilentCase{"csv8 has nothing to show", true, false}}) {
        SCOPED_TRACE(c.name);
        auto silent = std::make_shared<SilentUnitsSdk>();
        silent->silent = {"f30"};
        RelaunchWithRemote({}, silent);
        std::unique_ptr<Lumafen::RewardedAdsCsv7> ads;
        if (c.csv8)
            ads = std::make_unique<Lumafen::RewardedAdsCsv8>(kBase, "", &floors);
        else
            ads = std::make_unique<Lumafen::RewardedAdsCsv7>(kBase, "", &floors);
        // Only floor 30 is ready: the base loads and fails, then a history load asks floor 30.
        ads->LoadAd(floors[6], Lumafen::LoadState::TOP);
        ASSERT_TRUE(Fill(kRewarded, "f30", 0.03));
        // The load events are dropped here, so the list below holds only what the show itself
        // reports.
        analytics->ClearRecords();
        EXPECT_EQ(ads->IsRewardedAvailable(), c.shown);
        EXPECT_EQ(Show(*ads), c.shown);
        EXPECT_EQ(ShowsOf(kRewarded).size(), c.shown ? 1u : 0u);
        if (!c.shown) {
            // A refused show is still reported with a result and a trigger, but without the event
            // for a video that has started.
            EXPECT_THAT(analytics->EventNames(), ElementsAre("ad_show", "ad_result", "reward_ad_trigger"));
        }
        // No answer is due in either case: a refused show gives none, and the accepted one has not
        // been closed yet.
        EXPECT_THAT(answers, IsEmpty());
    }
}

// The answer is given at the close or at the display failure, with whatever was earned up to then.
// A reward that arrives later changes neither the answer nor the stored count, and repeated
// rewards or closes count once.
TEST_F(RewardedAdsTest, TheGameHearsOneAnswerPerShowAndOnlyARewardInTimeCounts)
{
    struct RewardCase {
        const char* name;
        std::vector<MediationEventKind> events;
        bool earned;
        int granted;
    };
    using K = MediationEventKind;
    const RewardCase kCases[] = {
        {"reward then hidden", {K::Displayed, K::RewardReceived, K::Hidden}, true, 1},
        {"hidden alone", {K::Displayed, K::Hidden}, false, 0},
        {"reward after the hidden", {K::Displayed, K::Hidden, K::RewardReceived}, false, 0},
        {"display failure", {K::DisplayFailed}, false, 0},
        {"rewards and hiddens twice", {K::RewardReceived, K::RewardReceived, K::Hidden, K::Hidden}, true, 1},
        {"a hidden after a display failure", {K::DisplayFailed, K::Hidden}, false, 0},
    };
    // One strategy serves all rows, so each row also proves that the one before left it able to
    // load and show again.
    Lumafen::RewardedAdsCsv1 ads(kBase, "");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Count and answers are cleared per row, because both would otherwise add up over the
        // rows.
        PlayerPrefs::DeleteKey("LumafenRewardedVideos");
        answers.clear();
        ASSERT_TRUE(Fill(kRewarded, kBase, 0.01));
        ASSERT_TRUE(Show(ads));
        // This flag is shared by the ad formats through AdsImpl. It must be set while the video is
        // up and cleared after a display failure as well as after a close.
        EXPECT_TRUE(Lumafen::AdsImpl::AdShown);
        for (MediationEventKind kind : c.events)
            Send(kRewarded, kBase, kind);
        EXPECT_EQ(answers, std::vector<bool>{c.earned});
        EXPECT_EQ(Granted(), c.granted);
        EXPECT_FALSE(Lumafen::AdsImpl::AdShown);
        EXPECT_FALSE(ads.IsShowing());
        // The close asked for the next video.
        EXPECT_EQ(mediation->State(kRewarded, kBase), platform::FakeMediationSdk::UnitState::Loading);
    }
}

TEST_F(RewardedAdsTest, AShownVideoIsReportedWithItsRequestAndItsRevenueCountsInTheHistory)
{
    struct ReportCase {
        const char* name;
        bool rewarded;
        const char* result;
    };
    Lumafen::RewardedAdsCsv3 ads(kBase, "", &floors);
    float sum = 0.0f;
    int count = 0;
    for (const ReportCase& c : {ReportCase{"watched to the end", true, "Success"},
                                ReportCase{"closed early", false, "Break"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Fill(kRewarded, kBase, 0.02));
        std::string loadKey;
        // The loop keeps the last match, so the key is that of the newest request for the base
        // unit. In the second row this is the request made by the previous close.
        for (const auto& event : analytics->Events())
            if (event.name == "ad_request" && ParamOf(event, "request_config") == kBase)
                loadKey = ParamOf(event, "request_key");
        // The clearing comes after the key has been read and before the show. It makes the show's
        // events start at index 0, so that index 1 is reward_ad_trigger.
        analytics->ClearRecords();
        ASSERT_TRUE(Show(ads));
        EXPECT_THAT(analytics->EventNames(), ElementsAre("ad_show", "reward_ad_trigger", "reward_ad_show"));
        EXPECT_EQ(ParamOf(analytics->Events()[1], "request_key"), loadKey);
        EXPECT_EQ(ParamOf(analytics->Events()[1], "placement_id"), kBase);

        Send(kRewarded, kBase, MediationEventKind::RevenuePaid);
        if (c.rewarded)
            Send(kRewarded, kBase, MediationEventKind::RewardReceived);
        Send(kRewarded, kBase, MediationEventKind::Hidden);
        // Each row adds 0.02 to the stored sum and 1 to the count. The average eCPM thus stays at
        // 20: 0.02 / 1 * 1000 and then 0.04 / 2 * 1000.
        sum += 0.02f;
        count += 1;
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("history_rewards_revenue_csv3", 0.0f), sum);
        EXPECT_EQ(PlayerPrefs::GetInt("history_rewards_count_csv3", 0), count);
        EXPECT_FLOAT_EQ(Lumafen::RewardedAdsCsv3::HistoryEcpm(), 20.0f);
        std::string result;
        // The last result event is kept, since the outcome is known only once the video has been
        // closed.
        for (const auto& event : analytics->Events())
            if (event.name == "ad_result")
                result = ParamOf(event, "ad_result");
        EXPECT_EQ(result, c.result);
        EXPECT_THAT(analytics->EventNames(), testing::Contains("reward_ad_over"));
    }
}

TEST_F(RewardedAdsTest, ARefusedOfferNeverHearsALateResult)
{
    // A back end that refuses every offer but keeps the callback, as a strategy with an earlier show would.
    struct RefusingBackend : Lumafen::AdsImpl {
        // Points to a variable of the test, because the manager takes over the back end and the
        // test needs the callback after the call.
        std::function<void(bool)>* kept;
        explicit RefusingBackend(std::function<void(bool)>* k) : kept(k) {}
        void Initialize(const Lumafen::AdSdkConfig&) override {}
        bool IsInitialized() override { return true; }
        bool IsRewardedAvailable() override { return false; }
        bool ShowRewardedVideo(const std::string&, const Lumafen::RewardList&, const Lumafen::ParamMap*,
                               std::function<void(bool)> callback) override
        {
            *kept = std::move(callback);
            return false;
        }
        bool IsInterstitialReady() override { return false; }
        bool ShowInterstitial(const std::string&, const Lumafen::ParamMap*, std::function<void()>, float) override
        {
            return false;
        }
        bool ShowAppOpenInterstitial(const std::string&, const Lumafen::ParamMap*, std::function<void()>,
                                     float) override
        {
            return false;
        }
        bool IsAppOpenAdReady() override { return false; }
        bool ShowAppOpenAd(const std::string&, const Lumafen::ParamMap*, std::function<void()>) override
        {
            return false;
        }
        void ShowBanner() override {}
        void HideBanner() override {}
        void SetBannerCustomData(const Lumafen::ParamMap*) override {}
        void RemoveBanner() override {}
        bool IsBannerEnabled() override { return false; }
        bool IsBannerLoaded() override { return false; }
    };
    std::function<void(bool)> kept;
    // The factory is static and shared with other tests, so the old one is put back at the end.
    const auto saved = Lumafen::AdManager::CreateBackend;
    Lumafen::AdManager::CreateBackend = [&kept] { return std::make_unique<RefusingBackend>(&kept); };
    Lumafen::AdManager::Initialize({});
    int revives = 0;
    // The game's own callback only counts. Since the show was refused, the count has to stay at 0
    // whatever the back end does later.
    EXPECT_FALSE(Lumafen::AdManager::ShowRewardedAd("Revive", {}, nullptr, [&revives](bool) { ++revives; }));
    // The back end must really have received a callable, or the late call below would prove
    // nothing.
    ASSERT_TRUE(kept);
    kept(true); // a late result of an earlier show
    EXPECT_EQ(revives, 0);
    Lumafen::AdManager::CreateBackend = saved;
}

// A callback belongs to the show it came with. The first show earns its reward and the second is
// closed without one, so the answers are true and then false and only one reward is granted.
TEST_F(RewardedAdsTest, TwoShowsInARowEachGetTheirOwnAnswer)
{
    Lumafen::RewardedAdsCsv3 ads(kBase, "", &floors);
    ASSERT_TRUE(Fill(kRewarded, kBase, 0.012));
    // The fill of 12 made csv3 ask for f15, the lowest floor above it, so that is the unit failing
    // here.
    ASSERT_TRUE(FailLoad(kRewarded, LastLoad())); // the top unit fails; only the base holds an ad
    ASSERT_TRUE(Show(ads, "Revive"));
    Send(kRewarded, kBase, MediationEventKind::RewardReceived);
    Send(kRewarded, kBase, MediationEventKind::Hidden);
    // This refused show adds no answer, which is why the list at the end has two entries and not
    // three.
    EXPECT_FALSE(Show(ads, "Daily")); // the next video is still loading
    ASSERT_TRUE(Fill(kRewarded, kBase, 0.012));
    ASSERT_TRUE(Show(ads, "Daily"));
    Send(kRewarded, kBase, MediationEventKind::Hidden);
    EXPECT_THAT(answers, ElementsAre(true, false));
    EXPECT_EQ(Granted(), 1);
}

// The history eCPM is the stored sum divided by the count, times 1000. A sum of 0.3 over 10 videos
// gives 30, which beats the fill of 12, and the lowest floor strictly above 30 is 40. In the last
// row the fill of 200 exceeds the whole list, so the highest floor is taken.
TEST_F(RewardedAdsTest, Csv3AsksTheLowestFloorAboveTheBetterOfFillAndHistory)
{
    struct TopCase {
        const char* name;
        double fill;
        float historySum;
        int historyCount;
        const char* top;
    };
    const TopCase kCases[] = {
        {"fill 12 beats history 5", 0.012, 0.05f, 10, "f15"},
        {"history 30 beats fill 12", 0.012, 0.3f, 10, "f40"},
        {"a fill above every floor asks the highest", 0.2, 0.0f, 0, "f90"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RelaunchWithRemote({});
        // Sum and count are written before the strategy is built, and both are set in each row so
        // that nothing remains from the one before.
        PlayerPrefs::SetFloat("history_rewards_revenue_csv3", c.historySum);
        PlayerPrefs::SetInt("history_rewards_count_csv3", c.historyCount);
        Lumafen::RewardedAdsCsv3 ads(kBase, "", &floors);
        ASSERT_TRUE(Fill(kRewarded, kBase, c.fill));
        EXPECT_EQ(LastLoad(), c.top);
    }
}

// Each failure doubles the wait, 2 to the power of the attempt, with 6 as the highest power: 2, 4,
// 8, 16, 32, 64 and then 64 again. The three strategies have to follow the same rule.
TEST_F(RewardedAdsTest, BaseFailuresBackOffByPowersOfTwoUpTo64Seconds)
{
    struct BackoffCase {
        const char* name;
        int strategy; // 1, 3 or 7
    };
    for (const BackoffCase& c : {BackoffCase{"csv1", 1}, BackoffCase{"csv3", 3}, BackoffCase{"csv7", 7}}) {
        SCOPED_TRACE(c.name);
        RelaunchWithRemote({});
        std::unique_ptr<RewardedAds> ads;
        if (c.strategy == 1)
            ads = std::make_unique<Lumafen::RewardedAdsCsv1>(kBase, "");
        else if (c.strategy == 3)
            ads = std::make_unique<Lumafen::RewardedAdsCsv3>(kBase, "", &floors);
        else
            ads = std::make_unique<Lumafen::RewardedAdsCsv7>(kBase, "", &floors);
        // Seven failures are needed to see the limit, because the sixth wait reaches 64 by itself
        // and only the seventh shows that it grows no further.
        ExpectRetriesAfter(kRewarded, kBase, {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0});
        ASSERT_TRUE(Fill(kRewarded, kBase, 0.01));
        EXPECT_EQ(ads->retryAttempt, 0);
        // After a fill the count starts again: the next base request that fails waits 2 s.
        ASSERT_TRUE(Show(*ads));
        Send(kRewarded, kBase, MediationEventKind::Hidden);
        ExpectRetriesAfter(kRewarded, kBase, {2.0});
    }
}

TEST_F(RewardedAdsTest, ABaseFailureBacksOffWhileAHigherFloorLoads)
{
    // Four places leave room for the base, f30 and f40, so that a floor can still be asked while
    // the base is loading.
    ActivateRemote({{"rewarded_ad_cache_max", "4"}});
    Lumafen::RewardedAdsCsv7 ads(kBase, "", &floors);
    ASSERT_TRUE(Fill(kRewarded, kBase, 0.025));
    ASSERT_EQ(LastLoad(), "f30");
    // The base ad is shown and closed: the base loads again beside floor 30.
    ASSERT_TRUE(Show(ads));
    Send(kRewarded, kBase, MediationEventKind::Hidden);
    ASSERT_EQ(LastLoad(), kBase);
    // Floor 30 fills and the next floor is asked: the latest request is a higher floor.
    ASSERT_TRUE(Fill(kRewarded, "f30", 0.035));
    ASSERT_EQ(LastLoad(), "f40");
    LumaLogger::SetVerboseLogging(true);
    engine::LogCapture log;
    ASSERT_TRUE(FailLoad(kRewarded, kBase));
    // The failure belongs to the base although f40 was asked last, so it must raise the attempt
    // count of the base and be logged with the base's own load state.
    EXPECT_EQ(ads.retryAttempt, 1);
    EXPECT_TRUE(log.Contains("loadState-BASE"));
}

// The requests go out in the order base, f30, base again, f40. When the base then fills, the
// newest key is that of f40, so a strategy that kept a single key for all units would report the
// wrong one.
TEST_F(RewardedAdsTest, AFillCarriesTheKeyOfItsOwnRequestWhileAnotherLoads)
{
    Lumafen::RewardedAdsCsv7 ads(kBase, "", &floors);
    ASSERT_TRUE(Fill(kRewarded, kBase, 0.025));
    ASSERT_TRUE(Show(ads));
    Send(kRewarded, kBase, MediationEventKind::Hidden);
    ASSERT_TRUE(Fill(kRewarded, "f30", 0.035)); // floor 40 is asked after the base's new request
    ASSERT_EQ(LastLoad(), "f40");
    ASSERT_TRUE(Fill(kRewarded, kBase, 0.02));

    std::string baseRequestKey;
    std::string baseFillKey;
    // Later events overwrite earlier ones, so what remains is the base's second request and its
    // second fill.
    for (const auto& event : analytics->Events()) {
        if (ParamOf(event, "request_config") != kBase)
            continue;
        if (event.name == "ad_request")
            baseRequestKey = ParamOf(event, "request_key");
        if (event.name == "ad_filled")
            baseFillKey = ParamOf(event, "request_key");
    }
    // Without this check, two missing keys would compare as equal and the test would pass on
    // nothing.
    EXPECT_FALSE(baseRequestKey.empty());
    EXPECT_EQ(baseFillKey, baseRequestKey);
}

TEST_F(RewardedAdsTest, EachUnitsFirstLoadWaitsForItsOnePreBid)
{
    // A row names the ad format, the bid request expected from it and the extra parameter that
    // must carry the answer. Rewarded ads ask for a video of 320 by 480, interstitials for a size
    // of 0 by 0.
    struct BidCase {
        const char* name;
        MediationFormat format;
        platform::BidKind kind;
        int width, height;
        bool success;
        const char* extra;
    };
    const BidCase kCases[] = {
        {"rewarded, a bid", MediationFormat::Rewarded, platform::BidKind::Video, 320, 480, true,
         "amazon_ad_response"},
        {"rewarded, no bid", MediationFormat::Rewarded, platform::BidKind::Video, 320, 480, false, "amazon_ad_error"},
        {"interstitial, a bid", MediationFormat::Interstitial, platform::BidKind::Interstitial, 0, 0, true,
         "amazon_ad_response"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RelaunchWithRemote({});
        // A new fake per row lets the request count start at zero and leaves no bid from the row
        // before waiting.
        bidding = std::make_shared<platform::FakeHeaderBiddingSdk>();
        platform::HeaderBiddingSdk::SetCurrent(bidding);
        std::unique_ptr<Lumafen::Ad> ads;
        if (c.format == MediationFormat::Rewarded)
            ads = std::make_unique<Lumafen::RewardedAdsCsv1>(kBase, "slot-1");
        else
            ads = std::make_unique<Lumafen::InterstitialAdsCsv1>(kBase, "slot-1");
        // With a slot id given, the constructor asks only for a bid. The mediation load has to
        // wait until that bid is answered.
        EXPECT_THAT(LoadsOf(c.format), IsEmpty());
        ASSERT_EQ(bidding->Requests().size(), 1u);
        const auto request = bidding->Requests()[0];
        EXPECT_EQ(request.Kind, c.kind);
        EXPECT_EQ(request.SlotId, "slot-1");
        EXPECT_EQ(request.Width, c.width);
        EXPECT_EQ(request.Height, c.height);

        platform::BidResult answer;
        answer.Success = c.success;
        answer.Response = "bid-1";
        answer.ErrorMessage = "no bid";
        ASSERT_TRUE(bidding->Answer(answer));
        // The answer takes effect in the next frame, so one step is needed before the extra
        // parameter and the load can be seen.
        StepFrames(1);
        const auto extras = mediation->CallsOf("SetLocalExtraParameter");
        ASSERT_EQ(extras.size(), 1u);
        EXPECT_EQ(extras[0].args[2], c.extra);
        // Both outcomes are handed on to the unit before it loads: the response after a bid, the
        // error text without one. A missing bid therefore does not hold up the load.
        EXPECT_EQ(extras[0].args[3], c.success ? "bid-1" : "no bid");
        EXPECT_THAT(LoadsOf(c.format), ElementsAre(kBase));

        // A later load of the unit goes straight to the mediation SDK.
        ASSERT_TRUE(FailLoad(c.format, kBase));
        // The first retry waits 2 seconds, and 2.1 is just past it. The second load then appears
        // while the number of bid requests stays at one.
        StepSeconds(2.1);
        EXPECT_EQ(LoadsOf(c.format).size(), 2u);
        EXPECT_EQ(bidding->Requests().size(), 1u);
    }
}

} // namespace
} // namespace sdktest
