/*
 * Builds the process the interstitial tests run in and turns its analytics record into plain text.
 * Answers of the fake manager are posted to the main-thread queue, so the helpers that answer a
 * load or a show run a frame before they return. On the way down the strategy goes first, then the
 * static ad state, then the process; on the way up the manager is installed last.
 */
#include "tests/sdk/ads/InterstitialProcess.h"

#include "engine/app/Clock.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/core/StatusManager.h"

#include <cmath>

namespace sdktest {

namespace {

// Text stays as it is, whole numbers are printed plainly (2 gives "2") and doubles go through
// ParamText, the SDK's own conversion.
std::string Text(const std::variant<int64_t, double, std::string>& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* whole = std::get_if<int64_t>(&value))
        return std::to_string(*whole);
    return Lumafen::ParamText(Lumafen::ParamValue(std::get<double>(value)));
}

// This state is static and would outlive both a test and a simulated restart. AdShown lives in
// AdsImpl and is cleared by hand.
void ResetAdStatics()
{
    Lumafen::InterstitialAds::ResetProcessState();
    Lumafen::Ad::ResetProcessState();
    Lumafen::AdsImpl::AdShown = false;
}

} // namespace

void InterstitialRouter::onEvent(const std::string& function, const std::string& args)
{
    // Forwards with an empty third argument, so both overloads post through the same code.
    onEvent(function, args, {});
}

void InterstitialRouter::onEvent(const std::string& function, const std::string& args, const std::string& args1)
{
    // The strings are captured by value: the call runs later, when the references passed in may be
    // gone.
    Lumafen::StatusManager::ContinueWithOnMainThread(
        [function, args, args1] { Lumafen::InterstitialAds::HandleBackgroundCallback(function, args, args1); });
}

void InterstitialProcess::SetUp()
{
    RulesProcess::SetUp();
    ResetAdStatics();
    InstallManager();
}

void InterstitialProcess::TearDown()
{
    // Released while the manager and the base process it works with are still in place.
    strategy.reset();
    ResetAdStatics();
    platform::LumaMaxAdsManager::SetCurrent(nullptr);
    RulesProcess::TearDown();
}

void InterstitialProcess::InstallManager()
{
    // A new fake each time, so waiting loads and recorded calls do not carry over a RestartAds.
    ads = std::make_shared<platform::FakeLumaMaxAdsManager>();
    platform::LumaMaxAdsManager::SetCurrent(ads);
    ads->initialize(false, std::make_shared<InterstitialRouter>());
}

void InterstitialProcess::RestartAds()
{
    strategy.reset();
    ResetAdStatics();
    RestartProcess();
    Launch();
    InstallManager();
}

void InterstitialProcess::Wait(double seconds)
{
    constexpr float kDt = 0.02f;
    // Rounds up, so a part of a frame costs a whole one: 0.05 s takes three frames.
    const int frames = static_cast<int>(std::ceil(seconds / kDt - 1e-9));
    for (int i = 0; i < frames; ++i) {
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(kDt));
        // Runs after the clock has moved and before the frame, so an answer that falls due is
        // delivered in the same round.
        ads->RunDueAnswers(platform::AnswerThread::Caller);
        StepFrames(1, kDt);
    }
}

void InterstitialProcess::FillLoad(const std::string& unit, double revenue, bool cached)
{
    Fill fill;
    fill.revenue = revenue;
    fill.isCached = cached;
    // A failed ASSERT leaves this helper alone; the calling test runs on.
    ASSERT_TRUE(ads->AnswerLoad(unit, fill)) << "no load of " << unit << " waits";
    Frame();
}

void InterstitialProcess::FailLoad(const std::string& unit, const std::string& message)
{
    Failure failure;
    failure.message = message;
    ASSERT_TRUE(ads->AnswerLoad(unit, failure)) << "no load of " << unit << " waits";
    Frame();
}

std::string InterstitialProcess::WaitingUnit() const
{
    const auto pending = ads->PendingLoads();
    EXPECT_EQ(pending.size(), 1u) << "loads waiting";
    return pending.size() == 1 ? pending.front() : std::string();
}

void InterstitialProcess::FramesUntilShown()
{
    // Compares with the count at entry, so an earlier show cannot satisfy the wait.
    const size_t before = ads->CallsOf("showInterstitial").size();
    for (int i = 0; i < 5 && ads->CallsOf("showInterstitial").size() == before; ++i)
        Frame();
    ASSERT_GT(ads->CallsOf("showInterstitial").size(), before) << "the manager was not asked to show";
}

void InterstitialProcess::AnswerShow(const std::vector<ShowStep>& steps)
{
    ASSERT_TRUE(ads->AnswerShow(steps));
    Frame();
}

std::vector<std::string> InterstitialProcess::ParamOf(const std::string& event, const std::string& param) const
{
    std::vector<std::string> out;
    for (const auto& e : analytics->Events()) {
        if (e.name != event)
            continue;
        // An event without the parameter adds nothing, so the result can be shorter than the
        // number of events.
        for (const auto& p : e.parameters)
            if (p.name == param)
                out.push_back(Text(p.value));
    }
    return out;
}

std::string InterstitialProcess::LastParam(const std::string& event, const std::string& param) const
{
    const auto events = analytics->Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->name != event)
            continue;
        for (const auto& p : it->parameters)
            if (p.name == param)
                return Text(p.value);
        // Stops at the newest event of that name instead of falling back to an older one.
        return {};
    }
    return {};
}

std::vector<Lumafen::AdConfigInfo> Floors()
{
    std::vector<Lumafen::AdConfigInfo> floors;
    // Highest first, with uneven steps. Expected units in the tests rest on these exact values,
    // such as 6 following 4.
    for (int ecpm : {90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 8, 6, 4, 2, 1})
        floors.push_back({"f" + std::to_string(ecpm), static_cast<double>(ecpm), ""});
    return floors;
}

} // namespace sdktest
