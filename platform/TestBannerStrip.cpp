/*
 * Builds and drives the strip that shows a test banner. Install makes a background with a label
 * filling it on its own canvas; Refresh then asks the source on each Update whether to show the
 * strip, at which edge and with what text.
 */
#include "platform/TestBannerStrip.h"

#include "platform/TestAdCard.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {
// Above the game's panels, below the full-screen test ads.
constexpr int kSortingOrder = 4900;
constexpr float kHeight = 150.0f;
} // namespace

TestBannerStrip* TestBannerStrip::Install(const std::string& name, Source source)
{
    engine::Object* root = CreateTestAdCanvas(name, kSortingOrder);
    auto* strip = root->AddComponent<TestBannerStrip>();
    strip->m_Source = std::move(source);

    auto* background = engine::CreateUIObject("Strip", root)->AddComponent<engine::Image>();
    // Only this child is hidden, not the root, so the component on the root goes on getting Update
    // and can show the strip again.
    background->SetColor({0.15f, 0.15f, 0.18f, 1.0f});
    // A banner takes its own taps, as a real one would.
    strip->m_Strip = background->GetObject();
    auto* label = engine::CreateUIObject("Label", background->GetObject())->AddComponent<engine::Text>();
    label->SetFontSize(44);
    label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    auto* labelRect = engine::RectTransform::Of(label->GetObject());
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    strip->m_Label = label;
    strip->Refresh();
    return strip;
}

bool TestBannerStrip::IsShowing() const { return m_Strip && m_Strip->ActiveSelf(); }

std::string TestBannerStrip::Label() const { return m_Label ? m_Label->GetText() : std::string(); }

void TestBannerStrip::Refresh()
{
    const std::optional<View> view = m_Source ? m_Source() : std::nullopt;
    if (m_Strip)
        m_Strip->SetActive(view.has_value());
    // While hidden, the label and m_Top keep the last banner's values, so check IsShowing() before
    // relying on them.
    if (!view)
        return;
    m_Top = view->top;
    auto* rect = engine::RectTransform::Of(m_Strip.Get());
    // Anchors and pivot share the same edge, so the strip lies against it and its 150 units extend
    // into the screen: down from 1 at the top, up from 0 at the bottom. The anchors span the full
    // width, hence the zero width delta.
    const float edge = m_Top ? 1.0f : 0.0f;
    rect->SetAnchors({0, edge}, {1, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, kHeight});
    m_Label->SetText(view->label);
}

} // namespace platform
