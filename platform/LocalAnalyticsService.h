#pragma once

#include "platform/AnalyticsService.h"
#include "platform/JsonLinesLog.h"

#include <atomic>

namespace platform {

// The analytics vendor for the desktop game, in the manner of its debug view: the dependency check answers
// Available on the next frame, and every event, user property and user id is appended as one JSON line to the
// analytics log ("analytics.jsonl" in the data folder), while collection is on.
class LocalAnalyticsService : public AnalyticsService {
public:
    // `log` nothing: the log shared by the local stand-ins.
    explicit LocalAnalyticsService(std::shared_ptr<JsonLinesLog> log = nullptr, std::string appId = "local-analytics");

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::optional<std::string> userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    std::string AppId() const override { return m_AppId; }

private:
    JsonLinesLog& Log() const;

    std::shared_ptr<JsonLinesLog> m_Log;
    std::string m_AppId;
    std::atomic<bool> m_Collecting{true};
};

} // namespace platform
