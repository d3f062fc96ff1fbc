#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "sdk/core/LumaEventHandler.h"

#include <functional>
#include <memory>

namespace game {

// The loading screen of the first scene and the game's entry point. From its first frame it runs the SDK's
// privacy flow (showing the first-launch notice when the SDK asks), starts the SDK and the player modules, loads
// the title list and the "Game" scene in the background, runs the loading bar to full, and activates the scene
// once the four readiness flags hold. It ends with the first scene. Main thread only.
class LoadPanel : public engine::Component {
public:
    static constexpr float SliderSeconds = 1.5f;
    static constexpr float NoticeDelaySeconds = 0.5f;

    engine::Ref<engine::Slider> LoadingSlider;
    engine::Ref<engine::Image> Background;
    // The screen's own privacy panel; hidden at start and shown by nothing.
    engine::Ref<engine::Object> PrivacyObj;
    engine::Ref<engine::Button> ContinueBtn;
    std::function<void()> PrivacyCallback;

    bool sceneReady = false;
    bool titleReady = false;
    bool sliderReady = false;
    bool privacyReady = false;

    // The gate opened: the scene may activate.
    bool GateOpened() const { return m_GateOpened; }

    // The SDK's request for the first-launch notice: the native dialog 0.5 s later, either button continuing.
    static void ShowPrivacyNotice(const std::function<void()>& continuation);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPrivacyEnd();
    void SetUpFirstOpenOrRepair();
    engine::Routine LoadTitle();
    engine::Routine LoadGameScene();
    // Opens the gate once all four flags hold.
    void ReadyNow();

    Lumafen::SubscriptionId m_NoticeSubscription = 0;
    std::shared_ptr<engine::AsyncOperation> m_SceneLoad;
    bool m_GateOpened = false;
};

} // namespace game
