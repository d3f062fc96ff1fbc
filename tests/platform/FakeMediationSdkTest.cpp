/*
 * Tests two fakes that hold back their answers until the test gives them: a mediation SDK with a
 * state for each ad unit, and a header bidding SDK with bid requests. A recorder registered as
 * listener turns each mediation event into a short text, which the tests compare in order. Calls
 * that answer something return false when nothing is waiting for that answer.
 */
#include "platform/FakeHeaderBiddingSdk.h"
#include "platform/FakeMediationSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using platform::FakeMediationSdk;
using platform::MediationEventKind;
using platform::MediationFormat;
using ::testing::ElementsAre;

namespace {

// Writes down what arrives and what the SDK answered at that moment.
class Recorder : public platform::MediationListener {
public:
    explicit Recorder(FakeMediationSdk& sdk) : m_Sdk(sdk) {}
    void OnSdkInitialized(const platform::MediationSdkConfiguration&) override
    {
        // Asks the SDK during the callback, which proves that the flag is set before the event and
        // not after it.
        events.push_back(m_Sdk.IsInitialized() ? "initialized (flag set)" : "initialized (flag not set)");
    }
    void OnAdEvent(const platform::MediationEvent& event) override
    {
        // A line is unit, kind as a number, and error name, such as "b 1 NoNetwork". Reordering
        // the kinds changes the expected texts.
        events.push_back(event.AdUnitId + " " + std::to_string(static_cast<int>(event.Kind)) + " " +
                         platform::Name(event.Error.Code));
    }
    std::vector<std::string> events;

private:
    FakeMediationSdk& m_Sdk;
};

TEST(FakeMediationSdk, TheStartSetsItsFlagBeforeItsEventAndMayNeverComplete)
{
    FakeMediationSdk sdk;
    auto recorder = std::make_shared<Recorder>(sdk);
    sdk.SetListener(recorder);
    // No start was asked for yet, so there is nothing to complete.
    EXPECT_FALSE(sdk.CompleteInitialization());
    sdk.InitializeSdk();
    EXPECT_FALSE(sdk.IsInitialized());
    // The recorder has no lock, so reading its events next relies on this call returning only
    // after the other thread has delivered.
    EXPECT_TRUE(sdk.CompleteInitialization({}, platform::AnswerThread::Other));
    EXPECT_THAT(recorder->events, ElementsAre("initialized (flag set)"));
}

TEST(FakeMediationSdk, UnitsWalkTheirStatesAndLoadsAnswerInAnyOrder)
{
    FakeMediationSdk sdk;
    auto recorder = std::make_shared<Recorder>(sdk);
    sdk.SetListener(recorder);
    sdk.LoadAd(MediationFormat::Rewarded, "a");
    sdk.LoadAd(MediationFormat::Rewarded, "b");
    EXPECT_THAT(sdk.Loading(MediationFormat::Rewarded), ElementsAre("a", "b"));
    ASSERT_TRUE(sdk.FailLoad(MediationFormat::Rewarded, "b", {platform::MediationErrorCode::NoNetwork, "offline"}));
    ASSERT_TRUE(sdk.Fill(MediationFormat::Rewarded, "a"));
    // "b" already failed and is idle again; a second answer is refused and adds no event.
    EXPECT_FALSE(sdk.Fill(MediationFormat::Rewarded, "b"));
    EXPECT_EQ(sdk.State(MediationFormat::Rewarded, "a"), FakeMediationSdk::UnitState::Ready);
    EXPECT_EQ(sdk.State(MediationFormat::Rewarded, "b"), FakeMediationSdk::UnitState::Idle);
    // The same unit id of another format is another unit.
    EXPECT_FALSE(sdk.IsAdReady(MediationFormat::Interstitial, "a"));

    sdk.ShowAd(MediationFormat::Rewarded, "a", "Revive", "{}");
    EXPECT_EQ(sdk.State(MediationFormat::Rewarded, "a"), FakeMediationSdk::UnitState::Showing);
    EXPECT_EQ(sdk.GetAdInfo(MediationFormat::Rewarded, "a")->Placement, "Revive");
    sdk.Send(MediationFormat::Rewarded, "a", MediationEventKind::Hidden, platform::AnswerThread::Caller);
    // A reward may arrive after the ad was hidden: it is still delivered, and the unit stays idle.
    sdk.Send(MediationFormat::Rewarded, "a", MediationEventKind::RewardReceived, platform::AnswerThread::Caller);
    EXPECT_EQ(sdk.State(MediationFormat::Rewarded, "a"), FakeMediationSdk::UnitState::Idle);
    // ShowAd itself sends nothing; after the load answers only the two sent kinds, 4 and 7,
    // appear.
    EXPECT_THAT(recorder->events, ElementsAre("b 1 NoNetwork", "a 0 Unspecified", "a 4 Unspecified", "a 7 Unspecified"));
}

TEST(FakeHeaderBiddingSdk, AStartMayThrowAndBidsWaitForTheirAnswer)
{
    platform::FakeHeaderBiddingSdk sdk;
    sdk.SetInitializeFailure("broken");
    EXPECT_THROW(sdk.Initialize("app"), std::runtime_error);
    EXPECT_FALSE(sdk.IsInitialized());
    // The set failure is used up by one start, so the second start succeeds.
    sdk.Initialize("app");
    EXPECT_TRUE(sdk.IsInitialized());
    std::vector<bool> answers;
    sdk.RequestBid({platform::BidKind::Video, "slot", 320, 480}, [&](const platform::BidResult& r) { answers.push_back(r.Success); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(sdk.Answer({false, "", 1, "no bid"}, platform::AnswerThread::Caller));
    // The request got its one answer above, so this one finds none waiting and the callback does
    // not run again.
    EXPECT_FALSE(sdk.Answer({true, "late", 0, ""}));
    EXPECT_THAT(answers, ElementsAre(false));
}

} // namespace
