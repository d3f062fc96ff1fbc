#pragma once

// A simulated process for the native-bridge interstitial strategies: the rules process (analytics, remote
// configuration) with the native ads manager's fake installed and its callbacks routed to the interstitial events
// through the main-thread queue, as the back end routes them. Wait() moves the wall clock with the frames and lets
// the fake's auto-responder answer what is due.
#include "platform/FakeLumaMaxAdsManager.h"
#include "sdk/ads/AdConfigInfo.h"
#include "sdk/ads/InterstitialAds.h"
#include "tests/sdk/support/RulesProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace sdktest {

// Posts each native answer to the main thread before it reaches the interstitial events, as the back end does.
class InterstitialRouter : public platform::LumaBackgroundCallback {
public:
    void onEvent(const std::string& function, const std::string& args) override;
    void onEvent(const std::string& function, const std::string& args, const std::string& args1) override;
};

// Fifteen floors, 90 down to 1, with units "f90" ... "f1".
std::vector<Lumafen::AdConfigInfo> Floors();

class InterstitialProcess : public RulesProcess {
protected:
    using Fill = platform::FakeLumaMaxAdsManager::Fill;
    using Failure = platform::FakeLumaMaxAdsManager::Failure;
    using ShowStep = platform::FakeLumaMaxAdsManager::ShowStep;

    void SetUp() override;
    void TearDown() override;

    // Drops the strategy, ends the process and starts the next one; stored preferences stay.
    void RestartAds();
    // Frames of 0.02 s of game time, the wall clock moving with them, until `seconds` have passed.
    void Wait(double seconds);
    // One frame: posted callbacks run.
    void Frame() { StepFrames(1); }

    // Answers the waiting load of `unit` and runs the frame that delivers it; fails the test when none waits.
    void FillLoad(const std::string& unit, double revenue, bool cached = true);
    void FailLoad(const std::string& unit, const std::string& message = "No Fill");
    // The unit of the only load waiting; empty (and a failure) when none or several wait.
    std::string WaitingUnit() const;
    // Frames until the manager is asked to show (a few at most); fails the test when it is not.
    void FramesUntilShown();
    // The latest ad shown by the manager answered with these steps, then a frame.
    void AnswerShow(const std::vector<ShowStep>& steps);

    // The named parameter of each sent event of that name, as text, in order.
    std::vector<std::string> ParamOf(const std::string& event, const std::string& param) const;
    // Every sent event's parameter as text; empty when the last such event lacks it.
    std::string LastParam(const std::string& event, const std::string& param) const;

    std::shared_ptr<platform::FakeLumaMaxAdsManager> ads;
    std::unique_ptr<Lumafen::InterstitialAds> strategy;

private:
    void InstallManager();
};

} // namespace sdktest
