/*
 * Feeds ad requests, lifecycle steps, revenue and session starts into the event manager and checks
 * what comes out: the analytics events with their parameters in order, the social purchases and
 * the counters kept in PlayerPrefs. Fills raise stored counts per price floor, which the revenue
 * rules read later. Rewarded revenue raises the last entry of a stored session history, so a
 * session start has to append that entry first, and the rewarded cache size is then worked out
 * from the same history. Remote settings are activated before the calls that depend on them.
 */
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/AnalyticsPreference.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/LumaEventHandler.h"
#include "tests/sdk/support/RulesProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::PlayerPrefs;
using Lumafen::AdLifecycle;
using Lumafen::AnalyticsPreference;
using Lumafen::EventManager;
using Lumafen::ParamMap;
using platform::AnalyticsParameter;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

namespace sdktest {
namespace {

// The steps are given by number, so these three must follow any renumbering of AdLifecycle.
constexpr auto kLoaded = static_cast<AdLifecycle>(1);
constexpr auto kDisplayFailed = static_cast<AdLifecycle>(4);
constexpr auto kDismiss = static_cast<AdLifecycle>(6);

class AdAnalyticsTest : public RulesProcess {
protected:
    // Only the arguments that change the outcome vary. The fixed ones come back in the expected
    // parameter lists below, such as 1500 as the impression time of a closed rewarded ad.
    void Step(AdLifecycle step, const std::string& format, const std::string& rewardData, bool rewarded,
              const std::string& failReason)
    {
        EventManager::TriggerAdLifecycleEvent(step, "unit-1", "network-1", format, "Level_Success", "wf-1", "REQKEY",
                                              rewardData, 0.01, rewarded, failReason, -1, 0, 1500);
    }
    // One number per session joined by dashes, oldest first; the last one belongs to the running
    // session.
    std::string History() const { return PlayerPrefs::GetString("rewarded_session_count"); }
};

// A cache size of -1 and a revenue of 0 mean that there is nothing to send, while a cache size of
// 0 is a real value and goes out as success_num.
TEST_F(AdAnalyticsTest, RequestEventsCarryOnlyTheParametersThatHoldSomething)
{
    // Each stretch has its own letter, so a cut in the wrong place would show. 250 characters give
    // pieces of 100, 100 and 50 under numbered names, while a text of exactly 100 keeps the plain
    // name.
    const std::string longReason = std::string(100, 'a') + std::string(100, 'b') + std::string(50, 'c');
    struct RequestCase {
        const char* name;
        const char* event;
        int cacheSize;
        std::string failReason;
        double revenue;
        std::vector<AnalyticsParameter> extra; // after request_type .. waterfall
    };
    const RequestCase kCases[] = {
        {"a request without cache or revenue", "ad_request", -1, "", 0, {}},
        {"a fill with its cache and revenue", "ad_filled", 0, "", 0.05,
         {IntParam("success_num", 0), DoubleParam("ad_revenue", 0.05)}},
        {"a reason of 100 characters stays whole", "ad_request_failed", -1, std::string(100, 'x'), 0,
         {TextParam("fail_reason", std::string(100, 'x'))}},
        {"a reason of 250 characters in three pieces", "ad_request_failed", -1, longReason, 0,
         {TextParam("fail_reason_0", std::string(100, 'a')), TextParam("fail_reason_1", std::string(100, 'b')),
          TextParam("fail_reason_2", std::string(50, 'c'))}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EventManager::TriggerAdRequestEvent(c.event, "INTER", "unit-7", "1_0", "KEY", c.cacheSize, c.failReason, "",
                                            c.revenue);
        // These five lead every request event in this order. The waterfall is sent even when
        // empty, unlike an empty fail reason.
        std::vector<AnalyticsParameter> expected{TextParam("request_type", "1_0"), TextParam("request_config", "unit-7"),
                                                 TextParam("ad_format", "INTER"), TextParam("request_key", "KEY"),
                                                 TextParam("waterfall", "")};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_THAT(OwnParameters(c.event), ElementsAreArray(expected));
    }
}

TEST_F(AdAnalyticsTest, LongTextPiecesNeverSplitACharacter)
{
    // 150 characters of two bytes each. The limit of 100 counts characters, so the first piece
    // holds 200 bytes and the second the remaining 50 characters in 100 bytes; counting bytes
    // would give three pieces.
    std::string accented;
    for (int i = 0; i < 150; ++i)
        accented += "\xC3\xA9"; // é
    ParamMap map;
    EventManager::DealLongParam(map, "fail_reason", accented);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(Lumafen::ParamText(*map.Find("fail_reason_0")).size(), 200u);
    EXPECT_EQ(Lumafen::ParamText(*map.Find("fail_reason_1")).size(), 100u);
    // An empty text adds no entry at all, not an empty one.
    EventManager::DealLongParam(map, "other", "");
    EXPECT_FALSE(map.Contains("other"));
}

TEST_F(AdAnalyticsTest, AFillAtExactlyTheFloorCountsAndOneJustBelowDoesNot)
{
    struct FloorCase {
        const char* floor; // as the remote list writes it
        float ecpm;
        double revenue;
        int counted;
    };
    const FloorCase kCases[] = {
        {"0.1", 0.1f, 0.0001, 1},   {"1.7", 1.7f, 0.0017, 1},     {"12.3", 12.3f, 0.0123, 1},
        {"2.5", 2.5f, 0.0025, 1},   {"0.2", 0.2f, 0.000199, 0},   {"0.3", 0.3f, 0.00031, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.floor);
        Relaunch(1);
        // The floor is pasted in as text, so it goes through the same parsing as a real remote
        // list before it meets the float used for the lookup.
        ActivateRemote({{"ads_troas_config", std::string(R"([{"event_name":"t","thresold_float":1,"pre_ecpm":[)") +
                                                 R"({"format":1,"ecpm":)" + c.floor + "}]}]"}});
        EventManager::TriggerAdRequestEvent("ad_filled", "REWARDED", "unit", "0_0", "K", 1, "", "", c.revenue);
        EXPECT_EQ(AnalyticsPreference::GetAdFillEcpmCount(1, c.ecpm), c.counted);
    }
}

TEST_F(AdAnalyticsTest, AFillCountsEachFloorOfTheRoasRulesThatItReachesOnce)
{
    // Both t1 and t2 name the rewarded floor 50, which must still count once per fill. The third
    // rule has a tiny revenue threshold, so that only its demand for two fills at 50 can hold it
    // back.
    ActivateRemote({{"ads_troas_config",
                     R"([{"event_name":"t1","thresold_float":1,"pre_ecpm":[{"format":1,"ecpm":10},{"format":1,"ecpm":50}]},)"
                     R"({"event_name":"t2","thresold_float":1,"pre_ecpm":[{"format":1,"ecpm":50},{"format":1,"ecpm":60},)"
                     R"({"format":0,"ecpm":10}]},)"
                     R"({"event_name":"needs_two_fills","thresold_float":0.0001,"is_single":true,)"
                     R"("pre_ecpm":[{"format":1,"ecpm":50,"threshold":2}]}])"}});
    // 0.05 per impression is 50 per thousand: it reaches the floors 10 and 50 but not 60, and the
    // floor of format 0 is not touched by a rewarded fill.
    auto fill = [] { EventManager::TriggerAdRequestEvent("ad_filled", "REWARDED", "unit", "0_0", "K", 1, "", "", 0.05); };
    fill();
    EXPECT_EQ(AnalyticsPreference::GetAdFillEcpmCount(1, 10), 1);
    EXPECT_EQ(AnalyticsPreference::GetAdFillEcpmCount(1, 50), 1);
    EXPECT_EQ(AnalyticsPreference::GetAdFillEcpmCount(1, 60), 0);
    EXPECT_EQ(AnalyticsPreference::GetAdFillEcpmCount(0, 10), 0);
    // The floor is part of the stored key. A whole number is written without decimals and 0.1f
    // with all the digits it has as a double; another way of writing it would lose sight of counts
    // already saved.
    EXPECT_EQ(PlayerPrefs::GetInt("lumafen_1_fill_50"), 1);
    EXPECT_EQ(AnalyticsPreference::FillEcpmKey(1, 0.1f), "lumafen_1_fill_0.10000000149011612");

    // The revenue alone is above 0.0001, yet one fill is not enough. The same revenue after the
    // second fill sends the event.
    Revenue("REWARDED", 0.001);
    EXPECT_EQ(Sent("needs_two_fills"), 0);
    fill();
    Revenue("REWARDED", 0.001);
    EXPECT_EQ(Sent("needs_two_fills"), 1);
}

TEST_F(AdAnalyticsTest, DisplayFailuresAndClosesReportTheirResult)
{
    struct StepCase {
        const char* name;
        AdLifecycle step;
        const char* format;
        const char* rewardData;
        bool rewarded;
        const char* failReason;
        std::vector<std::string> events;
        const char* result; // "ad_result" of the last "ad_result" sent, or nothing
    };
    // The order of the events is checked too: a failed display sends ad_result first, a closed
    // rewarded ad sends it last. A banner has no failure event of its own, and an interstitial
    // counts as a success on closing although its reward flag is false.
    const StepCase kCases[] = {
        {"rewarded display failed", kDisplayFailed, "REWARDED", R"([{"Bomb":1}])", false, "no fill",
         {"ad_result", "reward_ad_display_faile"}, "Failed"},
        {"interstitial display failed", kDisplayFailed, "INTER", "", false, "", {"ad_result",
         "interstitial_ad_display_failed"}, "Failed"},
        {"banner display failed", kDisplayFailed, "BANNER", "", false, "", {"ad_result"}, "Failed"},
        {"rewarded closed without reward", kDismiss, "REWARDED", "", false, "", {"reward_ad_over", "ad_result"},
         "Break"},
        {"rewarded closed with reward", kDismiss, "REWARDED", "", true, "", {"reward_ad_over", "ad_result"},
         "Success"},
        {"interstitial closed", kDismiss, "INTER", "", false, "", {"ad_result"}, "Success"},
        {"loaded", kLoaded, "INTER", "", false, "", {}, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops what earlier cases left, so that the list below holds this step's events alone.
        TakeEvents();
        Step(c.step, c.format, c.rewardData, c.rewarded, c.failReason);
        EXPECT_THAT(TakeEvents(), ElementsAreArray(c.events));
        // The loaded step sends nothing, so a lookup here would find the ad_result of an earlier
        // case.
        if (c.result) {
            EXPECT_THAT(OwnParameters("ad_result"), Contains(TextParam("ad_result", c.result)));
        }
    }

    // The rewarded failure in full: its reason under both names, its reward list in the result.
    Step(kDisplayFailed, "REWARDED", R"([{"Bomb":1}])", false, "no fill");
    EXPECT_THAT(OwnParameters("ad_result"),
                ElementsAre(TextParam("ad_format", "REWARDED"), TextParam("ad_unit_id", "unit-1"),
                            TextParam("ad_placement", "Level_Success"), TextParam("ad_platform", "network-1"),
                            TextParam("ad_result", "Failed"), TextParam("ad_waterfall", "wf-1"),
                            TextParam("request_key", "REQKEY"), TextParam("fail_reason", "no fill"),
                            TextParam("ad_reward", R"([{"Bomb":1}])")));
    EXPECT_THAT(OwnParameters("reward_ad_display_faile"),
                ElementsAre(TextParam("impression_scene", "Level_Success"), TextParam("request_key", "REQKEY"),
                            TextParam("placement_id", "unit-1"), TextParam("error_massage", "no fill")));
    Step(kDismiss, "REWARDED", "", false, "");
    // The reward flag goes out as the text False, with a capital, while the impression time stays
    // a number.
    EXPECT_THAT(OwnParameters("reward_ad_over"),
                ElementsAre(TextParam("impression_scene", "Level_Success"), TextParam("request_key", "REQKEY"),
                            TextParam("placement_id", "unit-1"), IntParam("impression_time", 1500),
                            TextParam("network_name", "network-1"), TextParam("rewarded", "False")));
}

TEST_F(AdAnalyticsTest, EachRevenueSendsTheImpressionItsFormatEventAndTellsAttribution)
{
    struct RevenueCase {
        const char* format;
        std::vector<std::string> formatEvents;
        int interstitials;
    };
    // The interstitial count is a running total that is not cleared between rows: INTER raises it
    // to 1, and it is still 1 after APPOPEN and BANNER because neither of them adds to it. APPOPEN
    // has no impression event of its own either.
    const RevenueCase kCases[] = {
        {"REWARDED", {"reward_ad_impression"}, 0},
        {"INTER", {"interstitial_ad_impression"}, 1},
        {"APPOPEN", {}, 1},
        {"BANNER", {"banner_ad_impression"}, 1},
    };
    std::vector<std::string> tracked;
    Lumafen::LumaEventHandler::OnAdTrackEvent.Subscribe(
        [&](const std::string& unit, const std::string& format, double revenue, const std::string& network,
            const std::string& placement) {
            // std::to_string writes six decimals, which is why 0.0001 is expected as 0.000100.
            tracked.push_back(unit + " " + format + " " + std::to_string(revenue) + " " + network + " " + placement);
        });
    const std::vector<std::string> kFormatEvents{"reward_ad_impression", "interstitial_ad_impression",
                                                 "banner_ad_impression"};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.format);
        tracked.clear();
        TakeEvents();
        Revenue(c.format, 0.0001);
        const auto names = TakeEvents();
        EXPECT_EQ(names.front(), "ad_impression");
        std::vector<std::string> formatEvents;
        // Only the format events are compared, so other events that the revenue sets off do not
        // disturb the check.
        for (const auto& name : names)
            if (std::find(kFormatEvents.begin(), kFormatEvents.end(), name) != kFormatEvents.end())
                formatEvents.push_back(name);
        EXPECT_EQ(formatEvents, c.formatEvents);
        EXPECT_EQ(PlayerPrefs::GetInt("LumafenInterstitials"), c.interstitials);
        EXPECT_THAT(tracked, ElementsAre(std::string("unit-1 ") + c.format + " 0.000100 network-1 Level_Success"));
    }
    // The last row of the table was BANNER, so these are its parameters.
    EXPECT_THAT(OwnParameters("ad_impression"),
                ElementsAre(TextParam("currency", "USD"), DoubleParam("value", 0.0001),
                            TextParam("ad_source", "network-1"),
                            TextParam("ad_platform", std::string(EventManager::MediationPlatform)),
                            TextParam("ad_format", "BANNER"), TextParam("ad_unit_name", "unit-1"),
                            TextParam("ad_placement", "Level_Success"), TextParam("ad_waterfall", "wf-1"),
                            TextParam("request_key", "REQKEY")));
    EXPECT_THAT(OwnParameters("banner_ad_impression"),
                ElementsAre(TextParam("impression_scene", "Level_Success"), TextParam("request_key", "REQKEY"),
                            TextParam("placement_id", "unit-1"), IntParam("ad_storage_time", 0)));
}

TEST_F(AdAnalyticsTest, AdRevenueBecomesASocialPurchaseOnlyWhenSwitchedOn)
{
    Revenue("INTER", 0.02);
    EXPECT_THAT(social->Purchases(), IsEmpty());
    // Revenue from before the switch is not made up for later: one purchase follows, not two.
    ActivateRemote({{"fb_ads_to_purchase", "true"}});
    Revenue("INTER", 0.02);
    ASSERT_EQ(social->Purchases().size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(social->Purchases()[0].amount), 0.02f);
    EXPECT_EQ(social->Purchases()[0].currency, "USD");
}

TEST_F(AdAnalyticsTest, TheRewardedHistoryKeepsOneEntryPerSessionForTenSessions)
{
    // The start appends a 0 for the new session, and each rewarded revenue raises that last entry:
    // 2-0-5 becomes 2-0-5-0 and then 2-0-5-2.
    PlayerPrefs::SetString("rewarded_session_count", "2-0-5");
    EventManager::SessionStart();
    EXPECT_EQ(History(), "2-0-5-0");
    Revenue("REWARDED", 0.001);
    Revenue("REWARDED", 0.001);
    EXPECT_EQ(History(), "2-0-5-2");
    // The key is used literally, braces included. It holds the two videos seen here and none of
    // the seven from the older entries.
    EXPECT_EQ(PlayerPrefs::GetInt("{0}_session_rewarded"), 2);

    // Four entries and seven new zeros make eleven, so the leading 2 drops out.
    for (int session = 0; session < 7; ++session) { // eleven sessions in all
        Relaunch(1);
        EventManager::SessionStart();
    }
    EXPECT_EQ(History(), "0-5-2-0-0-0-0-0-0-0") << "the oldest entries go past ten";
}

TEST_F(AdAnalyticsTest, AHistoryWithPiecesThatAreNotNumbersIsMendedAndCountsAgain)
{
    // The x and the empty piece after the last dash are dropped, leaving 2-5 before the new
    // session adds its 0. The log keeps the text as it was found, and from then on counting goes
    // on as usual.
    PlayerPrefs::SetString("rewarded_session_count", "2-x-5-");
    engine::LogCapture log;
    EventManager::SessionStart();
    EXPECT_EQ(History(), "2-5-0");
    EXPECT_TRUE(log.Contains("2-x-5-"));
    Revenue("REWARDED", 0.001);
    EXPECT_EQ(History(), "2-5-1");
    Relaunch(1);
    EventManager::SessionStart();
    Revenue("REWARDED", 0.001);
    EXPECT_EQ(History(), "2-5-1-1");
}

TEST_F(AdAnalyticsTest, TheRewardedCacheSizeComesFromTheFirstLayerThatTheBusiestRecentSessionFits)
{
    // The second layer has no max_threshold and so is open upwards: any peak from 3 on fits it.
    const std::string kLayers = R"([{"session_count":3,"min_threshold":0,"max_threshold":2,"cache_size":2},)"
                                R"({"session_count":3,"min_threshold":3,"cache_size":6}])";
    struct LayerCase {
        const char* name;
        std::string layers;
        const char* history; // before this session's entry
        int64_t size;
    };
    // The session start appends the current session, which the peak leaves out. 1-4-0 gives a peak
    // of 4 and the second layer's size 6. In 9-1-2-0 the 9 lies four sessions back, outside the
    // session_count of 3, so the peak is 2 and the first layer gives 2. Without usable layers the
    // size falls back to 4.
    const LayerCase kCases[] = {
        {"peak 4 of the three before the current one", kLayers, "1-4-0", 6},
        {"peak 2 fits the first layer", kLayers, "9-1-2-0", 2},
        {"only the current session: peak 0", kLayers, "", 2},
        {"no layers: the remote maximum", "", "1-4-0", 4},
        {"layers that do not parse: the remote maximum", R"([{"cache_size":"many"}])", "1-4-0", 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Relaunch(1);
        ActivateRemote({{"rewarded_ad_user_layer", c.layers}});
        PlayerPrefs::SetString("rewarded_session_count", c.history);
        EventManager::SessionStart();
        EXPECT_EQ(EventManager::RewardedAdsCacheMax(), c.size);
    }
}

TEST_F(AdAnalyticsTest, AnABPropertyIsSentOncePerValue)
{
    for (const char* value : {"B", "B", "C"})
        Lumafen::AnalyticsManager::SetABUserProperty("ab_layout", "group", value);
    // The repeated B sends neither an event nor a user property; the change to C sends both.
    EXPECT_EQ(Sent("ab_layout"), 2);
    EXPECT_THAT(OwnParameters("ab_layout"), ElementsAre(TextParam("group", "C")));
    EXPECT_THAT(analytics->UserProperties(),
                ElementsAre(std::pair<std::string, std::string>("ab_layout", "B"),
                            std::pair<std::string, std::string>("ab_layout", "C")));
}

TEST_F(AdAnalyticsTest, CustomDataGetsTheAppVersionUnlessItHasOne)
{
    engine::Application::SetVersion("1.2.3");
    EXPECT_EQ(EventManager::FillCustomData(), (ParamMap{{"app_version", std::string("1.2.3")}}));
    // The whole map is compared, so a version given by the caller must survive and nothing may be
    // added beside it.
    const ParamMap own{{"app_version", std::string("custom")}, {"x", int32_t{1}}};
    EXPECT_EQ(EventManager::FillCustomData(own), own);
}

} // namespace
} // namespace sdktest
