#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace engine {

class Graphic;
class Text;

// An editable line (or block) of text. A tap focuses it (it becomes the selected object); typed text and editing
// keys then arrive through TextInput: characters are appended at the end, filtered by the content type and cut at
// the character limit (in characters, 0 for none); Backspace removes the last character; Submit ends a single-line
// edit (a multi-line field takes it as a line break); Cancel ends the edit. The text shows in the text component,
// the placeholder while the text is empty. Value listeners hear every change, end-edit listeners the end of an edit.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
    enum class LineType { SingleLine, MultiLineNewline };

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    int CharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return m_ContentType; }
    void SetContentType(ContentType type);
    LineType GetLineType() const { return m_LineType; }
    void SetLineType(LineType type) { m_LineType = type; }
    bool ReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool on) { m_ReadOnly = on; }
    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* placeholder);

    UIEvent<const std::string&>& OnValueChanged() { return m_OnValueChanged; }
    UIEvent<const std::string&>& OnEndEdit() { return m_OnEndEdit; }
    UIEvent<const std::string&>& OnSubmit() { return m_OnSubmit; }

    bool IsFocused() const { return m_Focused; }
    // Focuses the field, as a tap does.
    void ActivateInputField();
    // Ends the edit (end-edit listeners hear it).
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnTextInput(const std::string& utf8) override;
    void OnTextKey(TextKey key) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    bool Accepts(char32_t code, const std::string& before) const;
    void UpdateLabel();

    std::string m_Text;
    int m_CharacterLimit = 0;
    ContentType m_ContentType = ContentType::Standard;
    LineType m_LineType = LineType::SingleLine;
    bool m_ReadOnly = false;
    Ref<Text> m_TextComponent;
    Ref<Graphic> m_Placeholder;
    bool m_Focused = false;
    UIEvent<const std::string&> m_OnValueChanged;
    UIEvent<const std::string&> m_OnEndEdit;
    UIEvent<const std::string&> m_OnSubmit;
};

} // namespace engine
