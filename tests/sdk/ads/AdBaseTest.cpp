/*
 * Checks the logic that the ad formats share: picking the best cached ad, keeping a short revenue
 * history in the preferences, naming requests, timing how long an ad was stored and shown, and
 * reading the remote floor lists. Waterfall replaces the two steps that choose and load a unit, so
 * the base class decides as usual while the test sets the unit and reads back the loads. The
 * base's fields are set directly to put it in the wanted state.
 */
#include "engine/app/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdConfigInfo.h"
#include "sdk/ads/BaseAds.h"
#include "tests/sdk/support/SdkProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using engine::PlayerPrefs;
using Lumafen::AdFormat;
using Lumafen::LoadState;
using Lumafen::LumaAdInfo;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

// The waterfall base with the two strategy steps recorded.
class Waterfall : public Lumafen::BaseAds {
public:
    // The requested revenue is ignored; the test decides through `next` which unit comes back, or
    // none.
    std::optional<Lumafen::AdConfigInfo> GetAdUnitId(double) override { return next; }
    // Overriding this overload hides the base's others, so the using line below brings back the
    // one that takes a revenue, which the tests call.
    void LoadAd(const Lumafen::AdConfigInfo& config, LoadState state) override
    {
        loads.emplace_back(config.aid, state);
    }
    using BaseAds::LoadAd;

    std::optional<Lumafen::AdConfigInfo> next;
    std::vector<std::pair<std::string, LoadState>> loads;
};

LumaAdInfo AdOf(const char* unit, double revenue, int64_t cacheTime)
{
    LumaAdInfo ad;
    ad.adUnitId = unit;
    ad.revenue = revenue;
    ad.cacheTime = cacheTime;
    return ad;
}

class AdBase : public SdkProcess {};

