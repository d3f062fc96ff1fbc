/*
 * Builds the loading screen, the dialog and the game header as object trees in code, and registers
 * each builder under a resource path so that the tree is made when the path is instantiated. Every
 * builder starts from MakeCanvas, adds its children through the small helpers, and returns the
 * root. The loading screen and the dialog also get a component whose fields are pointed at the
 * finished parts. The builders share no state beyond the palette. RegisterStartupTemplates has to
 * run before any of these paths is asked for.
 */
#include "game/templates/StartupTemplates.h"

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/LoadPanel.h"
#include "game/core/NativeDialog.h"

#include <string>

namespace game {

namespace {

// Components run from 0 to 1. Ivory is the text colour on the dark and green areas and the fill of
// the dialog box, where ink and link blue take over as text colours.
constexpr engine::Color kNight{0.07f, 0.16f, 0.16f};
constexpr engine::Color kJade{0.18f, 0.55f, 0.43f};
constexpr engine::Color kIvory{0.96f, 0.93f, 0.84f};
constexpr engine::Color kInk{0.12f, 0.12f, 0.12f};
constexpr engine::Color kLink{0.10f, 0.35f, 0.70f};

// Gives every screen the same scaler, so positions and sizes in the builders are units of a 1080 x
// 1920 screen and not device pixels. The sorting order decides which canvas covers which.
engine::Object* MakeCanvas(const std::string& name, int sortingOrder)
{
    engine::Object* root = engine::CreateUIObject(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    root->AddComponent<engine::GraphicRaycaster>();
    return root;
}

// Leaves the anchors alone: the position is an offset from whatever anchor the object has, so an
// object that hangs from an edge needs its anchors set as well.
engine::RectTransform* Place(engine::Object* object, engine::Vector2 position, engine::Vector2 size)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

void Stretch(engine::Object* object)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners, the size delta is added to the parent's size; zero
    // makes the two equal, while a leftover default size would make the object stick out.
    rect->SetSizeDelta({0, 0});
}

// No sprite is set, so the image is a plain rectangle of the colour. Its size is still the default
// one; the caller follows up with Place or Stretch.
engine::Image* MakeImage(const std::string& name, engine::Object* parent, engine::Color color)
{
    engine::Object* object = engine::CreateUIObject(name, parent);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* MakeText(const std::string& name, engine::Object* parent, const std::string& text, int size,
                       engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter)
{
    engine::Object* object = engine::CreateUIObject(name, parent);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    return label;
}

// A button of `size` at `position` with a label; the label comes back through `label`.
engine::Button* MakeButton(const std::string& name, engine::Object* parent, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color, engine::Color textColor, engine::Text*& label)
{
    engine::Image* image = MakeImage(name, parent, color);
    Place(image->GetObject(), position, size);
    auto* button = image->GetObject()->AddComponent<engine::Button>();
    // The label starts empty, and the caller sets its text through the returned pointer.
    label = MakeText("Text", image->GetObject(), "", 44, textColor);
    Stretch(label->GetObject());
    // The label covers the whole button, so it is taken out of tap detection and taps land on the
    // image that carries the Button.
    label->SetRaycastTarget(false);
    return button;
}

} // namespace

engine::Object* BuildLoadPanel()
{
    engine::Object* root = MakeCanvas("LoadPanel", 0);
    engine::Image* background = MakeImage("Background", root, kNight);
    Stretch(background->GetObject());

    // The product name is read when the screen is built, not when the template is registered.
    engine::Text* title = MakeText("Title", root, engine::Application::ProductName(), 120, kIvory);
    Place(title->GetObject(), {0, 260}, {1000, 200});
    engine::Text* caption = MakeText("Caption", root, "Loading...", 44, kIvory);
    Place(caption->GetObject(), {0, -560}, {800, 80});

    // The track spans y -678 to -642, which leaves 42 units below the caption, whose lower edge is
    // at -600.
    engine::Image* track = MakeImage("LoadingSlider", root, {0.02f, 0.08f, 0.08f});
    Place(track->GetObject(), {0, -660}, {760, 36});
    auto* slider = track->GetObject()->AddComponent<engine::Slider>();
    engine::Image* fill = MakeImage("Fill", track->GetObject(), kJade);
    Stretch(fill->GetObject());
    fill->SetRaycastTarget(false);
    // From here on the slider sizes the fill by its value, so the stretch above only gives it the
    // full track to work in.
    slider->SetFillRect(engine::RectTransform::Of(fill->GetObject()));
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    // Sets the empty bar without calling value listeners.
    slider->SetValueWithoutNotify(0);
    // The bar only displays progress; the player can't drag it.
    slider->SetInteractable(false);

    // The screen's own privacy panel; nothing shows it, the SDK's notice goes through the native dialog.
    engine::Image* privacy = MakeImage("PrivacyObj", root, {0, 0, 0, 0.6f});
    Stretch(privacy->GetObject());
    engine::Text* continueLabel = nullptr;
    engine::Button* continueBtn = MakeButton("ContinueBtn", privacy->GetObject(), {0, -200}, {480, 120}, kJade,
                                             kIvory, continueLabel);
    continueLabel->SetText("Continue");

    // Every part handed over lies under the same root as the panel, so a part that is renamed or
    // rebuilt above must still be assigned here.
    auto* panel = root->AddComponent<LoadPanel>();
    panel->LoadingSlider = slider;
    panel->Background = background;
    panel->PrivacyObj = privacy->GetObject();
    panel->ContinueBtn = continueBtn;
    return root;
}

engine::Object* BuildNativeDialog()
{
    // Order 1000 against 0 for the other two canvases here puts the dialog in front of them.
    engine::Object* root = MakeCanvas("NativeDialog", 1000);
    root->GetComponent<engine::Canvas>()->SetSortingLayerName("Dailog");
    // The shade fills the screen and, unlike the button labels, keeps its tap detection, so taps
    // beside the box land on it.
    engine::Image* shade = MakeImage("Shade", root, {0, 0, 0, 0.55f});
    Stretch(shade->GetObject());

    engine::Image* box = MakeImage("Box", root, kIvory);
    // Children of the box count from its centre, so they have x from -450 to 450 and y from -500
    // to 500 to fit in. From the top: title 345 to 455, message 0 to 320, links -200 to -20,
    // buttons -450 to -330.
    Place(box->GetObject(), {0, 0}, {900, 1000});
    engine::Object* frame = box->GetObject();
    auto* dialog = root->AddComponent<NativeDialog>();

    dialog->Title = MakeText("Title", frame, "", 64, kInk);
    Place(dialog->Title->GetObject(), {0, 400}, {820, 110});
    dialog->Message = MakeText("Message", frame, "", 40, kInk, engine::TextAnchor::UpperLeft);
    Place(dialog->Message->GetObject(), {0, 160}, {800, 320});
    // Link0 sits at y -60 and Link1 at -160; with a height of 80 that leaves a gap of 20. The
    // count must match the dialog's link arrays. Ivory buttons on the ivory box make the links
    // look like plain blue text.
    for (int i = 0; i < 2; ++i) {
        engine::Text* label = nullptr;
        dialog->LinkButtons[i] = MakeButton("Link" + std::to_string(i), frame, {0, -60.0f - 100.0f * i}, {600, 80},
                                            kIvory, kLink, label);
        dialog->LinkLabels[i] = label;
    }
    engine::Text* negative = nullptr;
    // Centres at -210 and 210 with a width of 380 give -400 to -20 and 20 to 400: a gap of 40
    // between the buttons and 50 to each side of the box.
    dialog->NegativeBtn = MakeButton("NegativeBtn", frame, {-210, -390}, {380, 120}, {0.80f, 0.78f, 0.72f}, kInk,
                                     negative);
    dialog->NegativeLabel = negative;
    engine::Text* positive = nullptr;
    dialog->PositiveBtn = MakeButton("PositiveBtn", frame, {210, -390}, {380, 120}, kJade, kIvory, positive);
    dialog->PositiveLabel = positive;
    return root;
}

engine::Object* BuildGameHeader()
{
    engine::Object* root = MakeCanvas("GameHeader", 0);
    engine::Image* background = MakeImage("Background", root, kNight);
    Stretch(background->GetObject());
    engine::Image* bar = MakeImage("Header", root, kJade);
    auto* rect = engine::RectTransform::Of(bar->GetObject());
    // Hangs the bar from the middle of the top edge, so it stays there on screens of another
    // height. Its centre 90 below the edge with a height of 180 makes it flush with the top.
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    Place(bar->GetObject(), {0, -90}, {1080, 180});
    engine::Text* title = MakeText("Title", bar->GetObject(), engine::Application::ProductName(), 72, kIvory);
    Place(title->GetObject(), {0, 0}, {1000, 160});
    return root;
}

// Only function pointers are stored; no object is built yet. The dialog's path comes from
// NativeDialog itself, so the registration follows if that constant changes.
void RegisterStartupTemplates()
{
    engine::Resources::RegisterTemplate("Prefabs/LoadPanel", &BuildLoadPanel);
    engine::Resources::RegisterTemplate(NativeDialog::TemplatePath, &BuildNativeDialog);
    engine::Resources::RegisterTemplate("Prefabs/GameHeader", &BuildGameHeader);
}

} // namespace game
