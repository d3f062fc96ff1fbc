#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Object;
class Button;
class Text;
} // namespace engine

namespace platform {

// A persistent screen-space canvas named `name` on the reference screen (1080 x 1920), drawn at `sortingOrder`:
// the root of the window's pictures of test ads.
engine::Object* CreateTestAdCanvas(const std::string& name, int sortingOrder);

// The window's picture of a local stand-in's full-screen test ad: a card over the whole screen with a title, a
// line about the ad and a close button that appears once the countdown has run. It lives on its own persistent
// object and asks its source every frame what is on screen, so the stand-in stays the one owner of the ad's state;
// the close button hands the close back to it. Main thread only.
class TestAdCard : public engine::Component {
public:
    struct View {
        std::string title;
        std::string detail;
        // Real seconds until the close button appears; 0 or less shows it.
        double secondsLeft = 0.0;
    };
    // What is on screen now; nothing when no ad is.
    using Source = std::function<std::optional<View>()>;

    // Builds the card (hidden) on a persistent object named `name`.
    static TestAdCard* Install(const std::string& name, Source source, std::function<void()> close);

    bool IsShowing() const;
    bool IsCloseShown() const;
    std::string Title() const;
    std::string Detail() const;
    // Presses the close button as the player would; nothing while it is hidden.
    void PressClose();

protected:
    void Update() override;

private:
    void Refresh();

    Source m_Source;
    std::function<void()> m_Close;
    engine::Ref<engine::Object> m_Card;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Detail;
    engine::Ref<engine::Text> m_Countdown;
    engine::Ref<engine::Button> m_CloseButton;
};

} // namespace platform