TEST_F(AdBase, TheOptimalAdIsTheHighestRevenueWithTiesToTheEarliestAndTheWaterfallFirst)
{
    struct Case {
        const char* name;
        std::vector<LumaAdInfo> waterfall;
        std::vector<LumaAdInfo> safe;
        std::optional<int64_t> chosen;
    };
    // The cacheTime serves as the ad's label here. With a at 0.01 in the waterfall, a default-unit
    // ad d at 0.01 loses the tie and 1 is chosen, while d at 0.02 wins and 3 is chosen.
    const Case kCases[] = {
        {"nothing cached", {}, {}, std::nullopt},
        {"tie in the waterfall", {AdOf("a", 0.01, 1), AdOf("b", 0.01, 2)}, {}, 1},
        {"a tie across the caches", {AdOf("a", 0.01, 1)}, {AdOf("d", 0.01, 3)}, 1},
        {"a better default-unit ad", {AdOf("a", 0.01, 1)}, {AdOf("d", 0.02, 3)}, 3},
        {"best last", {AdOf("a", 0.001, 1), AdOf("b", 0.002, 2), AdOf("c", 0.003, 4)}, {}, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Waterfall w;
        w.lumaAdsList = c.waterfall;
        w.safeAdList = c.safe;
        const auto ad = w.GetOptimalAd();
        ASSERT_EQ(ad.has_value(), c.chosen.has_value());
        if (ad) {
            EXPECT_EQ(ad->cacheTime, *c.chosen);
        }
    }
}

TEST_F(AdBase, TheHistoryKeepsTheLatestFillsAndClearsKeysWhenItsSizeIsLowered)
{
    Waterfall w;
    // The default size keeps three values, so 0.002 falls out when 0.003 arrives. The rest stay in
    // order of arrival, not sorted by size.
    for (double r : {0.002, 0.010, 0.004, 0.003})
        w.SetHistoryRevenue(AdFormat::INTER, r);
    EXPECT_THAT(w.historyRevenueList, ElementsAre(0.010, 0.004, 0.003));
    // The number in the key is the place in the list, oldest first. Preferences hold floats, so
    // the values are compared in float precision.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("history_max_INTER_revenue_0"), 0.010f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("history_max_INTER_revenue_2"), 0.003f);

    Waterfall large;
    large.historySize = 5;
    for (double r : {0.1, 0.2, 0.3, 0.4, 0.5})
        large.SetHistoryRevenue(AdFormat::REWARDED, r);
    large.historySize = 3;
    // The lowered size takes effect with this fill: six values shrink to the last three, and the
    // keys 3 and 4 of the longer list are removed so that no stale values stay behind.
    large.SetHistoryRevenue(AdFormat::REWARDED, 0.6);
    EXPECT_THAT(large.historyRevenueList, ElementsAre(0.4, 0.5, 0.6));
    EXPECT_FALSE(PlayerPrefs::HasKey("history_max_REWARDED_revenue_3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("history_max_REWARDED_revenue_4"));
    // Each format keeps its own.
    EXPECT_DOUBLE_EQ(w.GetHistoryMaxRevenue(AdFormat::INTER), 0.010);
}

TEST_F(AdBase, RequestTypesNameTheLayerAndTheStep)
{
    Waterfall w;
    w.adsInfoList = {{"f1", 1.0, ""}};
    w.loadState = LoadState::WIN;
    EXPECT_EQ(w.InitRequestType(), "0_0") << "no history yet";
    w.historyRevenueList = {0.001};
    struct Step { LoadState state; const char* type; };
    // WIN and BASE open a new layer and set the step back to 0, while TOP adds a step to the
    // current layer. The counters carry over from call to call, so the order of this list matters.
    for (const auto& s : {Step{LoadState::WIN, "1_0"}, Step{LoadState::TOP, "1_1"}, Step{LoadState::TOP, "1_2"},
                          Step{LoadState::BASE, "2_0"}, Step{LoadState::TOP, "2_1"}}) {
        w.loadState = s.state;
        EXPECT_EQ(w.InitRequestType(), s.type);
    }
}

TEST_F(AdBase, WithoutHistoryEveryRequestIsABaseOne)
{
    Waterfall w;
    w.next = Lumafen::AdConfigInfo{"f4", 4.0, ""};
    // With no history, the TOP request is turned into a BASE one; once a value is there, the same
    // call keeps TOP.
    w.LoadAd(0.0, LoadState::TOP);
    w.historyRevenueList = {0.001};
    w.LoadAd(0.0, LoadState::TOP);
    // A config with an empty id loads nothing, so three calls leave only two entries.
    w.next = Lumafen::AdConfigInfo{"", 0.0, ""};
    w.LoadAd(0.0, LoadState::WIN);
    EXPECT_THAT(w.loads, ElementsAre(std::pair{std::string("f4"), LoadState::BASE},
                                     std::pair{std::string("f4"), LoadState::TOP}));
}

TEST_F(AdBase, TimeSpansFromTheMinimumDateSaturateInsteadOfOverflowing)
{
    Lumafen::Ad ad;
    // This unit was never filled or shown, so both times are measured from the minimum date. That
    // span in milliseconds is far beyond 32 bits and is held at the largest int32 value.
    ad.ClearShowedReqeustKey("unit");
    EXPECT_EQ(ad.GetStorageTime(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ad.GetImpressionTime(), std::numeric_limits<int32_t>::max());

    ad.GenerateReqeustKey("unit");
    ad.CacheFilledTime("unit");
    // The clock moves between the fill and the show, so 2.5 s of storage read as 2500 ms. It does
    // not move after the show, so the impression time is 0.
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(2.5));
    ad.ShowAd("unit");
    EXPECT_EQ(ad.GetStorageTime(), 2500);
    EXPECT_EQ(ad.GetImpressionTime(), 0);
    EXPECT_EQ(ad.showingRequestKey, ad.requestKey);
    EXPECT_EQ(ad.requestKey.size(), 32u);
    EXPECT_EQ(ad.requestKey.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // A unit without a key of its own keeps the showing key and time.
    const std::string key = ad.showingRequestKey;
    ad.ShowAd("other");
    EXPECT_EQ(ad.showingRequestKey, key);
}

TEST(AdConfigRecords, FloorsAndDayConfigurationsReadFromRemoteJson)
{
    // A null list reads as an empty one and missing keywords as empty text, so neither makes the
    // parse fail.
    const auto top = engine::JsonTo<Lumafen::TopAdConfig>(
        R"({"interstitial":[{"aid":"a","ecpm":90,"keywords":"k"},{"aid":"b","ecpm":1.5}],"rewarded":null})");
    ASSERT_TRUE(top);
    EXPECT_THAT(top->interstitial,
                ElementsAre(Lumafen::AdConfigInfo{"a", 90, "k"}, Lumafen::AdConfigInfo{"b", 1.5, ""}));
    EXPECT_TRUE(top->rewarded.empty());

    const auto days = engine::JsonTo<std::vector<Lumafen::InterLogicConfig>>(
        R"([{"day":0,"config":{"logic":2,"size":4}},{"day":3,"config":null}])");
    ASSERT_TRUE(days);
    EXPECT_EQ((*days)[0].ToString(), "Day: 0, Config: Logic: 2, Size: 4");
    EXPECT_FALSE((*days)[1].config);

    std::string error;
    // A value of the wrong type, here a number as aid, fails the whole parse and fills the error
    // text.
    EXPECT_FALSE(engine::JsonTo<Lumafen::TopAdConfig>(R"({"interstitial":[{"aid":5}]})", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace sdktest
