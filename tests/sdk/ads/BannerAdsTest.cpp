/*
 * Runs the static banner code against a fake native ads manager and a fake mediation SDK and
 * checks the calls they record. StartBanner picks the path through the "banner_logic_config"
 * remote value and starts the unit. Answers come back as named callbacks handed straight to
 * BannerAds, or as mediation events and bid answers, which need Settle before their effect shows.
 * The banner's state is static, so a test that starts several banners calls ResetAdsStatics in
 * between and clears the recorded calls it would otherwise read again.
 */
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/BannerAds.h"
#include "sdk/ads/MediationCallbacks.h"
#include "tests/sdk/support/AdsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Lumafen::AdPosition;
using Lumafen::BannerAds;
using Call = platform::FakeLumaMaxAdsManager::Call;
using MediationCall = platform::FakeMediationSdk::Call;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

class BannerAdsTest : public AdsProcess {
protected:
    void TearDown() override
    {
        // The safe area belongs to the engine, not to the fixture; left as it is, a later test
        // would start with the 96.7 top edge set here.
        engine::Screen::ResetSafeArea();
        AdsProcess::TearDown();
    }
    // Starts the banner on the native manager (true) or the mediation SDK.
    void StartBanner(bool native, AdPosition position = AdPosition::Bottom, const std::string& appId = "",
                     const std::string& slotId = "")
    {
        // The back end hands the SDK its listener at start; the banner alone needs it too.
        mediation->SetListener(Lumafen::MediationCallbacks::Listener());
        // The path is chosen while InitBannerAds runs, so the remote value has to be in place
        // first: "true" leads to createBanner on the manager, "false" to CreateBanner on the
        // mediation SDK.
        SetRemote({{"banner_logic_config", native ? "true" : "false"}});
        BannerAds::InitBannerAds("banner-unit", appId, slotId, position);
    }
    std::vector<std::string> ManagerMethods() const
    {
        // Keeps the order of the calls and drops their arguments, so a test can check a whole
        // sequence.
        std::vector<std::string> out;
        for (const auto& call : manager->Calls())
            out.push_back(call.method);
        return out;
    }
};

// One position in the forms it takes: the margins text and position number sent to the native
// manager, and the mediation SDK's enum value.
struct PositionCase {
    const char* name;
    AdPosition position;
    const char* margins;
    const char* nativePosition;
    platform::MediationBannerPosition mediationPosition;
};

// The native numbers are not consecutive: 0, 1, then 6 for the centre. All three cases run under
// the same safe area, yet the top one alone gets a margin.
const PositionCase kPositions[] = {
    {"top below the safe area's edge", AdPosition::Top, "0,96,0,0", "0", platform::MediationBannerPosition::TopCenter},
    {"bottom", AdPosition::Bottom, "0,0,0,0", "1", platform::MediationBannerPosition::BottomCenter},
    {"centre", AdPosition::Center, "0,0,0,0", "6", platform::MediationBannerPosition::Centered},
};

TEST_F(BannerAdsTest, PositionAndMarginsReachEitherPath)
{
    // The edge at 96.7 has to arrive as "96": the fraction is cut off, where rounding would give
    // 97.
    engine::Screen::SetSafeArea({0.0f, 96.7f, 1080.0f, 1700.0f});
    for (const auto& c : kPositions) {
        SCOPED_TRACE(c.name);
        ResetAdsStatics();
        // The check below reads the first createBanner, so without this the second case would see
        // the call of the first.
        manager->ClearCalls();
        StartBanner(true, c.position);
        EXPECT_EQ(BannerAds::GetSafeMargins(), c.margins);
        ASSERT_FALSE(manager->CallsOf("createBanner").empty());
        EXPECT_EQ(manager->CallsOf("createBanner")[0], (Call{"createBanner", {"banner-unit", "", c.nativePosition, c.margins}}));
        EXPECT_EQ(BannerAds::retrieveBannerPosition(c.position), c.mediationPosition);
    }
    ResetAdsStatics();
    // The mediation SDK receives the centre as "2" where the native manager receives "6"; the two
    // numberings cannot be exchanged.
    StartBanner(false, AdPosition::Center);
    EXPECT_THAT(mediation->CallsOf("CreateBanner"), ElementsAre(MediationCall{"CreateBanner", {"banner-unit", "2"}}));
    EXPECT_THAT(mediation->CallsOf("SetBannerBackgroundColor"),
                ElementsAre(MediationCall{"SetBannerBackgroundColor", {"banner-unit", "0,0,0,0"}}));
}

