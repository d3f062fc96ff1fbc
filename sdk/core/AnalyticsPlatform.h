#pragma once

#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace Lumafen {

// The base of the analytics back-ends behind AnalyticsManager. A back-end must not change a parameter map it is
// given: the facade hands the same map to every back-end. Main thread only.
class AnalyticsPlatform {
public:
    virtual ~AnalyticsPlatform() = default;

    // Starts the back-end; `onInitializeComplete` runs on the main thread once it is ready.
    virtual void Init(std::function<void()> onInitializeComplete) { (void)onInitializeComplete; }
    virtual void Destory() {}
    virtual void SetUserId(const std::string& userId) = 0;
    // One value, which travels as the parameter "param"; a missing value sends no parameter.
    virtual void SendEvent(const std::string& eventName, const ParamValue& param) = 0;
    // `parameters` may be null: an event without parameters.
    virtual void SendEvent(const std::string& eventName, const ParamMap* parameters) = 0;
    virtual void UserProperty(const std::string& name, const std::string& value)
    {
        (void)name;
        (void)value;
    }
    virtual void EarnVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                     const std::string& cart)
    {
        (void)currency, (void)value, (void)type, (void)cart;
    }
    virtual void SpendVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                      const std::string& cart)
    {
        (void)currency, (void)value, (void)type, (void)cart;
    }
    virtual void SendException(const std::exception& exception) { (void)exception; }
};

} // namespace Lumafen
