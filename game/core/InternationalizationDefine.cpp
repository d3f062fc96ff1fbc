/*
 * Joins the texts that depend on the application, each in a function-local static that the first
 * call fills and later calls return by reference. The share texts call the store link functions
 * themselves, so the functions may be used in any order.
 */
#include "game/core/InternationalizationDefine.h"

#include "engine/app/Application.h"

namespace game {

const std::string& InternationalizationDefine::ShareSubject()
{
    // The name is taken once; a product name that changed later would not show up here.
    static const std::string text = engine::Application::ProductName();
    return text;
}

const std::string& InternationalizationDefine::ShareApp()
{
    static const std::string text = engine::Application::ProductName() + " is so amazing! Try it: " + PlayStore();
    return text;
}

const std::string& InternationalizationDefine::ShareAppIOS()
{
    static const std::string text = engine::Application::ProductName() + " is so amazing! Try it: " + AppStore();
    return text;
}

const std::string& InternationalizationDefine::PlayStore()
{
    static const std::string text = PlayStoreDetailsAddress + engine::Application::Identifier();
    return text;
}

const std::string& InternationalizationDefine::AppStore()
{
    // Both parts are plain character pointers, which cannot be added, so the first is made a
    // string.
    static const std::string text = std::string(AppStoreAddress) + AppStoreNumber;
    return text;
}

const std::string& InternationalizationDefine::PrivacyURL()
{
    static const std::string text = "https://lumafen.example/privacy-policy.html";
    return text;
}

const std::string& InternationalizationDefine::TermsOfServiceURL()
{
    static const std::string text = "https://lumafen.example/terms-of-service.html";
    return text;
}

} // namespace game
