/*
 * Runs the privacy notice and the consent flow, and reads the stored consent values. The notice
 * flow checks a stored flag and asks the game to show its notice while the flag is not set. The
 * consent flow requests an update, shows a form if one is required and tries again with growing
 * delays until ads may be requested. Answers from the platform are passed on through StatusManager
 * to the main thread, where the dialog's continuation and the retry counter are used. The consent
 * getters all forward to one cached platform helper.
 */
#include "sdk/core/PrivacyManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "platform/ConsentService.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace Lumafen {

namespace {

using platform::ConsentError;

std::shared_ptr<platform::LumaUtils> g_Utils;
// Made together with g_Utils and shared by successive dialogs; what differs per dialog is kept in
// g_OnContinueClickEvent.
std::shared_ptr<DialogCallbackProxy> g_DialogCallback;
// Belongs to the latest dialog only: showing another one replaces it.
std::function<void()> g_OnContinueClickEvent;
// Failed consent attempts in a row; it sets the length of the next delay and goes back to 0 after
// a success.
int g_RetryAttempt = 0;

// The consent form may close without an error while the consent SDK still forbids ads (the player closed it, or it
// could not decide); that attempt failed, and saying so lets the back-off try again instead of leaving the start
// chain waiting for a result that never comes.
constexpr const char* kFormClosedWithoutConsent = "Consent form closed, ads may still not be requested";

void Log(std::string_view message) { LumaLogger::Log(PrivacyManager::TAG, message); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// One consent attempt's memory: a success was reported.
struct Attempt {
    // Shared by the callbacks of one UpdateConsentInfo call. A retry makes a new one, so it starts
    // without a success.
    bool isSuccess = false;
};

} // namespace

std::string_view ResultCodeName(ResultCode code)
{
    switch (code) {
    case ResultCode::SUCCESS: return "SUCCESS";
    case ResultCode::FAIL: return "FAIL";
    case ResultCode::FORM_FAIL: return "FORM_FAIL";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "FAIL";
}

void DialogCallbackProxy::onEvent(const std::string& function)
{
    // The name is copied into the lambda, because the reference may be gone by the time the main
    // thread runs it.
    StatusManager::ContinueWithOnMainThread([function] { PrivacyManager::HandleDialogCallback(function); });
}

void DialogCallbackProxy::onEvent(const std::string&, const std::string&) {}

std::shared_ptr<platform::LumaUtils> PrivacyManager::Utils()
{
    if (!g_Utils) {
        g_Utils = platform::LumaUtils::Current();
        g_DialogCallback = std::make_shared<DialogCallbackProxy>();
    }
    return g_Utils;
}

void PrivacyManager::InitializePrivacyFlow(std::function<void()> callback)
{
    StatusManager::CaptureMainThreadContext();
    if (IsPrivacyObtained()) {
        // With the notice already accepted the callback runs inside this call, before
        // InitializePrivacyFlow returns.
        if (callback)
            callback();
        return;
    }
    // A game handler that calls the continuation twice (a double tap on its own button) continues the flow once.
    auto done = std::make_shared<std::atomic<bool>>(false);
    LumaEventHandler::ShowPrivacyPolicyFlowEvent([done, callback = std::move(callback)] {
        // The exchange returns the previous value, so the first call sees false and goes on and
        // each later one sees true and stops, even when two threads call at once.
        if (done->exchange(true))
            return;
        // Stored before the continuation runs, so code in it that asks IsPrivacyObtained already
        // gets true.
        engine::PlayerPrefs::SetInt(PrivacyPolicyShown, 1);
        if (callback)
            callback();
    });
}

void PrivacyManager::ShowPrivacyDialog(const std::string& appName, const std::string& termsUrl,
                                       const std::string& privacyUrl, std::function<void()> continueCallback)
{
    // Has to come first, because Utils() creates the g_DialogCallback passed below.
    auto utils = Utils();
    // Set before the dialog is shown, so that even a very early press finds its continuation.
    g_OnContinueClickEvent = std::move(continueCallback);
    LumaLogger::Log("ShowPrivacyDialog");
    utils->showPrivacyDialog(appName, termsUrl, privacyUrl, g_DialogCallback);
}

void PrivacyManager::HandleDialogCallback(const std::string& functionName)
{
    // Both buttons lead to the same continuation; other event names are ignored and leave it in
    // place.
    if (functionName != platform::LumaUtils::kPositiveButton && functionName != platform::LumaUtils::kNegativeButton)
        return;
    // The continuation is used up by the first press: a second tap that reaches us before the dialog has gone
    // finds nothing to run.
    std::function<void()> onContinue = std::move(g_OnContinueClickEvent);
    // A moved-from function has an unspecified state, so it is cleared by hand. Doing this before
    // the call lets the continuation open another dialog and keep that dialog's own continuation.
    g_OnContinueClickEvent = nullptr;
    if (onContinue)
        onContinue();
}

bool PrivacyManager::IsPrivacyObtained() { return engine::PlayerPrefs::GetInt(PrivacyPolicyShown, 0) == 1; }

void PrivacyManager::ResetConsent()
{
    engine::PlayerPrefs::DeleteKey(PrivacyPolicyShown);
    platform::ConsentService::Current()->Reset();
}

void PrivacyManager::InitializeUMPAndATTFlow(std::function<void()> callback)
{
    // The callback waits for a successful consent attempt; failures stay inside the retry loop and
    // do not reach it.
    InitializeGoogleUMPFlow([callback = std::move(callback)] {
        Log(fmt::format("GoogleUMP Purpose Consent: {}, IsAttDetermined: {}", TrueFalse(IsGoogleUMPConsent()),
                        TrueFalse(true)));
        if (callback)
            callback();
    });
}

void PrivacyManager::InitializeGoogleUMPFlow(std::function<void()> onUmpCompleteEvent)
{
    Log(fmt::format("InitializeGoogleUMPFlow {}", g_RetryAttempt));
    UpdateConsentInfo([onUmpCompleteEvent](const RequestResult& result) {
        Log(fmt::format("InitializeGoogleUMPFlow result: {}, message: {}", ResultCodeName(result.Code),
                        result.Message));
        if (result.Code == ResultCode::SUCCESS) {
            // Runs before the counter is cleared, so RetryAttempt() still tells the completion how
            // many attempts failed before this one.
            if (onUmpCompleteEvent)
                onUmpCompleteEvent();
            g_RetryAttempt = 0;
            return;
        }
        ++g_RetryAttempt;
        // The delay doubles with each failure up to a limit: failures 1, 2 and 3 give 2, 4 and 8,
        // and from the sixth on it stays at 64. The limit also keeps the shift within the range of
        // an int.
        const float delay = static_cast<float>(1 << std::min(6, g_RetryAttempt));
        StatusManager::Invoke([onUmpCompleteEvent] { InitializeGoogleUMPFlow(onUmpCompleteEvent); }, delay);
    });
}

// Checks for permission at three points: right after the request is sent, when the update is
// answered and when the form closes. The first success is reported and the shared flag silences
// the later points. A player whose earlier consent still holds gets "Previous success" at once,
// and the answer that follows may still bring up a required form without a second report.
void PrivacyManager::UpdateConsentInfo(std::function<void(const RequestResult&)> callback)
{
    auto attempt = std::make_shared<Attempt>();
    auto report = [attempt, callback = std::move(callback)](ResultCode code, std::string message) {
        // Set at once and not in the posted lambda, so the other checks of this attempt see the
        // success even before the callback has run.
        if (code == ResultCode::SUCCESS)
            attempt->isSuccess = true;
        StatusManager::ContinueWithOnMainThread([callback, result = RequestResult{code, std::move(message)}] {
            if (callback)
                callback(result);
        });
    };
    auto consent = platform::ConsentService::Current();

    auto formDismissed = [attempt, report](const std::optional<ConsentError>& formError) {
        if (attempt->isSuccess)
            return;
        // Permission is tested before the error, so a form that closed with an error still counts
        // as a success when ads are allowed.
        if (CanRequestAds())
            report(ResultCode::SUCCESS, "Consent form success");
        else if (formError)
            report(ResultCode::FORM_FAIL, formError->message);
        else
            report(ResultCode::FORM_FAIL, kFormClosedWithoutConsent);
    };
    auto updateAnswered = [attempt, report, consent, formDismissed](const std::optional<ConsentError>& error) {
        // Without permission, an error ends the attempt as FAIL and a clean answer leads to the
        // form. After an earlier success the form step is taken even when the update brought an
        // error.
        if (CanRequestAds() && !attempt->isSuccess) {
            report(ResultCode::SUCCESS, "First success, no form");
        } else if (!error || attempt->isSuccess) {
            consent->LoadAndShowConsentFormIfRequired([formDismissed](std::optional<ConsentError> formError) {
                // Passes the result to the main thread first, since formDismissed reads the
                // attempt's flag.
                StatusManager::ContinueWithOnMainThread([formDismissed, formError] { formDismissed(formError); });
            });
        } else {
            report(ResultCode::FAIL, error->message);
        }
    };

    consent->RequestConsentInfoUpdate([updateAnswered](std::optional<ConsentError> error) {
        StatusManager::ContinueWithOnMainThread([updateAnswered, error] { updateAnswered(error); });
    });
    // Asked without waiting for the update, so consent kept from before lets the start chain go on
    // at once.
    if (CanRequestAds() && !attempt->isSuccess)
        report(ResultCode::SUCCESS, "Previous success");
}

bool PrivacyManager::CanRequestAds()
{
    // In the editor the answer is yes and the consent service is not asked.
    return StatusManager::IsEditor() || platform::ConsentService::Current()->CanRequestAds();
}

int PrivacyManager::RetryAttempt() { return g_RetryAttempt; }

bool PrivacyManager::IsGoogleUMPConsent()
{
    const std::string consents = GetPurposeConsents();
    Log("GoogleUMP Purpose Consent: " + consents);
    // Nothing stored (before the form, after a reset) is no consent.
    return !consents.empty() && consents.find('0') == std::string::npos;
}

bool PrivacyManager::HasUserConsent()
{
    const bool consent = IsGoogleUMPConsent();
    Log(fmt::format("User Consent: {}", TrueFalse(consent)));
    return consent;
}

// This getter and those below ask the helper at each call and keep no copy here, so a change of
// consent shows at the next read.
std::string PrivacyManager::GetPurposeConsents() { return Utils()->getPurposeConsents(); }
std::string PrivacyManager::GetTCFConsentString() { return Utils()->getTCFConsentString(); }
int PrivacyManager::GetGDPRApplies() { return Utils()->getGDPRApplies(); }
std::string PrivacyManager::GetVendorConsents() { return Utils()->getVendorConsents(); }
int PrivacyManager::GetCmpSdkID() { return Utils()->getCmpSdkID(); }
int PrivacyManager::GetCmpSdkVersion() { return Utils()->getCmpSdkVersion(); }
int PrivacyManager::GetPolicyVersion() { return Utils()->getPolicyVersion(); }
int PrivacyManager::GetPurposeOneTreatment() { return Utils()->getPurposeOneTreatment(); }
int PrivacyManager::GetUseNonStandardTexts() { return Utils()->getUseNonStandardTexts(); }
std::string PrivacyManager::GetPublisherCC() { return Utils()->getPublisherCC(); }
std::string PrivacyManager::GetVendorLegitimateInterests() { return Utils()->getVendorLegitimateInterests(); }
std::string PrivacyManager::GetPurposeLegitimateInterests() { return Utils()->getPurposeLegitimateInterests(); }
std::string PrivacyManager::GetSpecialFeaturesOptIns() { return Utils()->getSpecialFeaturesOptIns(); }
std::string PrivacyManager::GetPublisherRestrictions(int id) { return Utils()->getPublisherRestrictions(id); }
std::string PrivacyManager::GetPublisherConsent() { return Utils()->getPublisherConsent(); }
std::string PrivacyManager::GetPublisherLegitimateInterests() { return Utils()->getPublisherLegitimateInterests(); }
std::string PrivacyManager::GetPublisherCustomPurposesConsents()
{
    return Utils()->getPublisherCustomPurposesConsents();
}
std::string PrivacyManager::GetPublisherCustomPurposesLegitimateInterests()
{
    return Utils()->getPublisherCustomPurposesLegitimateInterests();
}

std::string PrivacyManager::GetHumanReadableTCString()
{
    std::string text;
    // The generic value parameter lets one lambda take both the number and the text getters; a
    // value of 1 gives a line such as "IABTCF_gdprApplies: 1".
    auto line = [&text](std::string_view name, const auto& value) { text += fmt::format("{}: {}\n", name, value); };
    line("IABTCF_CmpSdkID", GetCmpSdkID());
    line("IABTCF_CmpSdkVersion", GetCmpSdkVersion());
    line("IABTCF_PolicyVersion", GetPolicyVersion());
    line("IABTCF_gdprApplies", GetGDPRApplies());
    line("IABTCF_PublisherCC", GetPublisherCC());
    line("IABTCF_PurposeOneTreatment", GetPurposeOneTreatment());
    line("IABTCF_UseNonStandardTexts", GetUseNonStandardTexts());
    line("IABTCF_TCString", GetTCFConsentString());
    line("IABTCF_VendorConsents", GetVendorConsents());
    line("IABTCF_VendorLegitimateInterests", GetVendorLegitimateInterests());
    line("IABTCF_PurposeConsents", GetPurposeConsents());
    line("IABTCF_PurposeLegitimateInterests", GetPurposeLegitimateInterests());
    line("IABTCF_SpecialFeaturesOptIns", GetSpecialFeaturesOptIns());
    // Lists the restrictions for id 0 only; other ids have to be asked for through the getter.
    line("IABTCF_PublisherRestrictions", GetPublisherRestrictions(0));
    line("IABTCF_PublisherConsent", GetPublisherConsent());
    line("IABTCF_PublisherLegitimateInterests", GetPublisherLegitimateInterests());
    line("IABTCF_PublisherCustomPurposesConsents", GetPublisherCustomPurposesConsents());
    line("IABTCF_PublisherCustomPurposesLegitimateInterests", GetPublisherCustomPurposesLegitimateInterests());
    return text;
}

void PrivacyManager::ShowPrivacyPolicyView()
{
    Utils()->openWebView(LumafenSettings::Instance().PrivacyPolicyUrl, true);
}

void PrivacyManager::ShowTermsOfServiceView()
{
    Utils()->openWebView(LumafenSettings::Instance().TermsOfServiceUrl, false);
}

void PrivacyManager::ShowPrivacyOptionsForm(std::function<void(bool required)> callback)
{
    LumaLogger::Log("Showing privacy options form.");
    auto consent = platform::ConsentService::Current();
    consent->ShowPrivacyOptionsForm([consent, callback = std::move(callback)](std::optional<ConsentError> error) {
        StatusManager::ContinueWithOnMainThread([consent, callback, error] {
            if (error)
                LumaLogger::LogError("Error showing privacy options form with error: " + error->message);
            // Runs after an error as well. The requirement is read at this point, once the form is
            // done, and not when it was opened.
            if (callback)
                callback(consent->PrivacyOptionsRequired());
        });
    });
}

void PrivacyManager::ShowAttPrompt(const std::function<void()>& callback)
{
    // No prompt is shown here; the callback runs inside the call, so a caller must be ready for it
    // before this returns.
    if (callback)
        callback();
}

void PrivacyManager::ResetProcessState()
{
    // With the helper dropped, the next Utils() call fetches it again and makes a new dialog
    // proxy.
    g_Utils.reset();
    g_DialogCallback.reset();
    g_OnContinueClickEvent = nullptr;
    g_RetryAttempt = 0;
}

void ATTStatusBinding::AppTransparencyTrackingRequestCompleted(AuthorizationTrackingStatus status)
{
    // Taken out and cleared before it runs, so a completion may set a new one without losing it,
    // and a repeated status finds nothing to call.
    auto completion = std::move(s_Completion);
    s_Completion = nullptr;
    if (completion)
        completion(status);
}

} // namespace Lumafen
