#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// The window's stand-in for a dialog that a phone would draw natively (the first-launch privacy notice, the
// consent form): a title, a message, links opened in the desktop's browser, and two buttons. Built from the
// template "Prefabs/NativeDialog"; it destroys itself once a button is pressed. Main thread only.
class NativeDialog : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/NativeDialog";

    struct Link {
        std::string label;
        std::string url;
    };
    struct Content {
        std::string title;
        std::string message;
        std::vector<Link> links; // two at most are shown
        std::string positive;
        std::string negative;
    };

    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Message;
    engine::Ref<engine::Button> LinkButtons[2];
    engine::Ref<engine::Text> LinkLabels[2];
    engine::Ref<engine::Button> PositiveBtn;
    engine::Ref<engine::Text> PositiveLabel;
    engine::Ref<engine::Button> NegativeBtn;
    engine::Ref<engine::Text> NegativeLabel;

    // Fills the dialog; `answered` gets true for the positive button, false for the other, once.
    void Show(const Content& content, std::function<void(bool positive)> answered);
    // Presses a button as a tap would.
    void Press(bool positive);

private:
    std::function<void(bool)> m_Answered;
};

} // namespace game
