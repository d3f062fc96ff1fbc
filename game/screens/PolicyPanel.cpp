#include "game/screens/PolicyPanel.h"

#include "engine/ui/Button.h"
#include "game/core/AudioModule.h"
#include "game/core/UIManager.h"
#include "sdk/core/PrivacyManager.h"

namespace game {

void PolicyPanel::WireOwnButtons()
{
    Wire(PolicyBtn, this, &PolicyPanel::OnClickPolicy);
    Wire(TermsBtn, this, &PolicyPanel::OnClickTermsOfUse);
}

void PolicyPanel::OnClickPolicy()
{
    AudioModule::Instance().PlayAudioEffect("click");
    Lumafen::PrivacyManager::ShowPrivacyPolicyView();
}

void PolicyPanel::OnClickTermsOfUse()
{
    AudioModule::Instance().PlayAudioEffect("click");
    Lumafen::PrivacyManager::ShowTermsOfServiceView();
}

void PolicyPanel::OnClickCloseBtn()
{
    AudioModule::Instance().PlayAudioEffect("click");
    UIManager::Instance()->CloseUI(this);
}

} // namespace game
