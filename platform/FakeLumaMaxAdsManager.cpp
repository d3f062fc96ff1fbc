#include "platform/FakeLumaMaxAdsManager.h"

namespace platform {

void FakeLumaMaxAdsManager::Record(std::string method, std::vector<std::string> args)
{
    std::lock_guard lock(m_Mutex);
    m_Calls.push_back({std::move(method), std::move(args)});
}

void FakeLumaMaxAdsManager::initialize(bool verboseLogging, std::shared_ptr<LumaBackgroundCallback> callback)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Callback = std::move(callback);
    }
    Record("initialize", {verboseLogging ? "true" : "false"});
}

void FakeLumaMaxAdsManager::createBanner(const std::string& unitId, const std::string& biddingSlotId, int position,
                                         const std::string& margins)
{
    Record("createBanner", {unitId, biddingSlotId, std::to_string(position), margins});
}

void FakeLumaMaxAdsManager::setAmazonSlotId(const std::string& slotId) { Record("setAmazonSlotId", {slotId}); }
void FakeLumaMaxAdsManager::showBanner() { Record("showBanner", {}); }
void FakeLumaMaxAdsManager::hideBanner() { Record("hideBanner", {}); }
void FakeLumaMaxAdsManager::destroyBanner() { Record("destroyBanner", {}); }
void FakeLumaMaxAdsManager::setCustomData(const std::string& customDataJson)
{
    Record("setCustomData", {customDataJson});
}

void FakeLumaMaxAdsManager::loadInterstitialMaxAds(const std::string& unitId, const std::string& biddingSlotId)
{
    Record("loadInterstitialMaxAds", {unitId, biddingSlotId});
}

bool FakeLumaMaxAdsManager::isInterstitialReady()
{
    Record("isInterstitialReady", {});
    std::lock_guard lock(m_Mutex);
    return m_Ready;
}

void FakeLumaMaxAdsManager::showInterstitial(const std::string& unitId, int64_t cacheTime,
                                             const std::string& placement, const std::string& customDataJson)
{
    Record("showInterstitial", {unitId, std::to_string(cacheTime), placement, customDataJson});
}

void FakeLumaMaxAdsManager::destroyInterstitial(const std::string& unitId, int64_t cacheTime)
{
    Record("destroyInterstitial", {unitId, std::to_string(cacheTime)});
}

void FakeLumaMaxAdsManager::destroyLoadingInterstitial(const std::string& unitId)
{
    Record("destroyLoadingInterstitial", {unitId});
}

bool FakeLumaMaxAdsManager::Fire(const std::string& function, const std::string& args,
                                 std::optional<std::string> args1, AnswerThread thread)
{
    std::shared_ptr<LumaBackgroundCallback> callback;
    {
        std::lock_guard lock(m_Mutex);
        callback = m_Callback;
    }
    if (!callback)
        return false;
    RunOn(thread, [&] {
        if (args1)
            callback->onEvent(function, args, *args1);
        else
            callback->onEvent(function, args);
    });
    return true;
}

void FakeLumaMaxAdsManager::SetInterstitialReady(bool ready)
{
    std::lock_guard lock(m_Mutex);
    m_Ready = ready;
}

std::vector<FakeLumaMaxAdsManager::Call> FakeLumaMaxAdsManager::Calls() const
{
    std::lock_guard lock(m_Mutex);
    return m_Calls;
}

std::vector<FakeLumaMaxAdsManager::Call> FakeLumaMaxAdsManager::CallsOf(const std::string& method) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<Call> out;
    for (const auto& call : m_Calls)
        if (call.method == method)
            out.push_back(call);
    return out;
}

void FakeLumaMaxAdsManager::ClearCalls()
{
    std::lock_guard lock(m_Mutex);
    m_Calls.clear();
}

} // namespace platform
