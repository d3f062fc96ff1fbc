#pragma once

#include "platform/AnswerThread.h"
#include "platform/LumaMaxAdsManager.h"

#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// The native ads manager for tests: records every call with its arguments as texts, answers isInterstitialReady
// with what the test set, and sends the callbacks the test names, on the thread it picks.
class FakeLumaMaxAdsManager : public LumaMaxAdsManager {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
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
    void SetInterstitialReady(bool ready);
    std::vector<Call> Calls() const;
    // The calls of one method, in order.
    std::vector<Call> CallsOf(const std::string& method) const;
    void ClearCalls();

private:
    void Record(std::string method, std::vector<std::string> args);

    mutable std::mutex m_Mutex;
    std::shared_ptr<LumaBackgroundCallback> m_Callback;
    std::vector<Call> m_Calls;
    bool m_Ready = false;
};

} // namespace platform
