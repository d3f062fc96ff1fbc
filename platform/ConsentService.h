#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// An error the consent SDK reports.
struct ConsentError {
    int code = 0;
    std::string message;

    bool operator==(const ConsentError&) const = default;
};

// Called once, later, on a thread of the consent SDK's, with the error or none.
using ConsentDone = std::function<void(std::optional<ConsentError>)>;

// The consent-management SDK: it updates the consent information, shows the TCF consent form where consent is
// required, answers whether ads may be requested, and keeps its state (and the IAB TCF strings) on the device.
class ConsentService {
public:
    virtual ~ConsentService() = default;

    // Updates the consent information with default request parameters.
    virtual void RequestConsentInfoUpdate(ConsentDone done) = 0;
    // Whether ads may be requested now, from what the SDK has learnt so far. Any thread.
    virtual bool CanRequestAds() const = 0;
    // Loads and shows the consent form when the information says one is required; `dismissed` follows when the form
    // closes, or at once when none was needed.
    virtual void LoadAndShowConsentFormIfRequired(ConsentDone dismissed) = 0;
    // Shows the privacy-options form; `dismissed` follows when it closes.
    virtual void ShowPrivacyOptionsForm(ConsentDone dismissed) = 0;
    virtual bool PrivacyOptionsRequired() const = 0;
    // Forgets the stored consent information.
    virtual void Reset() = 0;

    // The installed implementation; a FakeConsentService until one is set.
    static std::shared_ptr<ConsentService> Current();
    static void SetCurrent(std::shared_ptr<ConsentService> service);
};

} // namespace platform
