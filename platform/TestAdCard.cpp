/*
 * Builds and drives the full-screen card that shows a test ad. Install creates the canvas, the
 * shade, the box with its texts and the close button, and wires the button to the close callback.
 * From then on Refresh copies the source's current View into those objects, once at the end of
 * Install, on each Update and after a close. The card holds no ad state of its own, so a change
 * must be made in the source to last beyond the next refresh.
 */
#include "platform/TestAdCard.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace platform {

namespace {

// Above every panel and dialog of the game.
constexpr int kSortingOrder = 5000;
constexpr engine::Color kShade{0.05f, 0.05f, 0.08f, 0.96f};
constexpr engine::Color kCard{0.98f, 0.97f, 0.93f};
constexpr engine::Color kInk{0.12f, 0.12f, 0.12f};
constexpr engine::Color kButton{0.20f, 0.45f, 0.80f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f};

void Place(engine::Object* object, engine::Vector2 position, engine::Vector2 size)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

// Anchors at the parent's opposite corners with a zero size delta make the object exactly as large
// as its parent, whatever the screen's size.
void Stretch(engine::Object* object)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
}

engine::Image* MakeImage(const std::string& name, engine::Object* parent, engine::Color color)
{
    auto* image = engine::CreateUIObject(name, parent)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* MakeText(const std::string& name, engine::Object* parent, int size, engine::Color color)
{
    auto* text = engine::CreateUIObject(name, parent)->AddComponent<engine::Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Texts do not take taps, so the label lying over the close button does not block it.
    text->SetRaycastTarget(false);
    return text;
}

} // namespace

engine::Object* CreateTestAdCanvas(const std::string& name, int sortingOrder)
{
    engine::Object* root = engine::CreateUIObject(name);
    // Keeps the canvas across scene loads, so an ad on screen survives a change of scene.
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Sizes and positions in the card and the banner strip are in units of this 1080 x 1920
    // reference, not in screen pixels.
    scaler->SetReferenceResolution({1080, 1920});
    return root;
}

TestAdCard* TestAdCard::Install(const std::string& name, Source source, std::function<void()> close)
{
    engine::Object* root = CreateTestAdCanvas(name, kSortingOrder);
    root->AddComponent<engine::GraphicRaycaster>();
    auto* card = root->AddComponent<TestAdCard>();
    card->m_Source = std::move(source);
    card->m_Close = std::move(close);

    // The shade takes every tap, so nothing of the game below can be pressed while an ad is up.
    engine::Image* shade = MakeImage("Shade", root, kShade);
    Stretch(shade->GetObject());
    // The shade is what gets switched on and off, and the box goes with it as its child. The root
    // stays active because it carries this component, whose Update has to keep running to notice
    // the next ad.
    card->m_Card = shade->GetObject();
    engine::Image* box = MakeImage("Card", shade->GetObject(), kCard);
    Place(box->GetObject(), {0, 0}, {920, 1400});
    card->m_Title = MakeText("Title", box->GetObject(), 72, kInk);
    Place(card->m_Title->GetObject(), {0, 480}, {860, 140});
    card->m_Detail = MakeText("Detail", box->GetObject(), 44, kInk);
    Place(card->m_Detail->GetObject(), {0, 120}, {860, 420});
    card->m_Countdown = MakeText("Countdown", box->GetObject(), 44, kInk);
    Place(card->m_Countdown->GetObject(), {0, -420}, {860, 100});
    engine::Image* button = MakeImage("CloseBtn", box->GetObject(), kButton);
    Place(button->GetObject(), {0, -560}, {420, 130});
    card->m_CloseButton = button->GetObject()->AddComponent<engine::Button>();
    engine::Text* label = MakeText("Text", button->GetObject(), 52, kWhite);
    Stretch(label->GetObject());
    label->SetText("Close");
    // The callback runs first so that the refresh right after it already sees the source's new
    // state; the card then disappears at once rather than on the next Update. If the source still
    // reports an ad, the card stays up.
    card->m_CloseButton->OnClick().AddListener([card] {
        if (card->m_Close)
            card->m_Close();
        card->Refresh();
    });
    // This asks the source for the first time, so whatever it captures must be ready before
    // Install is called.
    card->Refresh();
    return card;
}

bool TestAdCard::IsShowing() const { return m_Card && m_Card->ActiveSelf(); }

bool TestAdCard::IsCloseShown() const
{
    // The button's own flag is not enough: it keeps its last state while the card is hidden.
    return IsShowing() && m_CloseButton && m_CloseButton->GetObject()->ActiveSelf();
}

std::string TestAdCard::Title() const { return m_Title ? m_Title->GetText() : std::string(); }

std::string TestAdCard::Detail() const { return m_Detail ? m_Detail->GetText() : std::string(); }

// Goes through the button itself, so the listener added in Install does the closing, and
// IsCloseShown has already ruled out a missing button.
void TestAdCard::PressClose()
{
    if (IsCloseShown())
        m_CloseButton->Press();
}

void TestAdCard::Update() { Refresh(); }

void TestAdCard::Refresh()
{
    // An empty source counts as having no ad, which hides the card.
    const std::optional<View> view = m_Source ? m_Source() : std::nullopt;
    if (m_Card)
        m_Card->SetActive(view.has_value());
    // The texts are not cleared here, so Title() and Detail() still return the last ad's words
    // while the card is hidden.
    if (!view)
        return;
    m_Title->SetText(view->title);
    m_Detail->SetText(view->detail);
    const bool canClose = view->secondsLeft <= 0.0;
    m_CloseButton->GetObject()->SetActive(canClose);
    // Rounding up keeps the count from reading 0 while the button is still hidden: 4.2 seconds
    // shows "Close in 5" and 0.3 shows "Close in 1". At 0 the text is emptied as the button
    // appears.
    m_Countdown->SetText(canClose ? std::string()
                                  : "Close in " + std::to_string(static_cast<int>(std::ceil(view->secondsLeft))));
}

} // namespace platform
