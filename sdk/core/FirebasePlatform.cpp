/*
 * Starts analytics and crash reporting once the vendor's dependencies are confirmed, and turns
 * events into typed parameter lists. Init starts the check; its answer is posted to the main
 * thread, where OnDependencies passes a good one to InitializeFirebase, which ends with the
 * completion callback. Until then Ready is false, and events, user ids, properties and exceptions
 * are dropped, not queued. Events go through GetParams, which puts the common parameters ahead of
 * the event's own, except for attribution events, and converts them with AddParameter.
 */
#include "sdk/core/FirebasePlatform.h"

#include "engine/app/Application.h"
#include "engine/core/MainThread.h"
#include "platform/CrashReports.h"
#include "sdk/core/AnalyticsHooks.h"
#include "sdk/core/FirebaseMessage.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/StatusConst.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cxxabi.h>
#include <typeinfo>

namespace Lumafen {

namespace {

// Events with these names carry only their own parameters; GetParams adds no common ones to them.
bool IsAttributionEvent(const std::string& eventName)
{
    return eventName == "analytic_referrer" || eventName == "af_attribution" || eventName == "trafficsource";
}

// Characters, not bytes: a value in another script is not cut short by its encoding.
size_t CharacterCount(const std::string& text)
{
    size_t count = 0;
    // In UTF-8 the bytes after a character's first have the top bits 10 and are not counted: "é"
    // is C3 A9, where C3 counts and A9 does not, giving 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

double ParseDouble(const std::string& text)
{
    double value = 0;
    // On failure from_chars leaves the value untouched, so unreadable text gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string TypeName(const std::exception& exception)
{
    // typeid on a reference to a polymorphic type gives the type actually thrown, so a
    // std::invalid_argument is not reported as a bare std::exception.
    const char* mangled = typeid(exception).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangled buffer is allocated with malloc and belongs to the caller. It is released only
    // after the name has been copied; on failure it is null, which free accepts, and the mangled
    // name is used.
    std::free(demangled);
    return name;
}

} // namespace

bool FirebasePlatform::Ready() const
{
    // Both parts are needed: the status turns to Available in OnDependencies slightly before
    // isInit is set.
    return dependencyStatus == platform::DependencyStatus::Available && isInit;
}

void FirebasePlatform::Init(std::function<void()> onInitializeComplete)
{
    // A check already under way counts as started: a second one would report ready twice.
    if (isInit || m_CheckStarted)
        return;
    m_CheckStarted = true;
    this->onInitializeComplete = std::move(onInitializeComplete);
    m_Service = platform::AnalyticsService::Current();
    std::weak_ptr<FirebasePlatform> weak = weak_from_this();
    // The vendor answers on a thread of its own.
    m_Service->CheckAndFixDependencies([weak](platform::DependencyStatus status) {
        // Moves the answer to the main thread before this object is touched, so the state Ready
        // reads is written there. The weak pointer is locked only then, as the object may have
        // gone in the meantime.
        engine::MainThread::Post([weak, status] {
            if (auto self = weak.lock())
                self->OnDependencies(status);
        });
    });
}

void FirebasePlatform::OnDependencies(platform::DependencyStatus status)
{
    // Stored before InitializeFirebase runs, because Ready must already hold when the completion
    // callback is called. After any other status isInit stays false and the check stays marked as
    // started, so a further Init does not repeat it.
    dependencyStatus = status;
    if (status == platform::DependencyStatus::Available)
        InitializeFirebase();
    else
        LumaLogger::Log("Could not resolve all Firebase dependencies: " +
                        std::string(platform::DependencyStatusName(status)));
}

void FirebasePlatform::InitializeFirebase()
{
    // Set first, so listeners of the messaging event and the completion callback can already send
    // events from here.
    isInit = true;
    if (!m_Service)
        m_Service = platform::AnalyticsService::Current();
    m_Service->SetAnalyticsCollectionEnabled(true);
    platform::CrashReports::Current()->SetReportUncaughtExceptionsAsFatal(true);
    LumaLogger::Log("Firebase options = " + m_Service->AppId());
    FirebaseMessage::Initialize();
    // Taken into a local and cleared before the call, so the callback runs at most once, even if
    // it leads back here.
    if (auto done = std::move(onInitializeComplete)) {
        onInitializeComplete = nullptr;
        done();
    }
}

void FirebasePlatform::SetUserId(const std::string& userId)
{
    if (Ready())
        m_Service->SetUserId(userId);
}

void FirebasePlatform::SendEvent(const std::string& eventName, const ParamValue& param)
{
    // A missing value gives an empty map, not a "param" entry, and the event still goes out with
    // its common parameters.
    ParamMap parameters;
    if (!IsMissing(param))
        parameters.Set("param", param);
    SendEvent(eventName, &parameters);
}

void FirebasePlatform::SendEvent(const std::string& eventName, const ParamMap* parameters)
{
    if (!Ready())
        return;
    // The list is built only when ready, so the counting hook in GetParams does not count events
    // dropped above.
    m_Service->LogEvent(eventName, GetParams(eventName, parameters));
}

void FirebasePlatform::UserProperty(const std::string& name, const std::string& value)
{
    if (!Ready())
        return;
    LumaLogger::Log("FirebasePlatform UserProperty :  " + name + " = " + value);
    m_Service->SetUserProperty(name, value);
}

void FirebasePlatform::SendCurrencyEvent(const std::string& eventName, const std::string& currency, int32_t value,
                                         const std::string& type, const std::string& cart)
{
    // The amount stays an integer here, so AddParameter sends it as a whole number and not as
    // text.
    ParamMap parameters{{"virtual_currency_name", currency}, {"value", value}, {"cart", cart}, {"type", type}};
    SendEvent(eventName, &parameters);
}

void FirebasePlatform::EarnVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                           const std::string& cart)
{
    if (Ready())
        SendCurrencyEvent("earn_virtual_currency", currency, value, type, cart);
}

void FirebasePlatform::SpendVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                            const std::string& cart)
{
    if (Ready())
        SendCurrencyEvent("spend_virtual_currency", currency, value, type, cart);
}

void FirebasePlatform::SendException(const std::exception& exception)
{
    if (Ready())
        platform::CrashReports::Current()->ReportNonFatal(TypeName(exception), exception.what());
}

std::vector<platform::AnalyticsParameter> FirebasePlatform::GetParams(const std::string& eventName,
                                                                      const ParamMap* paramDict)
{
    std::vector<platform::AnalyticsParameter> list;
    ParamMap common;
    // Stays empty for attribution events, so the verbose log below has nothing common to describe
    // for them.
    if (!IsAttributionEvent(eventName)) {
        LumaEventHandler::GetPublicParams(common);
        // The network state and SDK version are fallbacks: values already supplied by
        // GetPublicParams are kept.
        if (!common.Contains("network_state"))
            common.Set("network_state", static_cast<int32_t>(engine::Application::InternetReachability()));
        if (!common.Contains("sdk_version"))
            common.Set("sdk_version", std::string(StatusConst::SDKVersion));
        if (auto idfv = StatusManager::GetIDFV(); idfv && !idfv->empty())
            common.Set("user_idfv", *idfv);
        for (const auto& entry : common)
            AddParameter(entry, list);
    }
    if (paramDict)
        for (const auto& entry : *paramDict)
            AddParameter(entry, list);

    // Going over the limit is only logged; the list is still sent on in full.
    if (list.size() > kMaxParameters)
        LumaLogger::LogError("FirebasePlatform", fmt::format("Event params is {}, more than the limit 25", list.size()));

    if (LumaLogger::IsVerboseLoggingEnabled()) {
        std::string text;
        // Entries are written as " [a: 1], [b: 2],", so the last comma is cut off afterwards. The
        // event's own parameters come first here, the reverse of their order in the list.
        auto describe = [&](const ParamMap& map) {
            for (const auto& [name, value] : map)
                text += fmt::format(" [{}: {}],", name, ParamText(value));
        };
        if (paramDict)
            describe(*paramDict);
        describe(common);
        if (!text.empty())
            text.pop_back();
        LumaLogger::Log(text.empty() ? "FirebasePlatform: " + eventName
                                     : "FirebasePlatform: " + eventName + ". params: " + text);
    }

    // The hook is optional and runs for attribution events as well.
    if (AnalyticsHooks::CountEvent)
        AnalyticsHooks::CountEvent(eventName);
    return list;
}

void FirebasePlatform::AddParameter(const ParamMap::Entry& kv, std::vector<platform::AnalyticsParameter>& list)
{
    const auto& [name, value] = kv;
    // A missing value is sent as empty text, so its name still shows up in the event.
    if (IsMissing(value)) {
        list.push_back({name, std::string()});
        return;
    }
    std::string text = ParamText(value);
    // Too long a value is logged but not shortened. The check covers numbers too, measured by
    // their text form.
    if (size_t length = CharacterCount(text); length > kMaxValueLength)
        LumaLogger::LogError("FirebasePlatform", fmt::format("Event params is {}, more than the limit 100", length));
    // Both integer widths are sent as int64. Fractional types go through their text, so the double
    // follows the written digits: a float written as "0.1" becomes 0.1, where a direct cast would
    // give about 0.1000000015.
    if (std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value))
        list.push_back({name, std::holds_alternative<int32_t>(value) ? int64_t{std::get<int32_t>(value)}
                                                                     : std::get<int64_t>(value)});
    else if (std::holds_alternative<float>(value) || std::holds_alternative<double>(value) ||
             std::holds_alternative<engine::Decimal>(value))
        list.push_back({name, ParseDouble(text)});
    else
        list.push_back({name, std::move(text)});
}

} // namespace Lumafen
