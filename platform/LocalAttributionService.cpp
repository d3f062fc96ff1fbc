/*
 * Plays the attribution SDK locally: calls are logged under the source "attribution" and answers
 * are posted to the main thread. InitSDK and the handler setters only store callbacks, so they
 * have to come before StartSDK, which copies what is stored at that moment. m_Mutex guards the
 * callbacks and the started flag and is released before the preferences, the log or the
 * main-thread queue are used.
 */
#include "platform/LocalAttributionService.h"

#include "engine/app/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/PlayerPrefs.h"

namespace platform {

namespace {

engine::Json ValuesJson(const AttributionValues& values)
{
    // Starts as an object so that an empty set of values is written as {} and not as null.
    engine::Json json = engine::Json::object();
    for (const auto& [name, value] : values)
        json[name] = value;
    return json;
}

} // namespace

LocalAttributionService::LocalAttributionService(std::shared_ptr<JsonLinesLog> log) : m_Log(std::move(log)) {}

JsonLinesLog& LocalAttributionService::Log() const { return m_Log ? *m_Log : JsonLinesLog::Shared(); }

void LocalAttributionService::SetIsDebug(bool) {}

void LocalAttributionService::SetRequestResponseHandler(std::function<void(int statusCode)> handler)
{
    std::lock_guard lock(m_Mutex);
    m_RequestHandler = std::move(handler);
}

void LocalAttributionService::SetInAppResponseHandler(std::function<void(int statusCode)> handler)
{
    std::lock_guard lock(m_Mutex);
    m_InAppHandler = std::move(handler);
}

void LocalAttributionService::InitSDK(const std::string&, const std::string&, ConversionListener listener)
{
    std::lock_guard lock(m_Mutex);
    m_Listener = std::move(listener);
}

void LocalAttributionService::StartSDK()
{
    ConversionListener listener;
    std::function<void(int)> requestHandler;
    {
        std::lock_guard lock(m_Mutex);
        // Only the first start of this object does anything; checking and setting the flag under
        // one lock keeps two threads from both starting.
        if (m_Started)
            return;
        m_Started = true;
        listener = m_Listener;
        requestHandler = m_RequestHandler;
    }
    // The key is read before it is set. On a new install the default 0 differs from 1, so this is
    // a first launch; the next run reads 1 and reports false.
    const bool firstLaunch = engine::PlayerPrefs::GetInt(kLaunchedKey, 0) != 1;
    engine::PlayerPrefs::SetInt(kLaunchedKey, 1);
    const engine::Json data{{"af_status", "Organic"}, {"af_message", "organic install"},
                            {"is_first_launch", firstLaunch}};
    // The callbacks are captured by copy, so replacing them later does not change this answer. The
    // request status goes out before the conversion data.
    engine::MainThread::Post([listener, requestHandler, text = engine::DumpJson(data)] {
        if (requestHandler)
            requestHandler(200);
        if (listener.onConversionDataSuccess)
            listener.onConversionDataSuccess(text);
    });
}

// Makes the id on the first call from the current time, such as "1700000000000-local", and stores
// it; later calls return the stored one. An empty stored id counts as none.
std::string LocalAttributionService::GetAppsFlyerId() const
{
    std::string id = engine::PlayerPrefs::GetString(kDeviceIdKey, "");
    if (id.empty()) {
        id = std::to_string(engine::Clock::UtcNow().ToUnixMilliseconds()) + "-local";
        engine::PlayerPrefs::SetString(kDeviceIdKey, id);
    }
    return id;
}

void LocalAttributionService::SendEvent(const std::string& eventName, const AttributionValues& values)
{
    Log().Append("attribution", engine::Json{{"event", eventName}, {"values", ValuesJson(values)}});
    std::function<void(int)> handler;
    {
        std::lock_guard lock(m_Mutex);
        // Copied under the lock, so the posted call uses the handler that was set when the event
        // was sent.
        handler = m_InAppHandler;
    }
    if (handler)
        engine::MainThread::Post([handler] { handler(200); });
}

void LocalAttributionService::LogAdRevenue(const AdRevenueData& revenue, const AttributionValues& additionalParameters)
{
    Log().Append("attribution", engine::Json{{"ad_revenue", revenue.eventRevenue},
                                             {"currency", revenue.currencyIso4217Code},
                                             {"monetization_network", revenue.monetizationNetwork},
                                             {"mediation_network", MediationNetworkName(revenue.mediationNetwork)},
                                             {"params", ValuesJson(additionalParameters)}});
}

} // namespace platform
