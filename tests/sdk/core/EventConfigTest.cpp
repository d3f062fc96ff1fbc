/*
 * Tests how event rules are read from JSON and written as text. The built-in lists must parse,
 * with absent fields taking defaults and numbers accepted as texts. Input that doesn't fit raises
 * a JsonReadError whose message leads to the bad entry and field, and ToString turns a rule into
 * one line.
 */
#include "engine/json/Json.h"
#include "sdk/core/EventConfig.h"
#include "sdk/core/FirebaseRemoteConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using Lumafen::EventConfig;
using Lumafen::ParseActiveConfig;
using Lumafen::ParseEventConfigs;
using ::testing::HasSubstr;

namespace {

TEST(EventConfig, TheShippedListsReadWithTheirDefaultsAndNumericTexts)
{
    const auto session = ParseEventConfigs(Lumafen::FirebaseRemoteConfig::DefaultSessionEvents);
    ASSERT_EQ(session.size(), 2u);
    EXPECT_EQ(session[0].event_name, "day1_rentention");
    EXPECT_EQ(session[0].time_begin, 1) << "given as the text \"1\"";
    EXPECT_EQ(session[0].time_end, 2);
    EXPECT_TRUE(session[0].is_single && session[0].is_date);
    EXPECT_EQ(session[1].af_event_name, "lumafen_app_open");
    // The -1 values and "None" match what an untouched EventConfig prints in the last test.
    EXPECT_EQ(session[1].time_end, -1);
    EXPECT_EQ(session[1].event_reset_period, -1);
    EXPECT_EQ(session[1].value_rate, 1.0f);
    EXPECT_EQ(session[1].id, "None");

    const auto troas = ParseEventConfigs(Lumafen::FirebaseRemoteConfig::DefaultTroas);
    ASSERT_EQ(troas.size(), 11u);
    EXPECT_EQ(troas[2].thresold_float, 0.003f);

    const auto active = ParseActiveConfig(Lumafen::FirebaseRemoteConfig::DefaultActiveEvents);
    EXPECT_EQ(active.accrue_days_threshold, 7);
    EXPECT_EQ(active.gg_consecutive_event_name.at(6), "gg_consecutive_active_days_7");
}

TEST(EventConfig, NestedRecordsKeepTheirOwnDefaults)
{
    // Texts are converted to the field's type: "True" to a bool, "2" to an integer, "12.5" to a
    // float. A null is treated like an absent field, so event_value stays 0, and the nested
    // pre_ecpm record falls back to its own threshold of 1.
    const auto rules = ParseEventConfigs(
        R"([{"event_name":"e","is_hide":"True","pre_events":[{"event_name":"p","send_threshold":"2"}],)"
        R"("pre_ecpm":[{"format":1,"ecpm":"12.5"}],"event_value":null}])");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_TRUE(rules[0].is_hide);
    ASSERT_EQ(rules[0].pre_events.size(), 1u);
    EXPECT_EQ(rules[0].pre_events[0].send_threshold, 2);
    ASSERT_EQ(rules[0].pre_ecpm.size(), 1u);
    EXPECT_EQ(rules[0].pre_ecpm[0].ecpm, 12.5f);
    EXPECT_EQ(rules[0].pre_ecpm[0].threshold, 1);
    EXPECT_EQ(rules[0].event_value, 0.0f);
}

TEST(EventConfig, MalformedListsSayWhatWasWrong)
{
    struct BadCase {
        const char* name;
        const char* text;
        const char* says;
    };
    // Conversion goes one way: "1" may stand for a number, but "ten" may not, and a number is
    // refused where a text belongs. 1e300 is a valid double yet far above the float limit of about
    // 3.4e38. Entries are counted from 0, and a nested error names the outer field before the
    // inner entry.
    const BadCase kCases[] = {
        {"not JSON", R"([{"event_name":)", "line 1"},
        {"not a list", R"({"event_name":"e"})", "expected a list"},
        {"an entry that is not an object", R"([3])", "entry 0"},
        {"a text where a number goes", R"([{"event_name":"e"},{"thresold_int":"ten"}])", "entry 1: field \"thresold_int\""},
        {"a number where a text goes", R"([{"event_name":5}])", "field \"event_name\""},
        {"a fraction where an integer goes", R"([{"time_begin":1.5}])", "field \"time_begin\""},
        {"a float beyond its range", R"([{"thresold_float":1e300}])", "field \"thresold_float\""},
        {"a bad nested entry", R"([{"pre_events":[{"send_threshold":true}]}])", "field \"pre_events\": entry 0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            ParseEventConfigs(c.text);
            // Reached when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const engine::JsonReadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
}

TEST(EventConfig, TextFormNamesEveryField)
{
    // Three fields are set and the rest show their defaults. Empty texts leave nothing after the
    // colon, bools print as True or False, and 0.01f prints with its short digits. The nested
    // lists, value_rate and event_value are not part of this text.
    EventConfig rule;
    rule.event_name = "aeo_troas";
    rule.thresold_float = 0.01f;
    rule.is_single = true;
    EXPECT_EQ(rule.ToString(),
              "id:None, event_name:aeo_troas, af_event_name:, adjust_event_token:, fb_map_event:, is_single:True, "
              "time_begin:0, time_end:-1, thresold_int:0, thresold_float:0.01, event_reset_period:-1, is_date:False, "
              "is_hide:False");
}

} // namespace
