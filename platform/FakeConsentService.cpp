/*
 * Counts and queues each consent request without answering it, with one queue per kind. The Answer
 * methods all go through AnswerOldest, which takes the oldest callback from the queue it is given
 * and runs it on the chosen thread. Answering shrinks a queue but not its counter, so a test can
 * tell requests made from requests still waiting.
 */
#include "platform/FakeConsentService.h"

namespace platform {

void FakeConsentService::RequestConsentInfoUpdate(ConsentDone done)
{
    ++m_UpdateCount;
    m_Updates.Push(std::move(done));
}

void FakeConsentService::LoadAndShowConsentFormIfRequired(ConsentDone dismissed)
{
    ++m_FormCount;
    m_Forms.Push(std::move(dismissed));
}

void FakeConsentService::ShowPrivacyOptionsForm(ConsentDone dismissed)
{
    ++m_OptionsCount;
    m_OptionsForms.Push(std::move(dismissed));
}

void FakeConsentService::Reset() { ++m_ResetCount; }

bool FakeConsentService::AnswerOldest(PendingAnswers<ConsentDone>& pending, std::optional<ConsentError> error,
                                      AnswerThread thread)
{
    std::optional<ConsentDone> done = pending.TakeOldest();
    if (!done)
        return false;
    RunOn(thread, [&] {
        // An empty callback is skipped, as calling an empty std::function throws; the request
        // still counts as answered. The lambda refers to locals, so RunOn must not return before
        // it has run.
        if (*done)
            (*done)(error);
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

int FakeConsentService::PendingUpdates() const { return m_Updates.Count(); }
int FakeConsentService::PendingForms() const { return m_Forms.Count(); }
int FakeConsentService::Updates() const { return m_UpdateCount.load(); }
int FakeConsentService::FormRequests() const { return m_FormCount.load(); }
int FakeConsentService::PrivacyOptionsRequests() const { return m_OptionsCount.load(); }
int FakeConsentService::Resets() const { return m_ResetCount.load(); }

// The counters are left alone, so they go on adding up across restarts.
void FakeConsentService::Restart()
{
    m_Updates.Clear();
    m_Forms.Clear();
    m_OptionsForms.Clear();
}

} // namespace platform
