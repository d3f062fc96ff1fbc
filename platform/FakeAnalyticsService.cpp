/*
 * Stands in for the analytics vendor by recording calls under m_Mutex and returning copies of the
 * records, so a test can read them while other threads log. Dependency checks take a separate
 * path: they wait in m_Pending, outside that mutex, until AnswerDependencyCheck takes the oldest
 * and calls it.
 */
#include "platform/FakeAnalyticsService.h"

#include <stdexcept>

namespace platform {

void FakeAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer)
{
    {
        std::lock_guard lock(m_Mutex);
        ++m_Checks;
    }
    m_Pending.Push(std::move(answer));
}

void FakeAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled)
{
    std::lock_guard lock(m_Mutex);
    m_Collection = enabled;
}

void FakeAnalyticsService::SetUserId(std::optional<std::string> userId)
{
    std::lock_guard lock(m_Mutex);
    m_UserIds.push_back(std::move(userId));
}

void FakeAnalyticsService::SetUserProperty(const std::string& name, const std::string& value)
{
    std::lock_guard lock(m_Mutex);
    m_Properties.emplace_back(name, value);
}

void FakeAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    std::lock_guard lock(m_Mutex);
    m_Events.push_back({name, parameters});
    // The event is already recorded when this throws, and the lock is released as the exception
    // leaves. An empty m_ThrowOn turns the fault off.
    if (!m_ThrowOn.empty() && name == m_ThrowOn)
        throw std::runtime_error("analytics vendor refused " + name);
}

std::string FakeAnalyticsService::AppId() const
{
    std::lock_guard lock(m_Mutex);
    return m_AppId;
}

bool FakeAnalyticsService::AnswerDependencyCheck(DependencyStatus status, AnswerThread thread)
{
    auto answer = m_Pending.TakeOldest();
    if (!answer)
        return false;
    // The callback runs without m_Mutex held, so it may call back into this object. Capturing by
    // reference works because RunOn returns only after the action has finished. An empty callback
    // still counts as answered.
    RunOn(thread, [&] {
        if (*answer)
            (*answer)(status);
    });
    return true;
}

int FakeAnalyticsService::PendingDependencyChecks() const
{
    return m_Pending.Count();
}

int FakeAnalyticsService::DependencyChecks() const
{
    std::lock_guard lock(m_Mutex);
    return m_Checks;
}

void FakeAnalyticsService::ThrowOnEvent(std::string name)
{
    std::lock_guard lock(m_Mutex);
    m_ThrowOn = std::move(name);
}

void FakeAnalyticsService::Restart()
{
    m_Pending.Clear();
}

void FakeAnalyticsService::SetAppId(std::string appId)
{
    std::lock_guard lock(m_Mutex);
    m_AppId = std::move(appId);
}

std::vector<FakeAnalyticsService::Event> FakeAnalyticsService::Events() const
{
    std::lock_guard lock(m_Mutex);
    return m_Events;
}

std::vector<std::string> FakeAnalyticsService::EventNames() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> names;
    for (const auto& e : m_Events)
        names.push_back(e.name);
    return names;
}

std::vector<std::pair<std::string, std::string>> FakeAnalyticsService::UserProperties() const
{
    std::lock_guard lock(m_Mutex);
    return m_Properties;
}

std::vector<std::optional<std::string>> FakeAnalyticsService::UserIds() const
{
    std::lock_guard lock(m_Mutex);
    return m_UserIds;
}

std::optional<bool> FakeAnalyticsService::CollectionEnabled() const
{
    std::lock_guard lock(m_Mutex);
    return m_Collection;
}

// The check count, the app id and the event name set to throw are kept.
void FakeAnalyticsService::ClearRecords()
{
    std::lock_guard lock(m_Mutex);
    m_Events.clear();
    m_Properties.clear();
    m_UserIds.clear();
    m_Collection.reset();
}

} // namespace platform
