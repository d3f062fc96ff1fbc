/*
 * Keeps the player's consent in the stored preferences and reports each step to the caller through
 * RunOn. Both form methods end in ShowForm, which passes the presenter an answer function that
 * stores the choice and then reports the dismissal. The status key decides whether the form is
 * still required; m_Mutex guards only the presenter.
 */
#include "platform/LocalConsentService.h"

#include "engine/prefs/PlayerPrefs.h"
#include "platform/AnswerThread.h"
#include "platform/LumaUtils.h"

#include <string>

namespace platform {

void LocalConsentService::RequestConsentInfoUpdate(ConsentDone done)
{
    RunOn(AnswerThread::Other, [&] {
        if (done)
            done(std::nullopt);
    });
}

bool LocalConsentService::CanRequestAds() const
{
    // Status 1 means the form was answered, not that consent was given, so a refusal also yields
    // true.
    return engine::PlayerPrefs::GetInt(kStatusKey, 0) == 1;
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(ConsentDone dismissed)
{
    if (CanRequestAds()) {
        RunOn(AnswerThread::Other, [&] {
            if (dismissed)
                dismissed(std::nullopt);
        });
        return;
    }
    ShowForm(std::move(dismissed));
}

// Shows the form even after an earlier answer, so the player can change the choice; the new answer
// overwrites the old one.
void LocalConsentService::ShowPrivacyOptionsForm(ConsentDone dismissed)
{
    ShowForm(std::move(dismissed));
}

void LocalConsentService::ShowForm(ConsentDone dismissed)
{
    FormPresenter presenter;
    {
        std::lock_guard lock(m_Mutex);
        // Copied so that the presenter runs without the lock and may answer at once or install
        // another presenter.
        presenter = m_Presenter;
    }
    auto answer = [dismissed = std::move(dismissed)](bool consent) {
        // Stored first, so CanRequestAds is already true when `dismissed` runs.
        StoreAnswer(consent);
        RunOn(AnswerThread::Other, [&] {
            if (dismissed)
                dismissed(std::nullopt);
        });
    };
    if (presenter)
        presenter(std::move(answer));
    else
        answer(true);
}

void LocalConsentService::StoreAnswer(bool consent)
{
    using engine::PlayerPrefs;
    // One character for each purpose: consent gives "11111111111", refusal "00000000000".
    PlayerPrefs::SetString(TcfKeys::PurposeConsents, std::string(kPurposeCount, consent ? '1' : '0'));
    PlayerPrefs::SetInt(TcfKeys::GdprApplies, 1);
    PlayerPrefs::SetInt(TcfKeys::PolicyVersion, 4);
    PlayerPrefs::SetInt(kStatusKey, 1);
}

void LocalConsentService::Reset()
{
    using engine::PlayerPrefs;
    PlayerPrefs::DeleteKey(kStatusKey);
    PlayerPrefs::DeleteKey(TcfKeys::PurposeConsents);
    PlayerPrefs::DeleteKey(TcfKeys::GdprApplies);
    PlayerPrefs::DeleteKey(TcfKeys::PolicyVersion);
}

void LocalConsentService::SetFormPresenter(FormPresenter presenter)
{
    std::lock_guard lock(m_Mutex);
    m_Presenter = std::move(presenter);
}

} // namespace platform
