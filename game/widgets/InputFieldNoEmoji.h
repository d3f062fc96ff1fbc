#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/widgets/UnicodePattern.h"

#include <string>
#include <vector>

namespace engine {
class InputField;
class Text;
} // namespace engine

namespace game {

// Keeps emoji and other special characters out of a text input: after every change of the input field on its
// object it removes from `m_Text` the surrogate halves (the characters beyond the basic plane, most emoji), private
// use and unassigned characters, and the dingbats U+2702 to U+27B0.
class InputFieldNoEmoji : public engine::Component {
public:
    InputFieldNoEmoji();

    // The value-change listener; the changed value itself is not used, `m_Text` is read again.
    void OnInputChange(const std::string& str);
    // The text without the filtered characters.
    std::string Clean(const std::string& text) const;

    engine::Ref<engine::Text> m_Text;

protected:
    void Start() override;

private:
    engine::Ref<engine::InputField> m_Input;
    std::vector<UnicodePattern> patten;
};

} // namespace game