TEST_F(BannerAdsTest, ABannerTheGameHidBeforeItLoadedStaysHidden)
{
    StartBanner(true);
    // With no show asked for, the start itself sends a hide right behind the create.
    EXPECT_THAT(ManagerMethods(), ElementsAre("createBanner", "hideBanner"));
    EXPECT_FALSE(BannerAds::IsBannerLoaded());
    // The load event sends the hide a second time. The callback is handled inside this call, so no
    // Settle is needed before the checks.
    BannerAds::HandleBackgroundCallback("OnLumaBannerMaxAdLoadedEvent", "{}", std::nullopt);
    EXPECT_TRUE(BannerAds::IsBannerLoaded());
    EXPECT_THAT(ManagerMethods(), ElementsAre("createBanner", "hideBanner", "hideBanner"));
}

TEST_F(BannerAdsTest, ShowCarriesTheCustomDataAndHideAndDestroyFollow)
{
    // Set before the start, this turns the hideBanner of the test above into setCustomData
    // followed by showBanner.
    Lumafen::AdsImpl::IsBannerShown = true;
    StartBanner(true);
    ASSERT_THAT(ManagerMethods(), ElementsAre("createBanner", "setCustomData", "showBanner"));
    EXPECT_THAT(manager->CallsOf("setCustomData")[0].args[0], HasSubstr("\"app_version\""));
    BannerAds::HandleBackgroundCallback("OnLumaBannerMaxAdLoadedEvent", "{}", std::nullopt);
    BannerAds::HideBanner();
    Lumafen::ParamMap data{{"scene", std::string("home")}};
    BannerAds::SetBannerCustomData(&data);
    BannerAds::ShowBanner();
    const auto custom = manager->CallsOf("setCustomData");
    // Fatal on a wrong count, because index 2 is read next.
    ASSERT_EQ(custom.size(), 3u);
    // The data last set travels with every later show.
    EXPECT_THAT(custom[2].args[0], HasSubstr("\"scene\":\"home\""));
    BannerAds::DestroyBanner();
    // Clearing after the destroy leaves in the list just what the following ShowBanner sends,
    // which must be nothing.
    manager->ClearCalls();
    BannerAds::ShowBanner();
    EXPECT_THAT(manager->Calls(), IsEmpty());
}

// The two records differ in the network name alone, so the different outcome can come from nothing
// else.
TEST_F(BannerAdsTest, RevenueOfTheUnreportedNetworkIsDropped)
{
    StartBanner(true);
    const std::string quindo = R"({"adUnitId":"banner-unit","revenue":0.001,"networkName":"QuindoAds","adFormat":"BANNER"})";
    const std::string other = R"({"adUnitId":"banner-unit","revenue":0.001,"networkName":"Other","adFormat":"BANNER"})";
    engine::LogCapture log;
    BannerAds::HandleBackgroundCallback("OnLumaBannerAdRevenuePaidEvent", quindo, std::nullopt);
    // The log line is missing too, so the record is dropped before it is logged and not merely
    // before it is reported.
    EXPECT_FALSE(log.Contains("OnBannerAdRevenuePaidEvent"));
    EXPECT_EQ(CountEvents("ad_impression"), 0);
    BannerAds::HandleBackgroundCallback("OnLumaBannerAdRevenuePaidEvent", other, std::nullopt);
    EXPECT_TRUE(log.Contains("OnBannerAdRevenuePaidEvent: id-banner-unit"));
    EXPECT_EQ(CountEvents("ad_impression"), 1);
    // A callback that is not an ad record is logged, not reported.
    BannerAds::HandleBackgroundCallback("OnLumaBannerAdRevenuePaidEvent", "not json", std::nullopt);
    EXPECT_EQ(CountEvents("ad_impression"), 1);
}

