#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The maker's native helper: the first-launch privacy dialog, an in-app web view, the IAB TCF version 2 strings
// that the consent SDK stores on the device, and two facts about the device and the install. Method names are the
// helper's own.
class LumaUtils {
public:
    // The dialog's answers: "OnPositiveButtonClicked" or "OnNegativeButtonClicked", on the helper's own thread.
    class DialogCallback {
    public:
        virtual ~DialogCallback() = default;
        virtual void onEvent(const std::string& function) = 0;
        virtual void onEvent(const std::string& function, const std::string& args) = 0;
    };

    // What a privacy dialog was asked to show.
    struct DialogRequest {
        std::string appName;
        std::string termsUrl;
        std::string privacyUrl;
    };

    static constexpr const char* kPositiveButton = "OnPositiveButtonClicked";
    static constexpr const char* kNegativeButton = "OnNegativeButtonClicked";

    virtual ~LumaUtils() = default;

    // Shows the dialog; each button press answers through `callback`, which the helper keeps until then.
    virtual void showPrivacyDialog(const std::string& appName, const std::string& termsUrl,
                                   const std::string& privacyUrl, std::shared_ptr<DialogCallback> callback) = 0;
    // `isPrivacy`: true for the privacy page, false for the terms page.
    virtual void openWebView(const std::string& url, bool isPrivacy) = 0;

    // Each answers the value stored under the IAB TCF key of the same meaning ("IABTCF_PurposeConsents" for
    // getPurposeConsents); empty text or 0 when nothing is stored. Any thread.
    virtual std::string getPurposeConsents() const = 0;
    virtual std::string getTCFConsentString() const = 0;
    virtual std::string getVendorConsents() const = 0;
    virtual std::string getPublisherCC() const = 0;
    virtual std::string getVendorLegitimateInterests() const = 0;
    virtual std::string getPurposeLegitimateInterests() const = 0;
    virtual std::string getSpecialFeaturesOptIns() const = 0;
    virtual std::string getPublisherConsent() const = 0;
    virtual std::string getPublisherLegitimateInterests() const = 0;
    virtual std::string getPublisherCustomPurposesConsents() const = 0;
    virtual std::string getPublisherCustomPurposesLegitimateInterests() const = 0;
    virtual int getGDPRApplies() const = 0;
    virtual int getCmpSdkID() const = 0;
    virtual int getCmpSdkVersion() const = 0;
    virtual int getPolicyVersion() const = 0;
    virtual int getPurposeOneTreatment() const = 0;
    virtual int getUseNonStandardTexts() const = 0;
    // "IABTCF_PublisherRestrictions" followed by the purpose id.
    virtual std::string getPublisherRestrictions(int purposeId) const = 0;

    // The country code of the device's locale.
    virtual std::string getCountry() const = 0;
    // The installed app's version code.
    virtual int getVersionCode() const = 0;

    // The installed implementation; a FakeLumaUtils until one is set.
    static std::shared_ptr<LumaUtils> Current();
    static void SetCurrent(std::shared_ptr<LumaUtils> utils);
};

// The IAB TCF version 2 keys under which the consent SDK stores its strings on the device.
namespace TcfKeys {
inline constexpr const char* PurposeConsents = "IABTCF_PurposeConsents";
inline constexpr const char* TCString = "IABTCF_TCString";
inline constexpr const char* VendorConsents = "IABTCF_VendorConsents";
inline constexpr const char* PublisherCC = "IABTCF_PublisherCC";
inline constexpr const char* VendorLegitimateInterests = "IABTCF_VendorLegitimateInterests";
inline constexpr const char* PurposeLegitimateInterests = "IABTCF_PurposeLegitimateInterests";
inline constexpr const char* SpecialFeaturesOptIns = "IABTCF_SpecialFeaturesOptIns";
inline constexpr const char* PublisherConsent = "IABTCF_PublisherConsent";
inline constexpr const char* PublisherLegitimateInterests = "IABTCF_PublisherLegitimateInterests";
inline constexpr const char* PublisherCustomPurposesConsents = "IABTCF_PublisherCustomPurposesConsents";
inline constexpr const char* PublisherCustomPurposesLegitimateInterests =
    "IABTCF_PublisherCustomPurposesLegitimateInterests";
inline constexpr const char* GdprApplies = "IABTCF_gdprApplies";
inline constexpr const char* CmpSdkID = "IABTCF_CmpSdkID";
inline constexpr const char* CmpSdkVersion = "IABTCF_CmpSdkVersion";
inline constexpr const char* PolicyVersion = "IABTCF_PolicyVersion";
inline constexpr const char* PurposeOneTreatment = "IABTCF_PurposeOneTreatment";
inline constexpr const char* UseNonStandardTexts = "IABTCF_UseNonStandardTexts";
inline constexpr const char* PublisherRestrictions = "IABTCF_PublisherRestrictions";
} // namespace TcfKeys

// A LumaUtils whose TCF getters read a key-value store: the device's stored preferences for the desktop game, a map
// for the tests' fake.
class TcfStoreUtils : public LumaUtils {
public:
    std::string getPurposeConsents() const override { return Text(TcfKeys::PurposeConsents); }
    std::string getTCFConsentString() const override { return Text(TcfKeys::TCString); }
    std::string getVendorConsents() const override { return Text(TcfKeys::VendorConsents); }
    std::string getPublisherCC() const override { return Text(TcfKeys::PublisherCC); }
    std::string getVendorLegitimateInterests() const override { return Text(TcfKeys::VendorLegitimateInterests); }
    std::string getPurposeLegitimateInterests() const override { return Text(TcfKeys::PurposeLegitimateInterests); }
    std::string getSpecialFeaturesOptIns() const override { return Text(TcfKeys::SpecialFeaturesOptIns); }
    std::string getPublisherConsent() const override { return Text(TcfKeys::PublisherConsent); }
    std::string getPublisherLegitimateInterests() const override
    {
        return Text(TcfKeys::PublisherLegitimateInterests);
    }
    std::string getPublisherCustomPurposesConsents() const override
    {
        return Text(TcfKeys::PublisherCustomPurposesConsents);
    }
    std::string getPublisherCustomPurposesLegitimateInterests() const override
    {
        return Text(TcfKeys::PublisherCustomPurposesLegitimateInterests);
    }
    int getGDPRApplies() const override { return Int(TcfKeys::GdprApplies); }
    int getCmpSdkID() const override { return Int(TcfKeys::CmpSdkID); }
    int getCmpSdkVersion() const override { return Int(TcfKeys::CmpSdkVersion); }
    int getPolicyVersion() const override { return Int(TcfKeys::PolicyVersion); }
    int getPurposeOneTreatment() const override { return Int(TcfKeys::PurposeOneTreatment); }
    int getUseNonStandardTexts() const override { return Int(TcfKeys::UseNonStandardTexts); }
    std::string getPublisherRestrictions(int purposeId) const override;

protected:
    virtual std::string Text(std::string_view key) const = 0;
    virtual int Int(std::string_view key) const = 0;
};

} // namespace platform
