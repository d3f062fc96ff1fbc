/*
 * Adds the privacy-policy and terms buttons to the shared settings panel. WireOwnButtons hooks up
 * both, and each tap plays the click sound before asking the SDK for its view; closing goes
 * through the panel manager.
 */
#include "game/screens/PolicyPanel.h"

#include "engine/ui/Button.h"
#include "game/core/UIManager.h"
#include "game/screens/ScreenParts.h"
#include "sdk/core/PrivacyManager.h"

namespace game {

void PolicyPanel::WireOwnButtons()
{
    ScreenParts::Wire(PolicyBtn, this, &PolicyPanel::OnClickPolicy);
    ScreenParts::Wire(TermsBtn, this, &PolicyPanel::OnClickTermsOfUse);
}

void PolicyPanel::OnClickPolicy()
{
    ScreenParts::PlayClick();
    Lumafen::PrivacyManager::ShowPrivacyPolicyView();
}

void PolicyPanel::OnClickTermsOfUse()
{
    ScreenParts::PlayClick();
    Lumafen::PrivacyManager::ShowTermsOfServiceView();
}

void PolicyPanel::OnClickCloseBtn()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(this);
}

} // namespace game
