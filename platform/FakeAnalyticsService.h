#pragma once

#include "platform/AnalyticsService.h"
#include "platform/AnswerThread.h"
#include "platform/PendingAnswers.h"

#include <mutex>
#include <utility>

namespace platform {

// The analytics vendor for tests: records every call, and answers a dependency check only when the test says so,
// with the status and on the thread the test picks.
class FakeAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::optional<std::string> userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    std::string AppId() const override;

    // Answers the oldest waiting dependency check; false when none waits.
    bool AnswerDependencyCheck(DependencyStatus status, AnswerThread thread = AnswerThread::Caller);
    int PendingDependencyChecks() const;
    int DependencyChecks() const;
    void SetAppId(std::string appId);
    // LogEvent of that name throws std::runtime_error after recording the call, as a vendor fault would.
    void ThrowOnEvent(std::string name);
    // Drops the waiting dependency checks, as a new process of the app would find the SDK; records stay.
    void Restart();

    std::vector<Event> Events() const;
    // The names of the recorded events, in order.
    std::vector<std::string> EventNames() const;
    std::vector<std::pair<std::string, std::string>> UserProperties() const;
    std::vector<std::optional<std::string>> UserIds() const;
    std::optional<bool> CollectionEnabled() const;
    void ClearRecords();

private:
    mutable std::mutex m_Mutex;
    PendingAnswers<std::function<void(DependencyStatus)>> m_Pending;
    int m_Checks = 0;
    std::string m_AppId = "1:000000000000:android:fake";
    std::vector<Event> m_Events;
    std::vector<std::pair<std::string, std::string>> m_Properties;
    std::vector<std::optional<std::string>> m_UserIds;
    std::optional<bool> m_Collection;
    std::string m_ThrowOn;
};

} // namespace platform
