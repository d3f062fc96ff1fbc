/*
 * Edits a line or block of UTF-8 text at its end and shows it through a text component. Typed text
 * passes from OnTextInput through Accepts to Set, which applies the limit, stores the text,
 * refreshes the label and then notifies. Focus starts by click or selection and ends in
 * DeactivateInputField, whether by deselection, submit, cancel or disabling. Lengths are counted
 * in code points, while cuts are made at byte offsets from CodePoints.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Code points of a UTF-8 text with their byte offsets; invalid bytes count as one character each.
std::vector<std::pair<char32_t, size_t>> CodePoints(const std::string& s)
{
    std::vector<std::pair<char32_t, size_t>> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length: 0xC3 shifted by 5 is 6, so two
        // bytes, and with 0xA9 it decodes to 0xE9.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        size_t k = 1;
        for (; k < length && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; ++k)
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        // A sequence cut short becomes U+FFFD, and just the bytes consumed are skipped, so
        // decoding resumes at the byte that broke it.
        out.emplace_back(k == length ? code : 0xFFFD, i);
        i += k;
    }
    return out;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

} // namespace

Text* InputField::TextComponent() const { return m_TextComponent.Get(); }

void InputField::SetTextComponent(Text* text)
{
    m_TextComponent = text;
    UpdateLabel();
}

Graphic* InputField::Placeholder() const { return m_Placeholder.Get(); }

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_Placeholder = placeholder;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit)
{
    m_CharacterLimit = limit < 0 ? 0 : limit;
    // Passing the current text through Set again cuts it to the new limit and notifies if that
    // shortened it. A limit of 0 means none.
    Set(m_Text, true);
}

void InputField::SetContentType(ContentType type)
{
    m_ContentType = type;
    UpdateLabel();
}

// Characters are appended at the end, so an empty text before them means first place: a minus is
// allowed there alone, and a decimal point once.
bool InputField::Accepts(char32_t c, const std::string& before) const
{
    if (c == '\r' || (c == '\n' && m_LineType == LineType::SingleLine))
        return false;
    switch (m_ContentType) {
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == '-' && before.empty());
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == '-' && before.empty()) || (c == '.' && before.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
        return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    case ContentType::Standard:
    case ContentType::Password:
        break;
    }
    // Refuses control characters except tab and newline; a single-line field has already turned
    // the newline away.
    return c >= 0x20 || c == '\n' || c == '\t';
}

void InputField::Set(std::string text, bool notify)
{
    if (m_CharacterLimit > 0) {
        const auto points = CodePoints(text);
        // Cuts where the first surplus character begins, so no character is split: a limit of 2 on
        // a, é, b keeps 3 bytes.
        if (static_cast<int>(points.size()) > m_CharacterLimit)
            text.resize(points[static_cast<size_t>(m_CharacterLimit)].second);
    }
    if (text == m_Text) {
        UpdateLabel();
        return;
    }
    m_Text = std::move(text);
    UpdateLabel();
    // Comes last, so handlers see the stored text and the label already updated.
    if (notify)
        m_OnValueChanged.Invoke(m_Text);
}

void InputField::UpdateLabel()
{
    if (Text* label = m_TextComponent.Get()) {
        if (m_ContentType == ContentType::Password)
            label->SetText(std::string(CodePoints(m_Text).size(), '*'));
        else
            label->SetText(m_Text);
        label->SetSupportRichText(false);
    }
    if (Graphic* placeholder = m_Placeholder.Get())
        placeholder->SetEnabled(m_Text.empty());
}

void InputField::ActivateInputField()
{
    if (!IsActiveAndEnabled() || !IsInteractable() || m_ReadOnly)
        return;
    // Set before the selection, so the field has focus even without an event system.
    m_Focused = true;
    if (EventSystem* events = EventSystem::Current())
        events->SetSelectedGameObject(GetObject());
}

void InputField::DeactivateInputField()
{
    if (!m_Focused)
        return;
    // Cleared before the event, so a handler or a later deselection that comes back here does not
    // report the end of the edit twice.
    m_Focused = false;
    m_OnEndEdit.Invoke(m_Text);
}

void InputField::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
        ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData)
{
    Selectable::OnSelect(eventData);
    // Covers selection that did not come from a click.
    if (IsInteractable() && !m_ReadOnly)
        m_Focused = true;
}

void InputField::OnDeselect(BaseEventData& eventData)
{
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnTextInput(const std::string& utf8)
{
    if (!m_Focused || m_ReadOnly || !IsInteractable())
        return;
    // Limit and filter are checked against the text as it grows, and a refused character is
    // skipped without ending the input: 1a2 typed into an empty integer field gives 12. Each
    // accepted character notifies separately.
    for (const auto& [code, offset] : CodePoints(utf8)) {
        if (m_CharacterLimit > 0 && static_cast<int>(CodePoints(m_Text).size()) >= m_CharacterLimit)
            break;
        if (!Accepts(code, m_Text))
            continue;
        const size_t end = offset + (code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4);
        Set(m_Text + utf8.substr(offset, end - offset), true);
    }
}

void InputField::OnTextKey(TextKey key)
{
    if (!m_Focused)
        return;
    switch (key) {
    case TextKey::Backspace:
        if (!m_ReadOnly && !m_Text.empty()) {
            const auto points = CodePoints(m_Text);
            // Removes the last character with all its bytes.
            Set(m_Text.substr(0, points.back().second), true);
        }
        break;
    case TextKey::Submit:
        // In this mode the key types a line break and the edit goes on. Otherwise submit is
        // reported first, and the fall-through then ends the edit.
        if (m_LineType == LineType::MultiLineNewline) {
            OnTextInput("\n");
            break;
        }
        m_OnSubmit.Invoke(m_Text);
        [[fallthrough]];
    case TextKey::Cancel:
        DeactivateInputField();
        // Selection is cleared just while it is still this object, so one moved elsewhere by a
        // handler is kept.
        if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() == GetObject())
            events->SetSelectedGameObject(nullptr);
        break;
    }
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable()
{
    // Ends a running edit, so its listeners hear of it before the base class disables the field.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine
