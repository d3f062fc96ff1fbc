#pragma once

#include "platform/LumaUtils.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Lumafen {

enum class ResultCode { SUCCESS = 0, FAIL = 1, FORM_FAIL = 2 };
std::string_view ResultCodeName(ResultCode code);

// The outcome of one consent attempt.
struct RequestResult {
    ResultCode Code = ResultCode::SUCCESS;
    std::string Message;
};

// The native dialog's answers. onEvent arrives on the helper's thread and only posts the answer to the main thread.
class DialogCallbackProxy : public platform::LumaUtils::DialogCallback {
public:
    void onEvent(const std::string& function) override;
    void onEvent(const std::string& function, const std::string& args) override;
};

// The SDK's two privacy steps. First, before anything else starts, the first-launch privacy notice, which the game
// shows when the hub asks it to and which is answered once per install. Then, inside the SDK's start chain, the
// consent flow: update the consent information, show the consent form where required, retry failures with
// back-off until one attempt succeeds. Also answers whether the user consented, from the TCF strings the consent
// SDK stores, and opens the policy pages. Static; its state lives for the process. Main thread only, except the
// dialog proxy and the consent SDK's answers, which post themselves to the main thread.
class PrivacyManager {
public:
    PrivacyManager() = delete;

    static constexpr std::string_view TAG = "Privacy";
    static constexpr std::string_view PrivacyPolicyShown = "luma_privacy_policy_shown";

    // The notice flow: `callback` runs at once when the notice was answered before, else once it is answered.
    static void InitializePrivacyFlow(std::function<void()> callback);
    // Shows the native dialog; either button runs `continueCallback`, once.
    static void ShowPrivacyDialog(const std::string& appName, const std::string& termsUrl,
                                  const std::string& privacyUrl, std::function<void()> continueCallback);
    // The dialog's button answer, on the main thread.
    static void HandleDialogCallback(const std::string& functionName);
    static bool IsPrivacyObtained();
    // Forgets the notice's answer and the consent SDK's stored consent.
    static void ResetConsent();

    // The consent flow of the start chain; `callback` runs once an attempt has succeeded.
    static void InitializeUMPAndATTFlow(std::function<void()> callback);
    static bool CanRequestAds();
    static bool HasUserConsent();
    static bool IsGoogleUMPConsent();
    // Failed consent attempts since the last success.
    static int RetryAttempt();

    static std::string GetPurposeConsents();
    static std::string GetTCFConsentString();
    static int GetGDPRApplies();
    static std::string GetVendorConsents();
    static int GetCmpSdkID();
    static int GetCmpSdkVersion();
    static int GetPolicyVersion();
    static int GetPurposeOneTreatment();
    static int GetUseNonStandardTexts();
    static std::string GetPublisherCC();
    static std::string GetVendorLegitimateInterests();
    static std::string GetPurposeLegitimateInterests();
    static std::string GetSpecialFeaturesOptIns();
    static std::string GetPublisherRestrictions(int id);
    static std::string GetPublisherConsent();
    static std::string GetPublisherLegitimateInterests();
    static std::string GetPublisherCustomPurposesConsents();
    static std::string GetPublisherCustomPurposesLegitimateInterests();
    // Every stored TCF value, one "IABTCF_...: value" line each.
    static std::string GetHumanReadableTCString();

    // The policy pages of the SDK's settings in the in-app web view.
    static void ShowPrivacyPolicyView();
    static void ShowTermsOfServiceView();
    // `callback` gets whether the consent SDK says the privacy options are required, also after an error.
    static void ShowPrivacyOptionsForm(std::function<void(bool required)> callback);

    // Tracking transparency does not exist on this platform.
    static bool IsATTObtained() { return true; }
    static bool IsAttDetermined() { return true; }
    static void ShowAttPrompt(const std::function<void()>& callback);

    // Forgets everything this process held (a simulated restart in tests).
    static void ResetProcessState();

private:
    static void InitializeGoogleUMPFlow(std::function<void()> onUmpCompleteEvent);
    static void UpdateConsentInfo(std::function<void(const RequestResult&)> callback);
    static std::shared_ptr<platform::LumaUtils> Utils();
};

// App-tracking transparency: stubs on this platform.
class ATTStatusBinding {
public:
    enum class AuthorizationTrackingStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

    ATTStatusBinding() = delete;

    static void RequestAuthorizationTracking() {}
    static void RequestAuthorizationTracking(std::function<void(AuthorizationTrackingStatus)>) {}
    static AuthorizationTrackingStatus GetAuthorizationTrackingStatus()
    {
        return AuthorizationTrackingStatus::NOT_DETERMINED;
    }
    // Hands the status to the stored completion handler, if any, and clears it.
    static void AppTransparencyTrackingRequestCompleted(AuthorizationTrackingStatus status);

private:
    static inline std::function<void(AuthorizationTrackingStatus)> s_Completion;
};

} // namespace Lumafen
