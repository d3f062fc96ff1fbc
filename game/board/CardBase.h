#pragma once

#include "engine/core/Component.h"

namespace game {

// The face side of a tile: its face value, whether it is a lucky tile and whether it is a face-down tile. The
// tile component (Card) derives from it. The pictures that show these belong to the display side.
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

    // Takes the face; the display side applies the theme.
    virtual void Init(int value);
    // Sets the lucky flag; the display side puts the matching background on.
    void SetIsFindCardProp(bool isFindCardProp);
};

} // namespace game
