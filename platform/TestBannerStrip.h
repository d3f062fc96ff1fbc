#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace platform {

// The window's picture of a local stand-in's test banner: a strip across the bottom (or top) of the screen, above
// the game's panels and below a full-screen test ad. It asks its source every frame, so the stand-in stays the
// owner of the banner's state. Main thread only.
class TestBannerStrip : public engine::Component {
public:
    struct View {
        std::string label;
        bool top = false;
    };
    // The banner to draw now; nothing when none is visible.
    using Source = std::function<std::optional<View>()>;

    // Builds the strip (hidden) on a persistent object named `name`.
    static TestBannerStrip* Install(const std::string& name, Source source);

    bool IsShowing() const;
    bool IsAtTop() const { return m_Top; }
    std::string Label() const;

protected:
    void Update() override { Refresh(); }

private:
    void Refresh();

    Source m_Source;
    engine::Ref<engine::Object> m_Strip;
    engine::Ref<engine::Text> m_Label;
    bool m_Top = false;
};

} // namespace platform
