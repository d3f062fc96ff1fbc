#pragma once

#include "engine/core/Component.h"

namespace game {

// An empty component class; the panels' UIBase derives from it.
class Base : public engine::Component {};

} // namespace game
