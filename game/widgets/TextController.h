#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <functional>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// Put on the policy text of the privacy notice: a tap on a word about the terms ("terms", "&", "condition") opens
// the terms-of-service view, a tap on a word about privacy ("privacy", "policy") the privacy-policy view. The views
// belong to the SDK's privacy flow, which fills the two hooks; unset hooks open nothing.
class TextController : public engine::Component, public engine::IPointerClickHandler {
public:
    struct Hooks {
        static inline std::function<void()> ShowTermsOfServiceView;
        static inline std::function<void()> ShowPrivacyPolicyView;
        static void Reset()
        {
            ShowTermsOfServiceView = nullptr;
            ShowPrivacyPolicyView = nullptr;
        }
    };

    void OnPointerClick(engine::PointerEventData& eventData) override;

    // The camera the text is seen through: the canvas's, taken on the first frame (screen-space canvases have
    // none).
    engine::Ref<engine::Object> UICamera;
    engine::Ref<engine::Text> textComp;

protected:
    void Awake() override;
    void Start() override;
};

} // namespace game
