/*
 * Filters text by running it through a list of Unicode patterns, one after the other. Start
 * subscribes to the input field on the same object, and each change then cleans the target text in
 * place.
 */
#include "game/widgets/InputFieldNoEmoji.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/StringUtil.h"

namespace game {

InputFieldNoEmoji::InputFieldNoEmoji()
{
    for (const char* pattern : {R"(\p{Cs})", R"(\p{Co})", R"(\p{Cn})", R"([\x{2702}-\x{27B0}])"})
        patten.emplace_back(pattern);
}

void InputFieldNoEmoji::Start()
{
    m_Input = GetComponent<engine::InputField>();
    // The listener holds a Ref and not a bare pointer, so a change arriving after this component
    // is gone does nothing.
    if (engine::InputField* input = m_Input.Get())
        input->OnValueChanged().AddListener([self = engine::Ref<InputFieldNoEmoji>(this)](const std::string& value) {
            if (InputFieldNoEmoji* me = self.Get())
                me->OnInputChange(value);
        });
    else
        engine::Log::Warning("InputFieldNoEmoji on {}: no input field", GetObject()->Name());
}

std::string InputFieldNoEmoji::Clean(const std::string& text) const
{
    // The patterns run on UTF-16 units, where U+1F600 is the pair D83D DE00; both halves match the
    // surrogate pattern and go.
    std::u16string units = StringUtil::ToUtf16(text);
    for (const UnicodePattern& pattern : patten)
        units = pattern.RemoveAll(units);
    return StringUtil::FromUtf16(units);
}

void InputFieldNoEmoji::OnInputChange(const std::string& /*str*/)
{
    engine::Text* text = m_Text.Get();
    if (!text)
        return;
    engine::InputField* input = m_Input.Get();
    // Setting the value without notifying keeps this listener from being called again by its own
    // change.
    if (input && input->TextComponent() == text) {
        // The field's own label: clean the field's value, or the next keystroke would show the removed
        // characters again.
        input->SetTextWithoutNotify(Clean(input->GetText()));
        return;
    }
    text->SetText(Clean(text->GetText()));
}

} // namespace game
