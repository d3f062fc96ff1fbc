#pragma once

#include "game/core/UIBase.h"

namespace game {

// A panel with no behaviour of its own ("Prefabs/CapturePanel"); nothing in the game opens it.
class CapturePanel : public UIBase {};

} // namespace game
