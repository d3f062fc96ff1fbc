#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

// The face side of a tile: its face value, whether it is a lucky tile and whether it is a face-down tile, and the
// pictures that show them (face, background, back and their gray copies for a dead end). The tile component (Card)
// derives from it. The pictures come from the data store's current theme; a tile made without its template has
// none and keeps only the values.
class CardBase : public engine::Component {
public:
    // Face 1 to CardConstant::CardTypeSize.
    int Value = 0;
    // A lucky tile: matching it releases the lucky bonus.
    bool IsFindCardProp = false;
    // The back is showing now.
    bool isTurnOver = false;
    // A face-down tile: its face stays hidden until it is selected or hinted.
    bool CanTurnOver = false;

    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Image> m_ImageBackground;
    engine::Ref<engine::Image> BackBg;
    engine::Ref<engine::Image> GrayBg;
    engine::Ref<engine::Image> GrayIcon;
    engine::Ref<engine::Image> GrayBackBg;

    // Takes the face, hides the gray pictures and applies the theme.
    virtual void Init(int value);
    // Puts the current theme's pictures on: the face of Value (natural size), the plain or lucky background and the
    // back, each on its picture and its gray copy. A face the theme does not have leaves the face empty, with a log
    // line; the background and the back still go on. The argument is not consulted.
    void SetThemeChange(int themeId = 0);
    // Sets the lucky flag and puts the matching background on the background and its gray copy.
    void SetIsFindCardProp(bool isFindCardProp);
    // Shows the three gray pictures transparent and fades them in over `time` seconds.
    void SetGray(float time);
    // Hides the gray pictures again (a revive).
    void HideGray();

protected:
    // The face value changed; the tile tells its container.
    virtual void OnValueChanged() {}
};

} // namespace game
