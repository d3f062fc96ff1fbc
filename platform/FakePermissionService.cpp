/*
 * Holds a set of granted permissions and a queue of requests that wait for the test. Request only
 * counts and queues; Answer takes the oldest entry, updates the grants and then runs its callback.
 */
#include "platform/FakePermissionService.h"

namespace platform {

bool FakePermissionService::IsGranted(const std::string& permission) const
{
    std::lock_guard lock(m_Mutex);
    return m_Granted.contains(permission);
}

void FakePermissionService::Request(const std::string& permission, std::function<void(PermissionAnswer)> answer)
{
    {
        std::lock_guard lock(m_Mutex);
        ++m_Requests;
    }
    m_Pending.Push({permission, std::move(answer)});
}

void FakePermissionService::SetGranted(const std::string& permission, bool granted)
{
    std::lock_guard lock(m_Mutex);
    if (granted)
        m_Granted.insert(permission);
    else
        m_Granted.erase(permission);
}

bool FakePermissionService::Answer(PermissionAnswer answer, AnswerThread thread)
{
    auto pending = m_Pending.TakeOldest();
    if (!pending)
        return false;
    // Stored before the callback runs, so IsGranted inside it already says true. Other answers
    // don't revoke an earlier grant; that takes SetGranted with false.
    if (answer == PermissionAnswer::Granted)
        SetGranted(pending->permission, true);
    RunOn(thread, [&] {
        // A request without a callback still counts as answered.
        if (pending->answer)
            pending->answer(answer);
    });
    return true;
}

std::vector<std::string> FakePermissionService::PendingRequests() const
{
    return m_Pending.Map([](const Pending& p) { return p.permission; });
}

int FakePermissionService::Requests() const
{
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

// The request count carries on: two requests before and one after give 3.
void FakePermissionService::Restart() { m_Pending.Clear(); }

} // namespace platform
