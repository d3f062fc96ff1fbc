#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Texts in their order, as the attribution SDK takes event values and extra parameters.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

// The mediation SDK that served an ad, in the attribution SDK's own terms.
enum class MediationNetwork { Custom, MaxMediation };

// One ad impression's revenue.
struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;

    bool operator==(const AdRevenueData&) const = default;
};

// The install's conversion data and deep-link answers; the SDK calls them on the main thread. The data are JSON
// objects as text, the errors plain text.
struct ConversionListener {
    std::function<void(const std::string& conversionData)> onConversionDataSuccess;
    std::function<void(const std::string& error)> onConversionDataFail;
    std::function<void(const std::string& attributionData)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

// The install-attribution SDK: started once with the publisher's developer key, it learns where the install came
// from (delivered as conversion data), and takes in-app events and ad revenue.
class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual void SetIsDebug(bool debug) = 0;
    // Handlers of the SDK's answers to its own requests, with their status codes; on the main thread.
    virtual void SetRequestResponseHandler(std::function<void(int statusCode)> handler) = 0;
    virtual void SetInAppResponseHandler(std::function<void(int statusCode)> handler) = 0;
    virtual void InitSDK(const std::string& devKey, const std::string& appId, ConversionListener listener) = 0;
    virtual void EnableTCFDataCollection(bool enabled) = 0;
    // Starts the SDK; the conversion data follow later.
    virtual void StartSDK() = 0;
    // The SDK's device id.
    virtual std::string GetAppsFlyerId() const = 0;
    virtual void SendEvent(const std::string& eventName, const AttributionValues& values) = 0;
    virtual void LogAdRevenue(const AdRevenueData& revenue, const AttributionValues& additionalParameters) = 0;

    // The installed implementation; a FakeAttributionService until one is set.
    static std::shared_ptr<AttributionService> Current();
    static void SetCurrent(std::shared_ptr<AttributionService> service);
};

std::string MediationNetworkName(MediationNetwork network);

} // namespace platform
