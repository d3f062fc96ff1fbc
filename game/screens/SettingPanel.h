#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/UIBase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

// The design the home settings and the pause panel share: four switches (music, sound effects, tile
// highlighting, board auto-fit), a card-style chooser and a row of background buttons, each with a preview. Every
// choice is stored at once in the player modules; a changed background or card style is applied to the game
// screen once, when the panel goes. Built by its template, which sets the fields.
class SettingsPanel : public UIBase {
public:
    engine::Ref<engine::Object> BGMOn, BGMOff, AudioOn, AudioOff, LightOn, LightOff, AutoFitOn, AutoFitOff;
    engine::Ref<engine::Button> MusicBtn, SoundBtn, LightBtn, AutoFitBtn, CloseBtn;
    engine::Ref<engine::Button> ThemeLeftBtn, ThemeRightBtn;
    engine::Ref<engine::Image> BgPreview, StylePreview;
    // A button's index is its background number; the marks are in the same order.
    std::vector<engine::Ref<engine::Button>> BgBtnList;
    std::vector<engine::Ref<engine::Object>> BgSelectedMaskList;
    std::vector<engine::SpritePtr> BgPreviewList;
    std::vector<engine::SpritePtr> StylePreviewList;
    int preBgTheme = 0;
    int preStyle = 0;

    void RefreshAduioEffectUI();
    void RefreshBGMUI();
    void RefreshLightUI();
    void RefreshAutoFitUI();
    // The background preview and the mark of the stored background.
    void RefreshBgTheme();
    void OnClickMusicSwitch();
    void OnClickSoundSwitch();
    void OnHightLightBtnClick();
    void OnClickAutoFitSwitch();
    void OnClickLeftTheme();
    void OnClickRightTheme();
    // Stores the background of a button of the row; no sound.
    void OnClickBgBtn(const engine::Button* button);
    virtual void OnClickCloseBtn() = 0;

protected:
    void Start() override;
    void OnDestroy() override;
    // Wires what only this panel has.
    virtual void WireOwnButtons() = 0;

private:
    void RefreshStyle();
};

// The pause panel of a running level ("Prefabs/SettingPanel", opened with [opened by going back, the clock's
// time]): the shared settings plus retry, continue and home, and the free prop offer.
class SettingPanel : public SettingsPanel {
public:
    engine::Ref<engine::Button> RetryBtn, ContinueBtn, HomeBtn;
    bool isFromBack = false;
    double backTime = 10000;

    void OnClickRetryBtn();
    void OnClickContinueBtn();
    void OnClickHomeBtn();
    void OnClickCloseBtn() override;

protected:
    void OnShow(const UIParams& Parm) override;
    void WireOwnButtons() override;
};

} // namespace game
