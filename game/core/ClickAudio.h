#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace game {

// Plays a sound through the audio front end (silent while sound effects are off) when a pointer click lands on
// its object. The template sets the sound, or turns it off.
class ClickAudio : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string ClickName = "click";
    bool playAudio = true;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};

} // namespace game
