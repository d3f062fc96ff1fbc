/*
 * A tap is resolved to the word under it, which is lower-cased and searched for two groups of
 * keywords; the first group that matches runs its hook. The text and the camera for that lookup
 * are fetched beforehand, in Awake and Start.
 */
#include "game/widgets/TextController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/core/InternationalizationDefine.h"
#include "game/widgets/UITextUtilities.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

void TextController::Awake() { textComp = GetComponent<engine::Text>(); }

void TextController::Start()
{
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>())
        UICamera = canvas->RootCanvas()->WorldCamera();
}

void TextController::OnPointerClick(engine::PointerEventData& eventData)
{
    const std::string word = UITextUtilities::FindIntersectingWord(textComp.Get(), eventData.position, UICamera.Get());
    engine::Log::Info("Clicked Word: " + word);
    if (word.empty())
        return;
    std::string lower = word;
    // Takes unsigned char because std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto has = [&lower](const char* part) { return lower.find(part) != std::string::npos; };
    // Parts of words match too, so "Conditions" counts. This group is tested first and wins for a
    // word that matches both.
    if (has("terms") || has("&") || has("condition")) {
        engine::Log::Info("Opening link: " + InternationalizationDefine::TermsOfServiceURL());
        if (Hooks::ShowTermsOfServiceView)
            Hooks::ShowTermsOfServiceView();
    } else if (has("privacy") || has("policy")) {
        engine::Log::Info("Opening link: " + InternationalizationDefine::PrivacyURL());
        if (Hooks::ShowPrivacyPolicyView)
            Hooks::ShowPrivacyPolicyView();
    }
}

} // namespace game
