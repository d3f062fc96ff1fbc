/*
 * Checks how the settings are read from their JSON resource, what remains when that fails, and how
 * change callbacks are run. NullableInstance reports a missing resource as null, while Instance
 * still hands out a usable object with empty values. Both return the same cached object, so the
 * fixture resets that state around each test. FromJson is tested on its own with short texts,
 * without the resource.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "sdk/core/LumafenSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using Lumafen::LumafenSettings;
using ::testing::ElementsAre;

namespace {

class LumafenSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { LumafenSettings::ResetProcessState(); }
    void TearDown() override
    {
        // The cached settings and the resource roots outlive a single test. Without this, the test
        // that points the roots at another folder would leave later ones without the shipped file.
        LumafenSettings::ResetProcessState();
        engine::Resources::SetRoots(m_Roots);
    }

private:
    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // roots as they were before a test changed them.
    std::vector<std::string> m_Roots = engine::Resources::Roots();
};

TEST_F(LumafenSettingsTest, TheShippedFileHoldsThePublisherIdentifiers)
{
    const LumafenSettings* settings = LumafenSettings::NullableInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->AppsFlyerDevKey(), "AbCdEfGhIjKlMnOpQr0123");
    EXPECT_EQ(settings->AndroidInterstitialAdUnitId, "0a1b2c3d4e5f6071");
    EXPECT_EQ(settings->AndroidRewardedAdUnitId, "2c3d4e5f60718293");
    EXPECT_EQ(settings->AndroidBannerAdUnitId, "3d4e5f60718293a4");
    EXPECT_EQ(settings->AndroidAmazonAppId, "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(settings->AndroidAmazonBannerId, "00000000-0000-4000-8000-000000000002");
    EXPECT_EQ(settings->AndroidStoreURL, "https://play.google.com/store/apps/details?id=com.lumafen.mahjong");
    EXPECT_EQ(settings->PromotedGameId, "com.lumafen.dralix") << "the cross-promoted game";
    EXPECT_EQ(&LumafenSettings::Instance(), settings) << "one cached object";

    // The floors: two lists of 15 from 90 down to 1, each with its own 16-digit unit.
    const engine::Json floors = *engine::ParseJson(settings->TopAdsConfig()).value;
    // Shared by both formats on purpose. Two lists of 15 must give 30 distinct units, so a unit
    // repeated within a list or across the two makes the final count smaller.
    std::set<std::string> units;
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        std::vector<int> ecpms;
        for (const auto& entry : floors.at(format)) {
            ecpms.push_back(entry.at("ecpm").get<int>());
            const std::string aid = entry.at("aid").get<std::string>();
            EXPECT_EQ(aid.size(), 16u);
            // npos means that no character outside the set was found, so an upper-case hex digit
            // fails here too.
            EXPECT_EQ(aid.find_first_not_of("0123456789abcdef"), std::string::npos) << aid;
            units.insert(aid);
        }
        EXPECT_THAT(ecpms, ElementsAre(90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1));
    }
    EXPECT_EQ(units.size(), 30u);
}

// One text for FromJson with its outcome. A false read means that a null result is expected, and
// the two strings are then not compared.
struct ReadCase {
    const char* name;
    const char* text;
    bool read;
    const char* devKey;
    const char* storeUrl;
};

TEST_F(LumafenSettingsTest, ABadFileOrFieldFallsBackToEmptyWithALogLine)
{
    const ReadCase cases[] = {
        {"plain", R"({"AndroidAppsFlyerDevKey":"k1","AndroidStoreURL":"s"})", true, "k1", "s"},
        {"unknown fields", R"({"Other":1,"AndroidAppsFlyerDevKey":"k1"})", true, "k1", ""},
        {"a field of the wrong type", R"({"AndroidAppsFlyerDevKey":7,"AndroidStoreURL":"s"})", true, "", "s"},
        {"not an object", R"(["k1"])", false, "", ""},
        {"not JSON", R"({"AndroidAppsFlyerDevKey":)", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a warning from one text is not counted against the next.
        engine::LogCapture log;
        const auto settings = LumafenSettings::FromJson(c.text);
        ASSERT_EQ(settings != nullptr, c.read);
        if (settings) {
            EXPECT_EQ(settings->AndroidAppsFlyerDevKey, c.devKey);
            EXPECT_EQ(settings->AndroidStoreURL, c.storeUrl);
        }
        // A warning is expected in three of the five rows: the two that cannot be read and the one
        // with a wrong type. That last row still gives an object, in which the bad field is empty
        // and the good one keeps its value. Unknown fields pass without a warning.
        const bool clean = c.read && std::string(c.name) != "a field of the wrong type";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) == 0, clean);
    }
}

TEST_F(LumafenSettingsTest, WithoutTheResourceTheSettingsAreEmpty)
{
    engine::LogCapture log;
    // Points the roots at a folder name under the temp directory that is meant to hold no
    // resources, so the settings file is not found.
    engine::Resources::SetRoots({(std::filesystem::temp_directory_path() / "mahjong-no-assets").string()});
    EXPECT_EQ(LumafenSettings::NullableInstance(), nullptr);
    const LumafenSettings& settings = LumafenSettings::Instance();
    EXPECT_TRUE(settings.AppsFlyerDevKey().empty());
    EXPECT_TRUE(settings.TopAdsConfig().empty());
    // Empty values keep their labels and separators, so the text has the same shape as with filled
    // settings.
    EXPECT_EQ(settings.ToString(), "Lumafen Settings: IOSStoreURL: , IOSInterstitialAdUnitId: , ");
}

TEST_F(LumafenSettingsTest, ChangeCallbacksRunInOrderUntilRemoved)
{
    std::vector<int> calls;
    const auto first = LumafenSettings::RegisterChangeEventCallback([&] { calls.push_back(1); });
    LumafenSettings::RegisterChangeEventCallback([&] { calls.push_back(2); });
    LumafenSettings::SettingsChanged();
    // The first change calls both callbacks and adds 1 and 2. After this removal the second change
    // adds only another 2, which gives 1, 2, 2.
    LumafenSettings::UnregisterChangeEventCallback(first);
    LumafenSettings::SettingsChanged();
    EXPECT_THAT(calls, ElementsAre(1, 2, 2));
}

} // namespace
