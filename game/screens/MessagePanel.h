#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/UIPath.h"

#include <string>

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

namespace game {

// A toast: a short notice that rises and fades on its own canvas above the panels, then removes itself. Made by
// GameManager::ShowMessage; every toast is independent of the others. Main thread only.
class MessagePanel : public engine::Component {
public:
    static constexpr const char* TemplatePath = UIPath::MessagePanel;
    static constexpr float RiseTo = 300.0f;
    static constexpr float RiseSeconds = 1.3f;
    static constexpr float FadeTo = 0.4f;
    static constexpr float LifeSeconds = 1.4f;

    engine::Ref<engine::Text> MessageText;
    // The part that moves and fades.
    engine::Ref<engine::CanvasGroup> Group;

    // Shows `text`, rises to local y 300 and fades to 0.4 in 1.3 s, and goes 1.4 s after the call.
    void Show(const std::string& text);

protected:
    void OnDestroy() override;
};

} // namespace game