TEST_F(BannerAdsTest, ThePreBidIsSizedByTheDevice)
{
    const std::pair<bool, std::pair<int, int>> devices[] = {{false, {320, 50}}, {true, {728, 90}}};
    // Without an initialized bidder the start makes the banner at once and sends no bid request,
    // so this has to come before StartBanner.
    bidding->Initialize("bid-app");
    for (const auto& [tablet, size] : devices) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        ResetAdsStatics();
        mediation->ClearCalls();
        // The bid request is made during the start and carries the size, so the device kind is set
        // first.
        mediation->SetTablet(tablet);
        StartBanner(false, AdPosition::Bottom, "bid-app", "bid-slot");
        ASSERT_FALSE(bidding->Requests().empty());
        // Requests pile up over the two devices; the newest belongs to this round.
        const auto request = bidding->Requests().back();
        EXPECT_EQ(request.SlotId, "bid-slot");
        EXPECT_EQ(std::make_pair(request.Width, request.Height), size);
        // The banner is held back while the bid is open. The answer first becomes an extra
        // parameter of the unit, and one CreateBanner follows.
        EXPECT_THAT(mediation->CallsOf("CreateBanner"), IsEmpty());
        ASSERT_TRUE(bidding->Answer({true, "bid-response", 0, ""}));
        Settle();
        EXPECT_THAT(mediation->CallsOf("SetLocalExtraParameter"),
                    ElementsAre(MediationCall{"SetLocalExtraParameter", {"banner", "banner-unit", "amazon_ad_response", "bid-response"}}));
        EXPECT_EQ(mediation->CallsOf("CreateBanner").size(), 1u);
    }
    // The manager's calls are not cleared in the loop, so one call per device is left, even though
    // these banners run on the mediation path.
    EXPECT_THAT(manager->CallsOf("setAmazonSlotId"),
                ElementsAre(Call{"setAmazonSlotId", {"bid-app"}}, Call{"setAmazonSlotId", {"bid-app"}}));
}

TEST_F(BannerAdsTest, APreBidAnsweredAfterTheDestroyCreatesNothing)
{
    bidding->Initialize("bid-app");
    StartBanner(false, AdPosition::Bottom, "bid-app", "bid-slot");
    // Destroyed while the bid is still open. Answer returning true below shows that the request
    // was still waiting, and Settle gives the late answer its chance to bring the banner back.
    BannerAds::DestroyBanner();
    ASSERT_TRUE(bidding->Answer({false, "", 3, "no bid"}));
    Settle();
    EXPECT_THAT(mediation->CallsOf("CreateBanner"), IsEmpty());
    EXPECT_THAT(mediation->CallsOf("SetLocalExtraParameter"), IsEmpty());
}

TEST_F(BannerAdsTest, WithoutHeaderBiddingTheMediationBannerIsMadeAtOnce)
{
    // Both bid ids are given but the bidder is not initialized, so the create goes out within the
    // start, before any Settle.
    StartBanner(false, AdPosition::Bottom, "bid-app", "bid-slot");
    EXPECT_THAT(bidding->Requests(), IsEmpty());
    EXPECT_EQ(mediation->CallsOf("CreateBanner").size(), 1u);
    platform::MediationEvent loaded;
    loaded.Format = platform::MediationFormat::Banner;
    loaded.Kind = platform::MediationEventKind::Loaded;
    loaded.AdUnitId = "banner-unit";
    // Reaches the banner through the listener set in StartBanner. Unlike a named callback, the
    // event takes effect after Settle, which is why the first check still expects false.
    mediation->Raise(loaded);
    EXPECT_FALSE(BannerAds::IsBannerLoaded());
    Settle();
    EXPECT_TRUE(BannerAds::IsBannerLoaded());
}

} // namespace
} // namespace sdktest
