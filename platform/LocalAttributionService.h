#pragma once

#include "platform/AttributionService.h"
#include "platform/JsonLinesLog.h"

#include <mutex>

namespace platform {

// The attribution SDK for the desktop game, as its debug mode would behave for an organic install: after the start
// it answers the request with status 200 and delivers, on the next frame, conversion data without a campaign, with
// "is_first_launch" true only in the first start of the install. The device id is made once and kept in the stored
// preferences. Events and ad revenue are appended to the analytics log (source "attribution").
class LocalAttributionService : public AttributionService {
public:
    static constexpr const char* kLaunchedKey = "local_attribution_launched";
    static constexpr const char* kDeviceIdKey = "local_attribution_id";

    // `log` nothing: the log shared by the local stand-ins.
    explicit LocalAttributionService(std::shared_ptr<JsonLinesLog> log = nullptr);

    void SetIsDebug(bool debug) override;
    void SetRequestResponseHandler(std::function<void(int statusCode)> handler) override;
    void SetInAppResponseHandler(std::function<void(int statusCode)> handler) override;
    void InitSDK(const std::string& devKey, const std::string& appId, ConversionListener listener) override;
    void EnableTCFDataCollection(bool) override {}
    void StartSDK() override;
    std::string GetAppsFlyerId() const override;
    void SendEvent(const std::string& eventName, const AttributionValues& values) override;
    void LogAdRevenue(const AdRevenueData& revenue, const AttributionValues& additionalParameters) override;

private:
    JsonLinesLog& Log() const;

    std::shared_ptr<JsonLinesLog> m_Log;
    mutable std::mutex m_Mutex;
    ConversionListener m_Listener;
    std::function<void(int)> m_RequestHandler;
    std::function<void(int)> m_InAppHandler;
    bool m_Started = false;
};

} // namespace platform
