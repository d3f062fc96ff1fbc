/*
 * Drives the AnalyticsManager facade over fake vendor services that record what reaches them.
 * Events and user properties sent before the start are stored as JSON lists under two PlayerPrefs
 * keys; a successful start replays them to the back-ends that have joined, deletes the keys and
 * then calls the completion callback. A test either plays the vendors' answers by hand, with
 * AnswerDependencyCheck plus a frame step for the main back-end and AnswerInit for the social one,
 * or lets StartAnalytics bring everything up. The stored preferences outlive RestartProcess, which
 * is how the tests carry a cache from one process into the next.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/FirebasePlatform.h"
#include "sdk/core/StatusManager.h"
#include "tests/sdk/support/AnalyticsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using Lumafen::AnalyticsManager;
using Lumafen::EnumName;
using Lumafen::ParamMap;
using Lumafen::ParamValue;
using engine::PlayerPrefs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace sdktest {
namespace {

// Some tests plant raw JSON under these keys and others read it back, so they must be the same
// keys the manager uses.
const std::string kEventKey(AnalyticsManager::CACHED_EVENT_KEY);
const std::string kPropertyKey(AnalyticsManager::CACHED_PROPERTY_KEY);

// Adds nothing of its own: the analytics, social and crash fakes and the completions counter used
// below come from the base fixture.
class AnalyticsManagerTest : public AnalyticsProcess {};

TEST_F(AnalyticsManagerTest, EventsAndPropertiesBeforeStartAreStoredThenSentInOrder)
{
    {
        engine::LogCapture log;
        AnalyticsManager::SendEvent("first", ParamMap{{"level", int32_t{3}}});
        AnalyticsManager::UserProperty("tier", "gold");
        AnalyticsManager::SendEvent("second");
        EXPECT_THAT(log.Texts(engine::LogLevel::Info),
                    ElementsAre("[LMLog] CacheEvent first ", "[LMLog] CacheUserProperty tier: gold ",
                                "[LMLog] CacheEvent second "));
    }
    // This text is the stored format that a later process has to read, so the check is on exact
    // characters. An event without parameters is stored with an empty object.
    EXPECT_EQ(PlayerPrefs::GetString(kEventKey),
              R"([{"eventName":"first","parameters":{"level":3}},{"eventName":"second","parameters":{}}])");
    EXPECT_EQ(PlayerPrefs::GetString(kPropertyKey), R"([{"propertyName":"tier","propertyValue":"gold"}])");

    // Starts at -1 so that the final 0 proves two things: the callback ran, and both keys were
    // already gone when it did. One leftover key would give 1, two would give 2.
    int keysLeftAtCompletion = -1;
    AnalyticsManager::Initialize([&] {
        keysLeftAtCompletion = PlayerPrefs::HasKey(kEventKey) + PlayerPrefs::HasKey(kPropertyKey);
    });
    // Initialize alone sends nothing. The cached items wait for the vendor's answer, although the
    // session start has already counted this launch.
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(Lumafen::StatusManager::IsFirstOpen()) << "the session start runs inside Initialize";
    EXPECT_EQ(PlayerPrefs::GetInt("AppOpenCount"), 1);
    analytics->AnswerDependencyCheck(platform::DependencyStatus::Available);
    EXPECT_FALSE(AnalyticsManager::IsInitialized()) << "the vendor's answer is handled on the main thread";
    // One frame is enough for the queued answer to be handled, and with it the replay and the
    // completion.
    StepFrames(1);

    EXPECT_TRUE(AnalyticsManager::IsInitialized());
    // Events and properties live in separate lists, so "first" and "second" keep their order but
    // the position of "tier" between them is not recorded.
    EXPECT_THAT(analytics->EventNames(), ElementsAre("first", "second"));
    EXPECT_THAT(OwnParameters("first"), ElementsAre(IntParam("level", 3)));
    EXPECT_THAT(analytics->UserProperties(), ElementsAre(std::pair<std::string, std::string>("tier", "gold")));
    EXPECT_EQ(keysLeftAtCompletion, 0);
}

TEST_F(AnalyticsManagerTest, AnEventCachedInAProcessWhoseAnalyticsFailedGoesOutFirstInTheNext)
{
    engine::LogCapture log;
    int failedCompletions = 0;
    AnalyticsManager::Initialize([&] { ++failedCompletions; });
    analytics->AnswerDependencyCheck(platform::DependencyStatus::UnavailableMissing);
    StepFrames(1);
    // The start has failed by now, yet the event is still cached, because the manager is not
    // initialized. It is neither sent nor lost.
    AnalyticsManager::SendEvent("early");
    EXPECT_FALSE(AnalyticsManager::IsInitialized());
    EXPECT_EQ(failedCompletions, 0);
    EXPECT_TRUE(log.Contains("[LMLog] Could not resolve all Firebase dependencies: UnavailableMissing "));
    EXPECT_TRUE(analytics->Events().empty());

    RestartProcess();
    StartAnalytics();
    AnalyticsManager::SendEvent("late");
    // The stored event is replayed during the start, before the caller can send a live one, hence
    // "early" ahead of "late".
    EXPECT_THAT(analytics->EventNames(), ElementsAre("early", "late"));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(kEventKey));
}

// What a value becomes at the vendor must not depend on whether it was cached first.
struct ValueCase {
    // Names the case in the trace and also becomes part of the event names, so it has to be unique
    // within the table.
    const char* name;
    ParamValue value;
    platform::AnalyticsParameter expected;
};

TEST_F(AnalyticsManagerTest, ACachedValueIsReplayedAsTheLivePathSendsIt)
{
    // Two rows catch typical losses. 1 << 40 doesn't fit in 32 bits, so it would be cut by a
    // narrower integer. 0.1f simply widened to double is about 0.10000000149, so it must go by its
    // shortest decimal text to arrive as 0.1.
    const ValueCase cases[] = {
        {"32-bit integer", int32_t{5}, IntParam("param", 5)},
        {"64-bit integer", int64_t{1} << 40, IntParam("param", int64_t{1} << 40)},
        {"double", 0.5, DoubleParam("param", 0.5)},
        {"float keeps its own digits", 0.1f, DoubleParam("param", 0.1)},
        {"enumeration by member name", EnumName{"REWARDED"}, TextParam("param", "REWARDED")},
        {"boolean", true, TextParam("param", "True")},
        {"text", std::string("Relax"), TextParam("param", "Relax")},
        {"missing value", std::monostate{}, TextParam("param", "")},
    };
    // This overload takes no parameter name and files the value under "param", which is why the
    // cached and live events can share one expected parameter.
    for (const auto& c : cases)
        AnalyticsManager::SendEvent(std::string("cached ") + c.name, c.value);
    // Everything sent above goes through the JSON cache and is replayed here; everything sent
    // below takes the direct path.
    StartAnalytics();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsManager::SendEvent(std::string("live ") + c.name, "param", c.value);
        EXPECT_THAT(OwnParameters(std::string("cached ") + c.name), ElementsAre(c.expected));
        EXPECT_THAT(OwnParameters(std::string("live ") + c.name), ElementsAre(c.expected));
    }
}

TEST_F(AnalyticsManagerTest, OnlyEventsAndPropertiesWaitForTheStart)
{
    // These three calls are dropped when they come before the start. None of them is cached, not
    // even the currency call, which after a start does reach the vendor as an event.
    AnalyticsManager::SendException(std::runtime_error("before"));
    AnalyticsManager::SetUserId("u1");
    AnalyticsManager::EarnVirtualCurrency("Hint", 1, "Reward", "Level");
    StartAnalytics();
    EXPECT_TRUE(crash->Reports().empty());
    EXPECT_TRUE(analytics->UserIds().empty());
    EXPECT_TRUE(analytics->Events().empty());

    AnalyticsManager::SendException(std::runtime_error("after"));
    AnalyticsManager::SetUserId("u2");
    // A size of 1 shows that "before" was not merely late: it did not arrive after the start
    // either.
    ASSERT_EQ(crash->Reports().size(), 1u);
    EXPECT_EQ(crash->Reports()[0].type, "std::runtime_error");
    EXPECT_EQ(crash->Reports()[0].message, "after");
    EXPECT_THAT(analytics->UserIds(), ElementsAre(std::optional<std::string>("u2")));
    // The start itself switches on these two vendor settings; the test makes no call for them.
    EXPECT_EQ(crash->UncaughtFatal(), true);
    EXPECT_EQ(analytics->CollectionEnabled(), true);
}

TEST_F(AnalyticsManagerTest, CurrencyEventsCarryTheirFourParametersInOrder)
{
    StartAnalytics();
    AnalyticsManager::EarnVirtualCurrency("Bomb", 2, "Reward", "Level");
    AnalyticsManager::SpendVirtualCurrency("Hint", 1, "Use", "Game");
    EXPECT_THAT(analytics->EventNames(), ElementsAre("earn_virtual_currency", "spend_virtual_currency"));
    // ElementsAre checks the order too. The vendor gets name, value, cart, type, while the call
    // takes name, value, type, cart, so the last two arguments change places on the way.
    EXPECT_THAT(OwnParameters("earn_virtual_currency"),
                ElementsAre(TextParam("virtual_currency_name", "Bomb"), IntParam("value", 2),
                            TextParam("cart", "Level"), TextParam("type", "Reward")));
    EXPECT_THAT(OwnParameters("spend_virtual_currency"),
                ElementsAre(TextParam("virtual_currency_name", "Hint"), IntParam("value", 1),
                            TextParam("cart", "Game"), TextParam("type", "Use")));
}

TEST_F(AnalyticsManagerTest, ASecondStartDoesNothing)
{
    StartAnalytics();
    int second = 0;
    AnalyticsManager::Initialize([&] { ++second; });
    // The answers are given again in case the second Initialize had asked anew. Nothing is waiting
    // for them, so the counts stay at 1 and the second callback is not called.
    analytics->AnswerDependencyCheck(platform::DependencyStatus::Available);
    social->AnswerInit(true);
    StepFrames(2);
    EXPECT_EQ(analytics->DependencyChecks(), 1);
    EXPECT_EQ(social->InitCalls(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("AppOpenCount"), 1);

    // The back-ends guard themselves as well. Calling Init on one that is already up makes no new
    // vendor call, doesn't run the callback and doesn't add it to the platform list a second time.
    AnalyticsManager::FB()->Init([&] { ++second; });
    AnalyticsManager::GetAnalyticsPlatform<Lumafen::FirebasePlatform>()->Init([&] { ++second; });
    EXPECT_EQ(social->InitCalls(), 1);
    EXPECT_EQ(social->Activations(), 1);
    EXPECT_EQ(analytics->DependencyChecks(), 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(AnalyticsManager::Platforms().size(), 2u);
}

TEST_F(AnalyticsManagerTest, BackEndsReceiveEventsInTheOrderTheyJoined)
{
    // The main back-end is ready before the social one here.
    AnalyticsManager::SendEvent("cached");
    // A null callback is allowed; the start must not try to call it.
    AnalyticsManager::Initialize(nullptr);
    analytics->AnswerDependencyCheck(platform::DependencyStatus::Available);
    StepFrames(1);
    ASSERT_EQ(AnalyticsManager::Platforms().size(), 1u);
    // No frame step is needed here: the social answer is handled inside the call, so the platform
    // has joined before the next line sends its event.
    social->AnswerInit(true);
    AnalyticsManager::SendEvent("live", ParamMap{{"value", 0.02}, {"currency", std::string("USD")}});

    auto platforms = AnalyticsManager::Platforms();
    ASSERT_EQ(platforms.size(), 2u);
    // Positions follow the order of joining, main first here. When the social back-end is ready
    // earlier, as in the replay test with the throwing vendor, the order is the other way round.
    EXPECT_EQ(platforms[0], AnalyticsManager::GetAnalyticsPlatform<Lumafen::FirebasePlatform>());
    EXPECT_EQ(platforms[1], AnalyticsManager::GetAnalyticsPlatform<Lumafen::FacebookPlatform>());
    EXPECT_EQ(platforms[1], AnalyticsManager::FB());
    // A back-end that joins after the replay does not get the replayed events.
    ASSERT_EQ(social->AppEvents().size(), 1u);
    EXPECT_EQ(social->AppEvents()[0].name, "live");
    EXPECT_THAT(OwnParameters("live"), ElementsAre(DoubleParam("value", 0.02), TextParam("currency", "USD")));
}

TEST_F(AnalyticsManagerTest, AStoredCacheThatDoesNotParseIsDroppedAndTheStartGoesOn)
{
    engine::LogCapture log;
    // The first text is cut off in the middle and the second is valid JSON but an object instead
    // of a list. Both count as unreadable, are logged with their key and get deleted, so they
    // can't trouble the next start.
    PlayerPrefs::SetString(kEventKey, "[{\"eventName\":");
    PlayerPrefs::SetString(kPropertyKey, R"({"propertyName":"a"})");
    StartAnalytics();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(kEventKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(kPropertyKey));
    EXPECT_TRUE(log.Contains("Analytics cache lumafen_event_cache_key is not a JSON list"));
    EXPECT_TRUE(log.Contains("Analytics cache lumafen_property_cache_key is not a JSON list"));
}

TEST_F(AnalyticsManagerTest, CachedItemsOfTheWrongShapeAreSkipped)
{
    // Four entries: a good one, a bare number, an object without eventName, and one whose
    // parameters are a list. The middle two are skipped, while the last still goes out, just
    // without parameters.
    PlayerPrefs::SetString(kEventKey, R"([{"eventName":"ok","parameters":{"a":1,"n":{"x":2}}},7,{"parameters":{}},)"
                                      R"({"eventName":"no map","parameters":[1]}])");
    PlayerPrefs::SetString(kPropertyKey, R"([1,{"propertyName":"p","propertyValue":"v"}])");
    engine::LogCapture log;
    StartAnalytics();
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(analytics->EventNames(), ElementsAre("ok", "no map"));
    // The nested object has no vendor type of its own, so it is passed on as its JSON text.
    EXPECT_THAT(OwnParameters("ok"), ElementsAre(IntParam("a", 1), TextParam("n", R"({"x":2})")));
    EXPECT_TRUE(OwnParameters("no map").empty());
    EXPECT_EQ(analytics->UserProperties().size(), 1u);
    // Three items are skipped in all, two events and one property, but only two warnings appear,
    // so the log does not grow by a line for each bad item.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(AnalyticsManagerTest, CachingOverAStoredCacheThatDoesNotParseStartsAFreshOne)
{
    PlayerPrefs::SetString(kEventKey, "not json");
    engine::LogCapture log;
    // Caching has to read the old list in order to append to it. When that fails, the old text is
    // given up and a list holding just this event takes its place.
    AnalyticsManager::SendEvent("kept");
    EXPECT_EQ(PlayerPrefs::GetString(kEventKey), R"([{"eventName":"kept","parameters":{}}])");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(AnalyticsManagerTest, ABackEndThatThrowsDuringTheReplayLosesOnlyThatEvent)
{
    AnalyticsManager::SendEvent("a");
    AnalyticsManager::SendEvent("boom");
    AnalyticsManager::SendEvent("c");
    AnalyticsManager::UserProperty("p", "1");
    // The fake throws while "boom" is being delivered. The exception has to be caught per event,
    // otherwise "c", the property and the completion would be lost with it.
    analytics->ThrowOnEvent("boom");
    engine::LogCapture log;
    StartAnalytics();

    EXPECT_EQ(completions, 1);
    // "boom" is listed too, since the fake records the event that it refuses.
    EXPECT_THAT(analytics->EventNames(), ElementsAre("a", "boom", "c"));
    EXPECT_EQ(analytics->UserProperties().size(), 1u);
    EXPECT_TRUE(log.Contains("analytics vendor refused boom"));
    // The social back-end joined first and still got all three.
    ASSERT_EQ(social->AppEvents().size(), 3u);
    EXPECT_FALSE(PlayerPrefs::HasKey(kEventKey));

    // Nothing is delivered twice by a later process.
    RestartProcess();
    // With the first process's records cleared, anything found afterwards would be a second
    // delivery.
    analytics->ClearRecords();
    StartAnalytics();
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(AnalyticsManagerTest, TheCacheKeepsOnlyTheNewestItems)
{
    const size_t extra = 5;
    engine::LogCapture log;
    // Sends e0 up to e(cap + 4), and "last" makes it cap + 6 items. Keeping the newest means the
    // six oldest, e0 to e5, fall out, so the front is e6.
    for (size_t i = 0; i < AnalyticsManager::kMaxCachedItems + extra; ++i)
        AnalyticsManager::SendEvent("e" + std::to_string(i));
    AnalyticsManager::SendEvent("last");
    AnalyticsManager::UserProperty("p", "v");
    // Six events are dropped but one warning is logged, and it quotes the first one lost. The
    // property adds none, because its list is counted apart from the events.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "one line, when the cap is first reached";
    EXPECT_THAT(log.Texts(engine::LogLevel::Warning)[0], HasSubstr(R"(first {"eventName":"e0","parameters":{}})"));

    RestartProcess();
    StartAnalytics();
    auto names = analytics->EventNames();
    ASSERT_EQ(names.size(), AnalyticsManager::kMaxCachedItems);
    EXPECT_EQ(names.front(), "e6");
    EXPECT_EQ(names.back(), "last");
}

TEST_F(AnalyticsManagerTest, AStoredCacheLongerThanTheCapIsCutAtItsOldestEnd)
{
    // Builds a stored list of cap + 3 entries, longer than the manager itself would write.
    // Dropping old0, old1 and old2 leaves old3 at the front. Null parameters are accepted as none.
    std::string text = "[";
    for (size_t i = 0; i < AnalyticsManager::kMaxCachedItems + 3; ++i)
        text += (i ? "," : "") + std::string(R"({"eventName":"old)") + std::to_string(i) + R"(","parameters":null})";
    PlayerPrefs::SetString(kEventKey, text + "]");
    StartAnalytics();
    auto names = analytics->EventNames();
    ASSERT_EQ(names.size(), AnalyticsManager::kMaxCachedItems);
    EXPECT_EQ(names.front(), "old3");
}

TEST_F(AnalyticsManagerTest, AMainBackEndThatNeverStartsKeepsEverythingCached)
{
    // The main back-end decides whether the facade starts. Without it the completion is not called
    // and later items keep going to the store, as if Initialize had not been called.
    StartAnalytics(/*mainAvailable=*/false);
    AnalyticsManager::SendEvent("x", ParamValue(int32_t{5}));
    AnalyticsManager::UserProperty("p", "v");
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(social->AppEvents().empty()) << "the social back-end gets nothing while the facade waits";
    EXPECT_EQ(PlayerPrefs::GetString(kEventKey), R"([{"eventName":"x","parameters":{"param":5}}])");
    EXPECT_TRUE(PlayerPrefs::HasKey(kPropertyKey));
}

} // namespace
} // namespace sdktest
