/*
 * Checks which analytics events the rule engine sends as a game is installed, relaunched, earns ad
 * revenue and finishes levels. A test sets the clock or the remote values, causes a trigger with
 * Relaunch, Revenue or LevelComplete, and reads the sent names with TakeEvents, narrowed by Only
 * to the prefixes it cares about. TakeEvents hands over what was sent since its last call, so a
 * call just before a trigger drops older events and leaves the next call with that trigger's
 * events alone. Sums and counts are kept in PlayerPrefs and outlast a Relaunch, while mirrored
 * gathers what goes to attribution until a test clears it.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/AnalyticsPreference.h"
#include "sdk/core/EventManager.h"
#include "tests/sdk/support/RulesProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::PlayerPrefs;
using Lumafen::EventManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

// Keeps the names that start with at least one prefix, in their sending order and with duplicates,
// so the ordered matchers below also check order and repeats. A name matching two prefixes is
// still kept once. A prefix can take in more than one event: "aeo_troas" also keeps aeo_troas_0003
// and aeo_troas_iap.
std::vector<std::string> Only(const std::vector<std::string>& names, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> kept;
    for (const auto& name : names)
        if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return name.starts_with(p); }))
            kept.push_back(name);
    return kept;
}

class EventRulesTest : public RulesProcess {};

TEST_F(EventRulesTest, DayAndLaunchEventsFollowTheCalendarFromTheSecondLaunchOn)
{
    struct LaunchCase {
        const char* name;
        // Relative to the previous launch, so the values add up: 1, 24, 1 and 48 hours lead from
        // 10 March 12:00 to 13 March 14:00, which is day 4 with day 3 skipped.
        double hoursLater;
        // The number in gg_active_days_N counts days with a launch, not days since install: day 4
        // is the third such day and day 7 the fifth. The consecutive event stops for good in this
        // table once day 3 is missed.
        std::vector<std::string> events;
    };
    // Installed on 10 March at 12:00; each launch comes that many hours after the one before.
    const LaunchCase kLaunches[] = {
        {"install day, again", 1, {"lumafen_app_open"}},
        {"day 2", 24, {"gg_active_days_2", "gg_consecutive_active_days_2", "day1_rentention", "lumafen_app_open"}},
        {"day 2, again", 1, {"lumafen_app_open"}},
        {"day 4, the run broken", 48, {"gg_active_days_3", "lumafen_app_open"}},
        {"day 5", 24, {"gg_active_days_4", "lumafen_app_open"}},
        {"day 7", 48, {"gg_active_days_5", "lumafen_app_open"}},
        {"day 8, past the threshold", 24, {"lumafen_app_open"}},
    };
    const std::vector<std::string> kWatched{"gg_", "day1_", "lumafen_app_open"};
    EXPECT_THAT(Only(TakeEvents(), kWatched), IsEmpty()) << "the first launch after install sends none";
    EXPECT_THAT(mirrored, IsEmpty());
    for (const auto& c : kLaunches) {
        SCOPED_TRACE(c.name);
        // Cleared per launch, because the check below wants exactly one mirrored event and would
        // otherwise see those of earlier launches too.
        mirrored.clear();
        Relaunch(c.hoursLater);
        EXPECT_THAT(Only(TakeEvents(), kWatched), ElementsAreArray(c.events));
        EXPECT_THAT(mirrored, ElementsAre("lumafen_app_open"));
    }
}

TEST_F(EventRulesTest, AnUnbrokenRunSendsBothDayEventsEachDay)
{
    // Starts at 2 because the install itself was day 1. With 24 hours between launches no calendar
    // day is skipped, so both counters show the same number.
    for (int day = 2; day <= 4; ++day) {
        Relaunch(24);
        EXPECT_THAT(Only(TakeEvents(), {"gg_"}),
                    ElementsAre("gg_active_days_" + std::to_string(day),
                                "gg_consecutive_active_days_" + std::to_string(day)));
    }
}

TEST_F(EventRulesTest, RevenueSumsReachTheirThresholdsAcrossRestartsAndStartAgain)
{
    // With 0.004 per launch the plain sums are 0.004, 0.008 and 0.012. aeo_troas_0003 fires in
    // each row because its sum starts again after sending. aeo_troas_0005 fires at 0.008, starts
    // again and holds only 0.004 in the last row, so it is missing there. aeo_troas first fires at
    // 0.012.
    const std::vector<std::vector<std::string>> kFired{
        {"aeo_troas_0003"},
        {"aeo_troas_0003", "aeo_troas_0005"},
        {"aeo_troas_iap", "aeo_troas", "aeo_troas_0003"},
    };
    for (size_t i = 0; i < kFired.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The second and third amounts arrive in a new launch, so the thresholds can be reached
        // only if the sums are read back from storage.
        if (i > 0)
            Relaunch(1);
        TakeEvents();
        Revenue("INTER", 0.004);
        EXPECT_THAT(Only(TakeEvents(), {"aeo_troas"}), ElementsAreArray(kFired[i]));
    }
    // The single-precision sum, sent in its own shortest text.
    EXPECT_THAT(OwnParameters("aeo_troas"), ElementsAre(TextParam("currency", "USD"), DoubleParam("value", 0.012)));
    // The default of -1 tells a stored zero from a missing key: the sum was reset after sending,
    // not deleted.
    EXPECT_EQ(PlayerPrefs::GetFloat("aeo_troas_value", -1), 0.0f);
    // This rule has not reached its threshold, so its own stored sum still holds 3 x 0.004.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("aeo_troas_002_value", -1), 0.012f);
}

TEST_F(EventRulesTest, CountedRulesFireAsTheirGateAllows)
{
    struct RuleCase {
        const char* name;
        const char* rule;
        std::vector<int> firesAt; // 1-based interstitial impressions
    };
    // All rules run together on the same nine impressions. The order matters to the reader of
    // after_two: every_third goes out for the second time on impression 6, and after_two, later in
    // the list, fires on that same impression. Being single, it then stays silent. The threshold
    // is given as text in the first rule and as a number in others, and both forms are accepted.
    const RuleCase kCases[] = {
        {"every third, restarted after sending",
         R"({"id":"Interstitial","event_name":"every_third","event_reset_sent":true,"thresold_int":"3"})", {3, 6, 9}},
        {"single fires once", R"({"id":"Interstitial","event_name":"once","is_single":true,"thresold_int":2})", {2}},
        {"not single, not restarted: every one from the threshold",
         R"({"id":"Interstitial","event_name":"from_seven","thresold_int":7})", {7, 8, 9}},
        {"needs every_third sent twice",
         R"({"id":"Interstitial","event_name":"after_two","is_single":true,"thresold_int":1,)"
         R"("pre_events":[{"event_name":"every_third","send_threshold":2}]})",
         {6}},
        {"counts rewarded impressions only", R"({"id":"Rewarded","event_name":"rewarded_only","thresold_int":1})", {}},
        {"hidden sends nothing", R"({"id":"Interstitial","event_name":"hidden","is_hide":true,"thresold_int":4,)"
                                 R"("is_single":true})", {}},
        {"outside its hour window", R"({"id":"Interstitial","event_name":"late","time_begin":5,"time_end":6})", {}},
    };
    // Joins the rules into one JSON array. The size is above 1 only once something follows the
    // opening bracket, so the first rule gets no comma before it.
    std::string list = "[";
    for (const auto& c : kCases)
        list += std::string(list.size() > 1 ? "," : "") + c.rule;
    list += "]";
    ActivateRemote({{"count_event_config", list}});

    std::vector<std::vector<int>> fired(std::size(kCases));
    for (int impression = 1; impression <= 9; ++impression) {
        // Drops what the previous impression or the launch sent, so a name found below belongs to
        // this impression.
        TakeEvents();
        Revenue("INTER", 0.001);
        const auto names = TakeEvents();
        for (size_t i = 0; i < std::size(kCases); ++i) {
            // The name is read from the rule's own JSON, so the table needs no second copy that
            // could drift from it.
            const std::string eventName = engine::ParseJson(kCases[i].rule).value->at("event_name");
            if (std::count(names.begin(), names.end(), eventName))
                fired[i].push_back(impression);
        }
    }
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(fired[i], kCases[i].firesAt);
    }
    EXPECT_EQ(Lumafen::AnalyticsPreference::GetEventCount("hidden"), 1) << "a hidden rule only counts its firing";
    EXPECT_EQ(Lumafen::AnalyticsPreference::GetEventCount("every_third"), 3) << "sent events are counted";
}

TEST_F(EventRulesTest, RevenueRulesSendTheirValueAndMirrorItToAttribution)
{
    ActivateRemote({{"ads_tcpa_config", R"([{"event_name":"cpa","thresold_float":0.01,"af_event_name":"cpa_af"}])"},
                    {"impression_event_config",
                     R"([{"event_name":"big_imp","thresold_float":0.01,"event_value":0.5,"value_rate":2,)"
                     R"("af_event_name":"big_af"}])"}});
    // The running sums are 0.006, 0.012, 0.032 and 0.033, so cpa, with its threshold of 0.01,
    // fires from the second revenue on. big_imp looks at one impression at a time, and only 0.02
    // reaches its 0.01; the two of 0.006 do not add up for it.
    const double kRevenues[] = {0.006, 0.006, 0.02, 0.001};
    std::vector<std::vector<std::string>> fired;
    for (double revenue : kRevenues) {
        TakeEvents();
        Revenue("BANNER", revenue);
        fired.push_back(Only(TakeEvents(), {"cpa", "big_imp"}));
    }
    // tCPA keeps its sum: once reached, every later revenue fires again.
    EXPECT_THAT(fired, ElementsAre(IsEmpty(), ElementsAre("cpa"), ElementsAre("big_imp", "cpa"), ElementsAre("cpa")));
    // The value is event_value times value_rate, 0.5 x 2 = 1, and not the 0.02 that the impression
    // earned.
    EXPECT_THAT(OwnParameters("big_imp"), ElementsAre(TextParam("currency", "USD"), DoubleParam("value", 1.0)));
    EXPECT_THAT(OwnParameters("cpa"), IsEmpty());
    // Holds the whole run, as nothing clears it: cpa_af from the second revenue, big_af and cpa_af
    // from the third, cpa_af from the fourth. Only big_af carries a currency and value, as cpa has
    // none to send.
    EXPECT_THAT(mirrored, ElementsAre("cpa_af", "big_af USD 1", "cpa_af", "cpa_af"));
}

TEST_F(EventRulesTest, TheDailyInterstitialCountRestartsWithEachDayPeriod)
{
    // Sends the given number of interstitials and returns the positions at which the daily event
    // went out. Positions start at 1 within this call, not within the day, so 4 after an earlier
    // batch of 6 means the 10th.
    auto interstitials = [&](int count) {
        std::vector<int> sentAt;
        for (int i = 1; i <= count; ++i) {
            TakeEvents();
            Revenue("INTER", 0.0001);
            const auto names = TakeEvents();
            if (std::count(names.begin(), names.end(), "aeo_daily_interstitial"))
                sentAt.push_back(i);
        }
        return sentAt;
    };
    EXPECT_THAT(interstitials(6), IsEmpty());
    Relaunch(2);
    EXPECT_THAT(interstitials(5), ElementsAre(4)) << "the 10th of the first 24 hours, counted across the restart";
    // Counts over the whole test, since the social events are not cleared in between; a second
    // daily event therefore raises it from 1 to 2.
    const auto wishlist = [&] {
        const auto events = social->AppEvents();
        return std::count_if(events.begin(), events.end(),
                             [](const auto& e) { return e.name == "fb_mobile_add_to_wishlist"; });
    };
    EXPECT_EQ(wishlist(), 1);

    // The restart took 2 hours, and 22.5 more pass the 24-hour mark that ends the first period.
    AdvanceHours(22.5); // hour 24.5 since the first open
    EXPECT_THAT(interstitials(1), IsEmpty());
    EXPECT_EQ(PlayerPrefs::GetInt("aeo_daily_interstitial_value"), 1) << "the new period counts from 1";
    // One impression is already counted in the new period, so the ninth of these is its 10th.
    EXPECT_THAT(interstitials(9), ElementsAre(9));
    EXPECT_EQ(wishlist(), 2);
    // The lifetime count ignores the periods: 6 + 5 + 1 + 9 = 21.
    EXPECT_EQ(PlayerPrefs::GetInt("LumafenInterstitials"), 21);
}

TEST_F(EventRulesTest, FullscreenRevenueIsSentForGoodOnceOneDayHadEightImpressions)
{
    struct FullscreenCase {
        const char* name;
        std::vector<int> perPeriod; // fullscreen impressions in successive 24-hour periods
        int firstSent;              // 1-based impression, 0 for none
    };
    // The last two cases show that the daily count does not carry over: 7 + 7 never reaches eight
    // in one period, while 7 + 8 does on the eighth of the second, impression 15 overall.
    const FullscreenCase kCases[] = {
        {"eight in the first day", {8, 2}, 8},
        {"seven and seven", {7, 7}, 0},
        {"seven, then eight", {7, 8}, 15},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptying the stored values and relaunching makes each case begin as a new install;
        // otherwise the first case, which turns the event on for good, would leak into the next.
        PlayerPrefs::DeleteAll();
        Relaunch(0);
        TakeEvents();
        int impression = 0, firstSent = 0, sent = 0;
        for (size_t period = 0; period < c.perPeriod.size(); ++period) {
            if (period > 0)
                AdvanceHours(24);
            for (int i = 0; i < c.perPeriod[period]; ++i) {
                ++impression;
                // Odd impressions are interstitial and even ones rewarded, so eight is reached
                // only if both kinds count towards the same total.
                Revenue(impression % 2 ? "INTER" : "REWARDED", 0.002);
                const auto names = TakeEvents();
                if (std::count(names.begin(), names.end(), "aeo_revenue_fullscreen_iap")) {
                    ++sent;
                    firstSent = firstSent ? firstSent : impression;
                }
            }
        }
        EXPECT_EQ(firstSent, c.firstSent);
        // For {8, 2} this is 10 - 8 + 1 = 3, which includes the two impressions of the second
        // period although that period has only two.
        EXPECT_EQ(sent, c.firstSent ? impression - c.firstSent + 1 : 0) << "every later one is sent too";
    }
    EXPECT_THAT(OwnParameters("aeo_revenue_fullscreen_iap"),
                ElementsAre(TextParam("currency", "USD"), DoubleParam("value", 0.002)));
}

TEST_F(EventRulesTest, AMalformedListIsLoggedAndTheOthersStillWork)
{
    // The first list lacks its closing bracket; the second is valid JSON but has a number where
    // the event name must be text. Both kinds of error must lead to the same log line.
    ActivateRemote({{"ads_tcpa_config", R"([{"event_name":"cpa","thresold_float":0.001)"},
                    {"impression_event_config", R"([{"event_name":7}])"}});
    // Created after the activation, so the messages found below come from the trigger, which is
    // when the lists are parsed.
    engine::LogCapture log;
    TakeEvents();
    Revenue("INTER", 0.02);
    EXPECT_THAT(Only(TakeEvents(), {"aeo_troas_01", "aeo_troas_002"}), ElementsAre("aeo_troas_002"));
    EXPECT_TRUE(log.Contains("Parse event remote config failed. ads_tcpa_config"));
    EXPECT_TRUE(log.Contains("Parse event remote config failed. impression_event_config"));
    EXPECT_FALSE(EventManager::Rules(Lumafen::EventType::Accrue).empty());

    // Parsed again at every trigger while it stays malformed; the lists after it keep working at the next launch.
    log.Clear();
    Relaunch(30);
    EXPECT_THAT(Only(TakeEvents(), {"lumafen_app_open", "cpa"}), ElementsAre("lumafen_app_open"));
    EXPECT_TRUE(log.Contains("Parse event remote config failed. ads_tcpa_config"));
}

TEST_F(EventRulesTest, AMalformedDayConfigIsLoggedAndSendsNoDayEvent)
{
    // The threshold is text that is not a number. The gg_ events depend on this config and stay
    // away, while day1_rentention and the app open do not.
    ActivateRemote({{"active_event_config", R"({"accrue_days_threshold":"seven"})"}});
    engine::LogCapture log;
    Relaunch(24);
    EXPECT_THAT(Only(TakeEvents(), {"gg_", "day1_", "lumafen_app_open"}), ElementsAre("day1_rentention", "lumafen_app_open"));
    EXPECT_TRUE(log.Contains("accrue_days_threshold"));
}

TEST_F(EventRulesTest, AnActivatedFetchReplacesTheParsedLists)
{
    Revenue("INTER", 0.001);
    // ASSERT rather than EXPECT for the sizes here, since the last line indexes rules[0], which
    // needs a non-empty list.
    ASSERT_EQ(EventManager::Rules(Lumafen::EventType::tROAS).size(), 11u);
    ActivateRemote({{"ads_troas_config", R"([{"event_name":"only_one","thresold_float":0.5}])"}});
    EXPECT_TRUE(EventManager::Rules(Lumafen::EventType::tROAS).empty()) << "forgotten until the next trigger";
    Revenue("INTER", 0.001);
    const auto rules = EventManager::Rules(Lumafen::EventType::tROAS);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].event_name, "only_one");
}

TEST_F(EventRulesTest, ARealTimeUpdateReplacesEverythingReadFromRemoteValues)
{
    Relaunch(24);
    Revenue("INTER", 0.001);
    ASSERT_EQ(EventManager::Rules(Lumafen::EventType::tROAS).size(), 11u);
    ASSERT_EQ(EventManager::RewardedAdsCacheMax(), 4);
    // Removes the day events already sent by the relaunch under their old names, so that the last
    // check sees only what the new config causes.
    TakeEvents();

    PublishRemote({{"ads_troas_config", R"([{"event_name":"only_one","thresold_float":0.5}])"},
                   {"rewarded_ad_cache_max", "7"},
                   {"active_event_config", R"({"accrue_days_threshold":7,"gg_accrue_event_name":["a1","a2"]})"}});
    Revenue("INTER", 0.001);
    const auto rules = EventManager::Rules(Lumafen::EventType::tROAS);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].event_name, "only_one");
    EXPECT_EQ(EventManager::RewardedAdsCacheMax(), 7);
    // Runs the day rules again without a launch. It is still the second active day, so the second
    // entry of gg_accrue_event_name is used.
    EventManager::TriggerActiveEvent(false);
    EXPECT_THAT(Only(TakeEvents(), {"gg_", "a1", "a2"}), ElementsAre("a2")) << "the second active day, by the new names";
}

TEST_F(EventRulesTest, LevelRulesRunOnTheLevelTheyName)
{
    // With is_id the threshold is compared with the level number, not with how many levels were
    // finished: level 5 fires although it is only the second completion, and level 4 does not.
    ActivateRemote(
        {{"count_event_config", R"([{"id":"Level","event_name":"level_5","is_id":true,"thresold_int":5}])"}});
    TakeEvents();
    Lumafen::AnalyticsManager::LevelComplete(4);
    EXPECT_THAT(Only(TakeEvents(), {"level_"}), IsEmpty());
    Lumafen::AnalyticsManager::LevelComplete(5);
    EXPECT_THAT(Only(TakeEvents(), {"level_"}), ElementsAre("level_5"));
    EXPECT_EQ(PlayerPrefs::GetInt("LumafenLevels"), 2);
}

} // namespace
} // namespace sdktest
