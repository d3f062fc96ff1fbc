/*
 * Checks the small data types that the ad code passes around: enum values that travel as names, ad
 * and error records read from callback JSON, and the component that turns a return from the pause
 * into an event. The parsers return an empty result and an error text on bad input, so callers can
 * tell a broken callback from one that only lacks fields.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdEnums.h"
#include "sdk/ads/LumaAdInfo.h"
#include "sdk/ads/LumafenSDK.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumafen;

// The name and the number are both taken from the enum when the case is built, so a renamed or
// renumbered member shows up here.
struct NameCase {
    std::string name;
    int32_t number;
    std::string expected;
};

TEST(AdEnums, MembersTravelByNameAndKeepTheirNumbers)
{
    const NameCase cases[] = {
        {Name(AdFormat::INTER), static_cast<int32_t>(AdFormat::INTER), "INTER"},
        {Name(AdFormat::APPOPEN), static_cast<int32_t>(AdFormat::APPOPEN), "APPOPEN"},
        {Name(AdResult::NotInitialize), static_cast<int32_t>(AdResult::NotInitialize), "NotInitialize"},
        {Name(AdResult::Failed), static_cast<int32_t>(AdResult::Failed), "Failed"},
        {Name(AdResult::Capping), static_cast<int32_t>(AdResult::Capping), "Capping"},
        {Name(LoadState::TOP), static_cast<int32_t>(LoadState::TOP), "TOP"},
        {Name(AdPosition::Center), static_cast<int32_t>(AdPosition::Center), "Center"},
        {Name(AdLifecycle::Dismiss), static_cast<int32_t>(AdLifecycle::Dismiss), "Dismiss"},
        {Name(static_cast<AdResult>(2)), 2, "2"},
    };
    // Matched to the cases by position. The loop runs over the length of `cases`, so a new case
    // needs its number here too. No AdResult member has the value 2, so its name is the number as
    // text.
    const int32_t numbers[] = {0, 3, 0, 3, 6, 2, 6, 6, 2};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].expected);
        EXPECT_EQ(cases[i].name, cases[i].expected);
        EXPECT_EQ(cases[i].number, numbers[i]);
    }
    EXPECT_EQ(ParamName(AdFormat::REWARDED), EnumName{"REWARDED"});
}

struct AdInfoCase {
    const char* name;
    const char* text;
    bool parses;
};

// Missing fields keep their defaults and still parse. A field of the wrong type, a list in place
// of an object, or cut-off text fails the whole record.
TEST(LumaAdInfo, CallbackTextsReadIntoTheRecord)
{
    const AdInfoCase cases[] = {
        {"full ad", R"({"adUnitId":"u1","revenue":0.0042,"networkName":"n","placement":"p","adFormat":"INTER",)"
                    R"("waterfall":"w","cacheTime":1767000000123,"networkPlacement":"np","isCached":true})",
         true},
        {"fields missing", R"({"adUnitId":"u1"})", true},
        {"revenue as text", R"({"adUnitId":"u1","revenue":"cheap"})", false},
        {"not an object", R"(["u1"])", false},
        {"not JSON", R"({"adUnitId":)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto info = ParseAdInfo(c.text, &error);
        EXPECT_EQ(info.has_value(), c.parses);
        // The error text is empty exactly when the record parsed, so either one can be used to
        // detect a failure.
        EXPECT_EQ(error.empty(), c.parses) << error;
    }
    // This relies on the full ad staying the first case. Its cacheTime does not fit in 32 bits, so
    // it also checks that the field is wide enough.
    const auto full = ParseAdInfo(cases[0].text);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->cacheTime, 1767000000123);
    EXPECT_DOUBLE_EQ(full->revenue, 0.0042);
    EXPECT_TRUE(full->isCached);
    // Writing the record out and reading it back must give an equal one, so no compared field may
    // be lost on the way.
    engine::Json back = *full;
    EXPECT_EQ(back.get<LumaAdInfo>(), *full);
}

TEST(LumaAdError, TheCodeMessageAndWaterfallAreRead)
{
    const auto error = ParseAdError(R"({"code":-5001,"message":"no fill","latencyMillis":300,"waterfall":"w1"})");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, -5001);
    EXPECT_EQ(error->message, "no fill");
    EXPECT_EQ(error->latencyMillis, 300);
    EXPECT_EQ(error->waterfall, "w1");
}

TEST(LumafenSDK, OnlyTheReturnFromThePauseRaisesTheResumeEvent)
{
    engine::Engine engine;
    int resumes = 0;
    // The handler is static and refers to a local of this test, so it has to be set back to null
    // before the test ends.
    LumafenSDK::OnApplicationResume = [&] { ++resumes; };
    engine::Object::Create("LumafenAds")->AddComponent<LumafenSDK>();
    engine.Step(0.02f);
    // Going into the pause must stay silent; the event belongs to the way back alone.
    engine.SetApplicationPaused(true);
    EXPECT_EQ(resumes, 0);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(resumes, 1);
    LumafenSDK::OnApplicationResume = nullptr;
}

} // namespace
