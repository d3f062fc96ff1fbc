#pragma once

#include "platform/AttributionService.h"

#include <mutex>
#include <optional>

namespace platform {

// The attribution SDK for tests: records every call, and delivers conversion data and response codes only when the
// test says so, on the test's thread (the real SDK answers on the main thread too).
class FakeAttributionService : public AttributionService {
public:
    struct Init {
        std::string devKey;
        std::string appId;
    };
    struct Event {
        std::string name;
        AttributionValues values;
        bool operator==(const Event&) const = default;
    };
    struct Revenue {
        AdRevenueData data;
        AttributionValues additional;
    };

    void SetIsDebug(bool debug) override;
    void SetRequestResponseHandler(std::function<void(int statusCode)> handler) override;
    void SetInAppResponseHandler(std::function<void(int statusCode)> handler) override;
    void InitSDK(const std::string& devKey, const std::string& appId, ConversionListener listener) override;
    void EnableTCFDataCollection(bool enabled) override;
    void StartSDK() override;
    std::string GetAppsFlyerId() const override;
    void SendEvent(const std::string& eventName, const AttributionValues& values) override;
    void LogAdRevenue(const AdRevenueData& revenue, const AttributionValues& additionalParameters) override;

    // Hands the text to the listener's operation; false when the SDK was not initialised.
    bool DeliverConversionData(const std::string& json);
    bool DeliverConversionFailure(const std::string& error);
    bool DeliverAppOpenAttribution(const std::string& json);
    bool DeliverRequestResponse(int statusCode);
    void SetDeviceId(std::string id);
    // Forgets the listener and handlers, as a new process of the app would find the SDK; records stay.
    void Restart();

    std::vector<Init> Inits() const;
    int Starts() const;
    std::optional<bool> Debug() const;
    std::optional<bool> TcfCollection() const;
    std::vector<Event> Events() const;
    std::vector<Revenue> Revenues() const;

private:
    mutable std::mutex m_Mutex;
    std::optional<ConversionListener> m_Listener;
    std::function<void(int)> m_RequestHandler;
    std::function<void(int)> m_InAppHandler;
    std::vector<Init> m_Inits;
    int m_Starts = 0;
    std::optional<bool> m_Debug;
    std::optional<bool> m_Tcf;
    std::string m_DeviceId = "1700000000000-1234567890123456789";
    std::vector<Event> m_Events;
    std::vector<Revenue> m_Revenues;
};

} // namespace platform
