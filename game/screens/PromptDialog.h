#pragma once

#include "engine/core/Ref.h"
#include "game/core/UIBase.h"

#include <optional>
#include <string>

namespace engine {
class Button;
} // namespace engine

namespace game {

// The cross-promotion of the maker's other game "Prefabs/PromptDialog", offered by the success screen's Next
// button. Play opens the promoted game's install-attribution click link in the browser, once per visit: a pause
// or resume of the application lets it open again. Close asks for the success interstitial.
class PromptDialog : public UIBase {
public:
    static constexpr const char* ClickPath = "/v1/cpi/click";

    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::Button> m_PlayBtn;
    bool canClick = true;

    // The play button.
    void OnClickHomeBtn();
    void OnClickCloseBtn();
    // The click link from the SDK settings' host, campaign and network and the app's own identifier; nothing,
    // with a log line, when a setting is missing.
    static std::optional<std::string> ClickLink();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    bool m_Closed = false;
};

} // namespace game
