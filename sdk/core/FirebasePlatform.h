#pragma once

#include "platform/AnalyticsService.h"
#include "sdk/core/AnalyticsPlatform.h"

#include <memory>
#include <string>
#include <vector>

namespace Lumafen {

// The main analytics back-end, over the analytics vendor's SDK and its crash reports. It decides when analytics is
// ready (after the vendor's dependency check), adds the common parameters to every event and types each value.
// Every operation but Init does nothing until the check answered Available and the back-end started.
// Main thread only.
class FirebasePlatform : public AnalyticsPlatform, public std::enable_shared_from_this<FirebasePlatform> {
public:
    static constexpr size_t kMaxParameters = 25;
    static constexpr size_t kMaxValueLength = 100;

    // Starts the dependency check; a second call does nothing.
    void Init(std::function<void()> onInitializeComplete) override;
    void SetUserId(const std::string& userId) override;
    void SendEvent(const std::string& eventName, const ParamValue& param) override;
    void SendEvent(const std::string& eventName, const ParamMap* parameters) override;
    void UserProperty(const std::string& name, const std::string& value) override;
    void EarnVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                             const std::string& cart) override;
    void SpendVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                              const std::string& cart) override;
    void SendException(const std::exception& exception) override;

    // Turns the vendor on, starts push messaging and reports ready.
    void InitializeFirebase();
    // The typed parameters of one event: the common ones first (none for the attribution events), then the event's.
    std::vector<platform::AnalyticsParameter> GetParams(const std::string& eventName, const ParamMap* paramDict);
    static void AddParameter(const ParamMap::Entry& kv, std::vector<platform::AnalyticsParameter>& list);

    bool IsInit() const { return isInit; }
    platform::DependencyStatus Status() const { return dependencyStatus; }

private:
    bool Ready() const;
    void OnDependencies(platform::DependencyStatus status);
    void SendCurrencyEvent(const std::string& eventName, const std::string& currency, int32_t value,
                           const std::string& type, const std::string& cart);

    std::function<void()> onInitializeComplete;
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
    bool isInit = false;
    bool m_CheckStarted = false;
    std::shared_ptr<platform::AnalyticsService> m_Service;
};

} // namespace Lumafen
