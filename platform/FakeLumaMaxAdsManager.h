#pragma once

#include "platform/AnswerThread.h"
#include "platform/LumaMaxAdsManager.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The native ads manager for tests: records every call with its arguments as texts and never answers inside a
// call. The test answers each interstitial load with a fill or a failure (or leaves it hanging), or sets an
// auto-responder per unit that answers later loads once a delay has passed on the engine clock; it answers each
// show with the steps it picks (or none, so that the caller's watchdog runs). Answers go to the callback given to
// initialize, on the test's thread or on a worker. isInterstitialReady answers what the test set, else whether a
// filled ad is cached.
class FakeLumaMaxAdsManager : public LumaMaxAdsManager {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    // A fill; its cache time is the engine clock's Unix milliseconds when it is sent.
    struct Fill {
        double revenue = 0.001;
        std::string networkName = "FakeNetwork";
        bool isCached = true;
        std::string waterfall = "fake_waterfall";
        std::string placement;
    };
    struct Failure {
        int32_t code = 204;
        std::string message = "No Fill";
        std::string waterfall = "fake_waterfall";
    };
    // The load is left without an answer.
    struct Hang {};
    using LoadOutcome = std::variant<Fill, Failure, Hang>;

    enum class ShowStep { Displayed, RevenuePaid, Clicked, Hidden, DisplayFailed };
    struct Shown {
        std::string unitId;
        int64_t cacheTime = 0;
        std::string placement;
        std::string customDataJson;
    };

    void initialize(bool verboseLogging, std::shared_ptr<LumaBackgroundCallback> callback) override;
    void createBanner(const std::string& unitId, const std::string& biddingSlotId, int position,
                      const std::string& margins) override;
    void setAmazonSlotId(const std::string& slotId) override;
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    void setCustomData(const std::string& customDataJson) override;
    void loadInterstitialMaxAds(const std::string& unitId, const std::string& biddingSlotId) override;
    bool isInterstitialReady() override;
    void showInterstitial(const std::string& unitId, int64_t cacheTime, const std::string& placement,
                          const std::string& customDataJson) override;
    void destroyInterstitial(const std::string& unitId, int64_t cacheTime) override;
    void destroyLoadingInterstitial(const std::string& unitId) override;

    // Sends `function` with one or two texts to the callback given to initialize; false before initialize.
    bool Fire(const std::string& function, const std::string& args, std::optional<std::string> args1 = std::nullopt,
              AnswerThread thread = AnswerThread::Other);
    // Fixes the ready answer; without it the answer is whether an ad is cached.
    void SetInterstitialReady(bool ready);
    std::vector<Call> Calls() const;
    // The calls of one method, in order.
    std::vector<Call> CallsOf(const std::string& method) const;
    void ClearCalls();

    // The units of the loads waiting for an answer, oldest first.
    std::vector<std::string> PendingLoads() const;
    // Answers the oldest waiting load of `unitId` (of any unit when empty); false when none waits. A Hang
    // outcome leaves it waiting and answers false.
    bool AnswerLoad(const std::string& unitId, const LoadOutcome& outcome, AnswerThread thread = AnswerThread::Other);
    // Later loads of `unitId` (of any unit without a rule of its own when empty) get `outcome` once `delay` has
    // passed on the engine clock, at a RunDueAnswers call.
    void SetAutoAnswer(const std::string& unitId, LoadOutcome outcome,
                       std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void ClearAutoAnswers();
    // Sends the automatic answers that are due, in order; returns how many went out.
    int RunDueAnswers(AnswerThread thread = AnswerThread::Other);
    // The ads filled and still cached, oldest first, as their unit and cache time.
    std::vector<std::pair<std::string, int64_t>> CachedAds() const;

    // The latest showInterstitial call, if any.
    std::optional<Shown> LastShow() const;
    // Answers the latest show with `steps`, in order; false without a show or a callback.
    bool AnswerShow(const std::vector<ShowStep>& steps, AnswerThread thread = AnswerThread::Other);

private:
    struct Pending {
        std::string unitId;
    };
    struct AutoRule {
        LoadOutcome outcome;
        std::chrono::milliseconds delay;
    };
    struct Due {
        std::string unitId;
        LoadOutcome outcome;
        int64_t dueMillis = 0;
    };
    struct CachedFill {
        std::string unitId;
        int64_t cacheTime = 0;
        Fill fill;
    };

    void Record(std::string method, std::vector<std::string> args);
    // Sends the answer of one load of `unitId`; the load must already be out of the waiting list.
    bool SendLoadAnswer(const std::string& unitId, const LoadOutcome& outcome, AnswerThread thread);
    std::string ShownAdJson(const Shown& shown) const;

    mutable std::mutex m_Mutex;
    std::shared_ptr<LumaBackgroundCallback> m_Callback;
    std::vector<Call> m_Calls;
    std::optional<bool> m_Ready;
    std::vector<Pending> m_Pending;
    std::map<std::string, AutoRule> m_AutoRules;
    std::vector<Due> m_Due;
    std::vector<CachedFill> m_Cache;
    std::vector<CachedFill> m_ShownFills;
    std::optional<Shown> m_LastShow;
};

} // namespace platform
