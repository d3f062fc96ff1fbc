/*
 * Fills the dialog's widgets from the content and turns the first press into one answer. Show
 * stores the callback that Press later takes out, so a press before Show, or a second one after
 * it, does nothing. Widgets that are not set are skipped.
 */
#include "game/core/NativeDialog.h"

#include "engine/app/Application.h"
#include "engine/core/Object.h"

#include <utility>

namespace game {

void NativeDialog::Show(const Content& content, std::function<void(bool positive)> answered)
{
    m_Answered = std::move(answered);
    if (Title)
        Title->SetText(content.title);
    if (Message)
        Message->SetText(content.message);
    for (size_t i = 0; i < 2; ++i) {
        if (!LinkButtons[i])
            continue;
        // With one link, slot 0 is shown and slot 1 is hidden; a third link has no slot.
        const bool shown = i < content.links.size();
        LinkButtons[i]->GetObject()->SetActive(shown);
        if (!shown)
            continue;
        if (LinkLabels[i])
            LinkLabels[i]->SetText(content.links[i].label);
        // The address is copied into the listener, since `content` belongs to the caller and may
        // be gone by the click.
        LinkButtons[i]->OnClick().AddListener([url = content.links[i].url] { engine::Application::OpenURL(url); });
    }
    if (PositiveLabel)
        PositiveLabel->SetText(content.positive);
    if (NegativeLabel)
        NegativeLabel->SetText(content.negative);
    if (PositiveBtn)
        PositiveBtn->OnClick().AddListener([this] { Press(true); });
    if (NegativeBtn)
        NegativeBtn->OnClick().AddListener([this] { Press(false); });
}

void NativeDialog::Press(bool positive)
{
    // One answer per dialog: a second tap in the same frame finds it taken.
    auto answered = std::exchange(m_Answered, nullptr);
    if (!answered)
        return;
    // The callback is already a local, so calling it below touches no member of the destroyed
    // dialog.
    engine::Object::Destroy(GetObject());
    answered(positive);
}

} // namespace game
