#include "platform/FakePermissionService.h"

namespace platform {

bool FakePermissionService::IsGranted(const std::string& permission) const
{
    std::lock_guard lock(m_Mutex);
    return m_Granted.contains(permission);
}

void FakePermissionService::Request(const std::string& permission, std::function<void(PermissionAnswer)> answer)
{
    std::lock_guard lock(m_Mutex);
    ++m_Requests;
    m_Pending.push_back({permission, std::move(answer)});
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
    Pending pending;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Pending.empty())
            return false;
        pending = std::move(m_Pending.front());
        m_Pending.pop_front();
        if (answer == PermissionAnswer::Granted)
            m_Granted.insert(pending.permission);
    }
    RunOn(thread, [&] {
        if (pending.answer)
            pending.answer(answer);
    });
    return true;
}

std::vector<std::string> FakePermissionService::PendingRequests() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> out;
    for (const auto& p : m_Pending)
        out.push_back(p.permission);
    return out;
}

int FakePermissionService::Requests() const
{
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

void FakePermissionService::Restart()
{
    std::lock_guard lock(m_Mutex);
    m_Pending.clear();
}

} // namespace platform
