/*
 * Starts the shared home logic, then sets tab, button widths and red points; destruction stops it
 * before the base cleans up.
 */
#include "game/screens/HomeController.h"

namespace game {

void HomeController::Start()
{
    StartHome();
    SetUIActive(m_ShowIndex, true, std::nullopt);
    InitSwitchBtns(GetTabWidths(false));
    UpdateTabRedPoint({});
}

void HomeController::OnDestroy()
{
    StopHome();
    HomeScreen<Base>::OnDestroy();
}

} // namespace game
