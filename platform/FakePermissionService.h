#pragma once

#include "platform/AnswerThread.h"
#include "platform/PendingAnswers.h"
#include "platform/PermissionService.h"

#include <mutex>
#include <set>
#include <vector>

namespace platform {

// Permissions for tests: the test says which are granted, and answers each request when and on the thread it
// picks. A Granted answer also grants the permission. The grants outlive Restart(), as the device keeps them.
class FakePermissionService : public PermissionService {
public:
    bool IsGranted(const std::string& permission) const override;
    void Request(const std::string& permission, std::function<void(PermissionAnswer)> answer) override;

    void SetGranted(const std::string& permission, bool granted);
    // Answers the oldest waiting request; false when none waits.
    bool Answer(PermissionAnswer answer, AnswerThread thread = AnswerThread::Caller);
    // The permissions of the waiting requests, oldest first.
    std::vector<std::string> PendingRequests() const;
    int Requests() const;
    // Forgets the waiting requests.
    void Restart();

private:
    struct Pending {
        std::string permission;
        std::function<void(PermissionAnswer)> answer;
    };

    mutable std::mutex m_Mutex;
    std::set<std::string> m_Granted;
    PendingAnswers<Pending> m_Pending;
    int m_Requests = 0;
};

} // namespace platform
