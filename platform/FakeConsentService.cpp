#include "platform/FakeConsentService.h"

namespace platform {

void FakeConsentService::RequestConsentInfoUpdate(ConsentDone done)
{
    std::lock_guard lock(m_Mutex);
    ++m_UpdateCount;
    m_Updates.push_back(std::move(done));
}

void FakeConsentService::LoadAndShowConsentFormIfRequired(ConsentDone dismissed)
{
    std::lock_guard lock(m_Mutex);
    ++m_FormCount;
    m_Forms.push_back(std::move(dismissed));
}

void FakeConsentService::ShowPrivacyOptionsForm(ConsentDone dismissed)
{
    std::lock_guard lock(m_Mutex);
    ++m_OptionsCount;
    m_OptionsForms.push_back(std::move(dismissed));
}

void FakeConsentService::Reset()
{
    std::lock_guard lock(m_Mutex);
    ++m_ResetCount;
}

bool FakeConsentService::AnswerOldest(std::deque<ConsentDone>& queue, std::optional<ConsentError> error,
                                      AnswerThread thread)
{
    ConsentDone done;
    {
        std::lock_guard lock(m_Mutex);
        if (queue.empty())
            return false;
        done = std::move(queue.front());
        queue.pop_front();
    }
    RunOn(thread, [&] {
        if (done)
            done(error);
    });
    return true;
}

bool FakeConsentService::AnswerUpdate(std::optional<ConsentError> error, AnswerThread thread)
{
    return AnswerOldest(m_Updates, std::move(error), thread);
}

bool FakeConsentService::AnswerForm(std::optional<ConsentError> error, AnswerThread thread)
{
    return AnswerOldest(m_Forms, std::move(error), thread);
}

bool FakeConsentService::AnswerPrivacyOptionsForm(std::optional<ConsentError> error, AnswerThread thread)
{
    return AnswerOldest(m_OptionsForms, std::move(error), thread);
}

int FakeConsentService::PendingUpdates() const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(m_Updates.size());
}

int FakeConsentService::PendingForms() const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(m_Forms.size());
}

int FakeConsentService::Updates() const
{
    std::lock_guard lock(m_Mutex);
    return m_UpdateCount;
}

int FakeConsentService::FormRequests() const
{
    std::lock_guard lock(m_Mutex);
    return m_FormCount;
}

int FakeConsentService::PrivacyOptionsRequests() const
{
    std::lock_guard lock(m_Mutex);
    return m_OptionsCount;
}

int FakeConsentService::Resets() const
{
    std::lock_guard lock(m_Mutex);
    return m_ResetCount;
}

void FakeConsentService::Restart()
{
    std::lock_guard lock(m_Mutex);
    m_Updates.clear();
    m_Forms.clear();
    m_OptionsForms.clear();
}

} // namespace platform
