#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The analytics vendor's answer to its dependency check; only Available lets analytics work.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// One typed event parameter as the vendor takes it.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// The analytics vendor's SDK: events, user properties and the user id, behind an asynchronous dependency check.
// Installed once per process; the SDK's main analytics back-end is its only user.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Checks (and repairs) what the vendor needs; `answer` is called once, later, on a thread of the vendor's.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Nothing clears the user id.
    virtual void SetUserId(std::optional<std::string> userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Parameters keep their order; the vendor applies its own limits.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // The app id of the vendor's options.
    virtual std::string AppId() const = 0;

    // The installed implementation; a FakeAnalyticsService until one is set.
    static std::shared_ptr<AnalyticsService> Current();
    static void SetCurrent(std::shared_ptr<AnalyticsService> service);
};

} // namespace platform
