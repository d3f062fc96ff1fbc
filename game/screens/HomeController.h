#pragma once

#include "game/core/Base.h"
#include "game/screens/PlayPanel.h"

namespace game {

// A plain-component form of the home screen that nothing opens: the header with its title button, the three tabs
// with their red points and the tab-switch listener, without back or settings buttons. It starts on the levels tab.
class HomeController : public HomeScreen<Base> {
protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace game
