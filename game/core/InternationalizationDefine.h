#pragma once

#include <string>

namespace game {

// The fixed texts the player can see and the store and policy links. The texts that depend on the application
// (its product name and package identifier) are built once, on first use.
struct InternationalizationDefine {
    static constexpr const char* StrPlayGame = "Play";
    static constexpr const char* VideoLoadFail = "Sorry, a video isn't available at this time.";
    // The toast when no rewarded video can be played.
    static constexpr const char* NoVideo = "No Video Available";
    static constexpr const char* ShareFail = "No File Or Application Found";
    static constexpr const char* InProduction = "In production";
    static constexpr const char* NextChallenge = "Next challenge at level ";

    // The application's product name.
    static const std::string& ShareSubject();
    // The product name, " is so amazing! Try it: " and the store page link.
    static const std::string& ShareApp();
    // The same with the other store's link.
    static const std::string& ShareAppIOS();
    // The store's app-details address followed by the package identifier.
    static const std::string& PlayStore();
    // The other store's page, by the app's store number.
    static const std::string& AppStore();
    // The maker's policy pages. Operator settings: placeholders of the right form.
    static const std::string& PrivacyURL();
    static const std::string& TermsOfServiceURL();

    static constexpr const char* PlayStoreDetailsAddress = "https://play.google.com/store/apps/details?id=";
    static constexpr const char* AppStoreAddress = "https://apps.apple.com/app/id";
    // Operator setting: the app's number in the other store (placeholder).
    static constexpr const char* AppStoreNumber = "1000000000";
};

} // namespace game
