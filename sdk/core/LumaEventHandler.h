#pragma once

#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumafen {

// The subscription a handler got; hand it back to unsubscribe.
using SubscriptionId = uint64_t;

// One multicast event of the hub: handlers in subscription order. Its text form, used in the hub's reports, is the
// name of its callback type. Main thread only.
template <typename... Args> class LumaEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit constexpr LumaEvent(std::string_view typeName) : m_TypeName(typeName) {}

    // A null handler is not added (0 comes back).
    SubscriptionId Subscribe(Handler handler)
    {
        if (!handler)
            return 0;
        m_Handlers.emplace_back(++m_NextId, std::move(handler));
        return m_NextId;
    }
    void Unsubscribe(SubscriptionId id)
    {
        std::erase_if(m_Handlers, [id](const auto& entry) { return entry.first == id; });
    }

    size_t Count() const { return m_Handlers.size(); }
    std::string_view TypeName() const { return m_TypeName; }

    // Calls every handler once, in subscription order, over the list as it stood when the raise began.
    template <typename... Given> void InvokeAll(Given&&... args) const
    {
        const auto handlers = m_Handlers;
        for (const auto& entry : handlers)
            entry.second(args...);
    }

    void Clear() { m_Handlers.clear(); }

private:
    std::string_view m_TypeName;
    std::vector<std::pair<SubscriptionId, Handler>> m_Handlers;
    SubscriptionId m_NextId = 0;
};

using AttributionMap = std::map<std::string, std::string>;

// The SDK's event hub: static events through which the SDK tells the game what happened and asks it for data.
// Every raise first passes CanInvokeEvent, which refuses an event without subscribers or with more than its limit
// (and reports the second case). Handlers that throw reach the raiser. Main thread only.
class LumaEventHandler {
public:
    LumaEventHandler() = delete;

    static inline LumaEvent<const std::string&> OnTrackEvent{"Action<String>"};
    static inline LumaEvent<const std::string&, const std::string&, double> OnTrackRevenueEvent{
        "Action<String, String, Double>"};
    static inline LumaEvent<const std::string&, const std::string&, double, const std::string&, const std::string&>
        OnAdTrackEvent{"Action<String, String, Double, String, String>"};
    static inline LumaEvent<> OnShowRateReviewFlowEvent{"Action"};
    static inline LumaEvent<> OnShowAppUpgradeFlowEvent{"Action"};
    // The handler shows the first-launch privacy notice and calls the continuation once the player has answered.
    static inline LumaEvent<const std::function<void()>&> OnShowPrivacyPolicyFlowEvent{"Action<Action>"};
    // The handler adds the game's common analytics parameters into the map it is given, keeping no reference.
    static inline LumaEvent<ParamMap&> OnPublicParamsEvent{"Action<Dictionary<String, Object>>"};
    // The handler adds the game's remote-configuration defaults into the map it is given, keeping no reference.
    static inline LumaEvent<ParamMap&> OnDefaultRemoteConfigEvent{"Action<Dictionary<String, Object>>"};
    static inline LumaEvent<const AttributionMap&> OnAttributionEvent{"Action<Dictionary<String, String>>"};
    static inline LumaEvent<> OnMessageInitializedEvent{"Action"};
    static inline LumaEvent<> OnRemoteConfigInitializedEvent{"Action"};
    static inline LumaEvent<bool> OnRemoteConfigDataFetchedEvent{"Action<Boolean>"};
    static inline LumaEvent<const std::vector<std::string>&> OnRemoteConfigUpdatedEvent{"Action<List<String>>"};

    static void TrackEvent(const std::string& token);
    static void TrackRevenueEvent(const std::string& token, const std::string& currency, double value);
    static void AdTrackEvent(const std::string& unitId, const std::string& adType, double revenue,
                             const std::string& network, const std::string& placement);
    static void ShowRateReviewFlowEvent();
    static void ShowAppUpgradeFlowEvent();
    // When nobody may show the notice, the continuation runs at once, so the privacy flow goes on.
    static void ShowPrivacyPolicyFlowEvent(const std::function<void()>& callback);
    static void GetPublicParams(ParamMap& paramDict);
    static void DefaultRemoteConfigEvent(ParamMap& configDict);
    static void AttributionChangeEvent(const AttributionMap& attributionDict);
    static void MessageInitializedEvent();
    static void RemoteConfigInitializedEvent();
    static void RemoteConfigDataFetchedEvent(bool success);
    static void RemoteConfigUpdatedEvent(const std::vector<std::string>& updatedList);

    // False without subscribers; false, with an error line and an exception report, above the limit.
    template <typename... Args> static bool CanInvokeEvent(const LumaEvent<Args...>& event, size_t limit)
    {
        if (event.Count() == 0)
            return false;
        if (event.Count() <= limit)
            return true;
        ReportTooManySubscribers(event.TypeName());
        return false;
    }

    static constexpr size_t RequestLimit = 1;
    static constexpr size_t NoticeLimit = 15;

    // Drops every subscription (a simulated restart in tests).
    static void ResetProcessState();

private:
    static void ReportTooManySubscribers(std::string_view typeName);
    // The guard, then every handler; false when refused.
    template <typename... Args, typename... Given>
    static bool Raise(const LumaEvent<Args...>& event, size_t limit, Given&&... args)
    {
        if (!CanInvokeEvent(event, limit))
            return false;
        event.InvokeAll(std::forward<Given>(args)...);
        return true;
    }
};

} // namespace Lumafen
