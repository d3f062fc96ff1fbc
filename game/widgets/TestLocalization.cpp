/*
 * Selects a language at the start and wires whichever buttons are set; their listeners capture
 * nothing, so they do not depend on this component's lifetime.
 */
#include "game/widgets/TestLocalization.h"

#include "engine/ui/Button.h"
#include "game/widgets/Localization.h"

namespace game {

void TestLocalization::Start()
{
    Localization::SetLanguage("Chinese");
    if (engine::Button* button = m_ChineseBtn.Get())
        button->OnClick().AddListener([] { Localization::SetLanguage("Chinese"); });
    if (engine::Button* button = m_EnglishBtn.Get())
        button->OnClick().AddListener([] { Localization::SetLanguage("English"); });
}

} // namespace game
