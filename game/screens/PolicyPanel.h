#pragma once

#include "game/screens/SettingPanel.h"

namespace game {

// The home screen's settings ("Prefabs/PolicyPanel"): the shared settings plus the privacy-policy and terms
// views. Closing it leaves the home screen open and the level under it paused.
class PolicyPanel : public SettingsPanel {
public:
    engine::Ref<engine::Button> PolicyBtn, TermsBtn;

    void OnClickPolicy();
    void OnClickTermsOfUse();
    void OnClickCloseBtn() override;

protected:
    void WireOwnButtons() override;
};

} // namespace game
