#pragma once

#include "platform/AnswerThread.h"
#include "platform/ConsentService.h"
#include "platform/PendingAnswers.h"

#include <atomic>

namespace platform {

// The consent SDK for tests: keeps each update, form and privacy-options request until the test answers it, with
// the error it picks and on the thread it picks. "Can request ads" is whatever the test set last, so a test can
// change it between attempts.
class FakeConsentService : public ConsentService {
public:
    void RequestConsentInfoUpdate(ConsentDone done) override;
    bool CanRequestAds() const override { return m_CanRequestAds.load(); }
    void LoadAndShowConsentFormIfRequired(ConsentDone dismissed) override;
    void ShowPrivacyOptionsForm(ConsentDone dismissed) override;
    bool PrivacyOptionsRequired() const override { return m_OptionsRequired.load(); }
    void Reset() override;

    void SetCanRequestAds(bool can) { m_CanRequestAds.store(can); }
    void SetPrivacyOptionsRequired(bool required) { m_OptionsRequired.store(required); }
    // Answers the oldest waiting request of its kind; false when none waits.
    bool AnswerUpdate(std::optional<ConsentError> error = std::nullopt, AnswerThread thread = AnswerThread::Other);
    bool AnswerForm(std::optional<ConsentError> error = std::nullopt, AnswerThread thread = AnswerThread::Other);
    bool AnswerPrivacyOptionsForm(std::optional<ConsentError> error = std::nullopt,
                                  AnswerThread thread = AnswerThread::Other);
    int PendingUpdates() const;
    int PendingForms() const;
    int Updates() const;
    int FormRequests() const;
    int PrivacyOptionsRequests() const;
    int Resets() const;
    // Drops the waiting requests, as a new process of the app would find the SDK; the consent answer stays.
    void Restart();

private:
    static bool AnswerOldest(PendingAnswers<ConsentDone>& pending, std::optional<ConsentError> error,
                             AnswerThread thread);

    std::atomic<bool> m_CanRequestAds = false;
    std::atomic<bool> m_OptionsRequired = false;
    PendingAnswers<ConsentDone> m_Updates;
    PendingAnswers<ConsentDone> m_Forms;
    PendingAnswers<ConsentDone> m_OptionsForms;
    std::atomic<int> m_UpdateCount = 0;
    std::atomic<int> m_FormCount = 0;
    std::atomic<int> m_OptionsCount = 0;
    std::atomic<int> m_ResetCount = 0;
};

} // namespace platform
