/*
 * Stands in for the attribution SDK: calls from the app are recorded or stored under m_Mutex, and
 * nothing is answered by itself. A test plays the SDK's part through the Deliver methods, which
 * call the handlers that InitSDK and the setters stored. Handlers run on the test's calling thread
 * with the mutex released.
 */
#include "platform/FakeAttributionService.h"

namespace platform {

void FakeAttributionService::SetIsDebug(bool debug)
{
    std::lock_guard lock(m_Mutex);
    m_Debug = debug;
}

void FakeAttributionService::SetRequestResponseHandler(std::function<void(int statusCode)> handler)
{
    std::lock_guard lock(m_Mutex);
    m_RequestHandler = std::move(handler);
}

void FakeAttributionService::SetInAppResponseHandler(std::function<void(int statusCode)> handler)
{
    std::lock_guard lock(m_Mutex);
    m_InAppHandler = std::move(handler);
}

void FakeAttributionService::InitSDK(const std::string& devKey, const std::string& appId, ConversionListener listener)
{
    std::lock_guard lock(m_Mutex);
    // Each call is recorded, but only the latest listener is kept and receives deliveries.
    m_Inits.push_back({devKey, appId});
    m_Listener = std::move(listener);
}

void FakeAttributionService::EnableTCFDataCollection(bool enabled)
{
    std::lock_guard lock(m_Mutex);
    m_Tcf = enabled;
}

void FakeAttributionService::StartSDK()
{
    // Starting only counts the call; conversion data arrive when the test delivers them.
    std::lock_guard lock(m_Mutex);
    ++m_Starts;
}

std::string FakeAttributionService::GetAppsFlyerId() const
{
    std::lock_guard lock(m_Mutex);
    return m_DeviceId;
}

void FakeAttributionService::SendEvent(const std::string& eventName, const AttributionValues& values)
{
    std::lock_guard lock(m_Mutex);
    m_Events.push_back({eventName, values});
}

void FakeAttributionService::LogAdRevenue(const AdRevenueData& revenue, const AttributionValues& additionalParameters)
{
    std::lock_guard lock(m_Mutex);
    m_Revenues.push_back({revenue, additionalParameters});
}

namespace {

// Copies the chosen operation out under the lock and calls it outside.
template <class Pick>
bool Deliver(std::mutex& mutex, const std::optional<ConversionListener>& listener, Pick pick, const std::string& text)
{
    // A copy is needed because the handler may itself call InitSDK or Restart, which would replace
    // the listener while it runs. Calling it under the lock would deadlock on any call back into
    // the fake.
    std::function<void(const std::string&)> operation;
    {
        std::lock_guard lock(mutex);
        // No listener means that InitSDK has not been called, or that Restart came after it. A
        // listener whose chosen function is empty still gives true below.
        if (!listener)
            return false;
        operation = pick(*listener);
    }
    if (operation)
        operation(text);
    return true;
}

} // namespace

bool FakeAttributionService::DeliverConversionData(const std::string& json)
{
    return Deliver(m_Mutex, m_Listener, [](const ConversionListener& l) { return l.onConversionDataSuccess; }, json);
}

bool FakeAttributionService::DeliverConversionFailure(const std::string& error)
{
    return Deliver(m_Mutex, m_Listener, [](const ConversionListener& l) { return l.onConversionDataFail; }, error);
}

bool FakeAttributionService::DeliverAppOpenAttribution(const std::string& json)
{
    return Deliver(m_Mutex, m_Listener, [](const ConversionListener& l) { return l.onAppOpenAttribution; }, json);
}

bool FakeAttributionService::DeliverRequestResponse(int statusCode)
{
    std::function<void(int)> handler;
    {
        std::lock_guard lock(m_Mutex);
        handler = m_RequestHandler;
    }
    // Unlike the listener deliveries, an empty handler gives false here, so the result tells
    // whether something was really called.
    if (!handler)
        return false;
    handler(statusCode);
    return true;
}

void FakeAttributionService::SetDeviceId(std::string id)
{
    std::lock_guard lock(m_Mutex);
    m_DeviceId = std::move(id);
}

// Drops the callbacks as a new process would, so deliveries give false until they are set again.
// The recorded calls, the start count, the flags and the device id stay.
void FakeAttributionService::Restart()
{
    std::lock_guard lock(m_Mutex);
    m_Listener.reset();
    m_RequestHandler = nullptr;
    m_InAppHandler = nullptr;
}

std::vector<FakeAttributionService::Init> FakeAttributionService::Inits() const
{
    std::lock_guard lock(m_Mutex);
    return m_Inits;
}

int FakeAttributionService::Starts() const
{
    std::lock_guard lock(m_Mutex);
    return m_Starts;
}

std::optional<bool> FakeAttributionService::Debug() const
{
    std::lock_guard lock(m_Mutex);
    return m_Debug;
}

std::optional<bool> FakeAttributionService::TcfCollection() const
{
    std::lock_guard lock(m_Mutex);
    return m_Tcf;
}

std::vector<FakeAttributionService::Event> FakeAttributionService::Events() const
{
    std::lock_guard lock(m_Mutex);
    return m_Events;
}

std::vector<FakeAttributionService::Revenue> FakeAttributionService::Revenues() const
{
    std::lock_guard lock(m_Mutex);
    return m_Revenues;
}

} // namespace platform
