#pragma once

#include "platform/ConsentService.h"

#include <mutex>

namespace platform {

// The consent SDK for the desktop game, behaving as its test mode does inside the consent region: consent is
// required until the player has answered the form once; the answer is kept in the stored preferences together with
// the IAB TCF strings (all purposes "1" on consent, "0" on refusal), and either answer lets ads be requested.
// Updates answer on a thread of their own. The form is drawn by whoever installs a presenter (the window's dialog);
// without one it is answered at once with consent, so a run without a window never waits on it.
class LocalConsentService : public ConsentService {
public:
    // Shows the form; the presenter calls `answer` once with the player's choice, from any thread.
    using FormPresenter = std::function<void(std::function<void(bool consent)> answer)>;

    static constexpr const char* kStatusKey = "local_consent_status";
    static constexpr int kPurposeCount = 11;

    void RequestConsentInfoUpdate(ConsentDone done) override;
    bool CanRequestAds() const override;
    void LoadAndShowConsentFormIfRequired(ConsentDone dismissed) override;
    void ShowPrivacyOptionsForm(ConsentDone dismissed) override;
    bool PrivacyOptionsRequired() const override { return true; }
    void Reset() override;

    void SetFormPresenter(FormPresenter presenter);

private:
    void ShowForm(ConsentDone dismissed);
    static void StoreAnswer(bool consent);

    mutable std::mutex m_Mutex;
    FormPresenter m_Presenter;
};

} // namespace platform
