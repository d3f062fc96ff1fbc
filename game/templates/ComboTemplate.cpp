/*
 * Builds the combo strip as a small tree of UI objects and hands a ComboController the parts that
 * change during play. The controller goes on the root, while the pictures and labels hang under
 * one Display child that can be switched on and off as a whole. The entire build, including the
 * wiring of the controller's fields, happens within one BuildScope.
 */
#include "game/templates/ComboTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/ComboController.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/TemplateParts.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kIvory{0.96f, 0.93f, 0.84f};
constexpr engine::Color kGold{1.0f, 0.84f, 0.35f};

} // namespace

ComboController* ComboTemplate::Build(engine::Object* parent)
{
    engine::Engine::BuildScope scope;
    // The root stays active so that the window keeps counting and hearing the bus while the display is hidden.
    engine::Object* root = engine::CreateUIObject("ComboMeter", parent);
    auto* rootRect = engine::RectTransform::Of(root);
    // Both anchors are the same point, so the size delta is the strip's real size, 1000 by 150,
    // whatever the parent measures.
    rootRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rootRect->SetSizeDelta({Width, Height});
    auto* combo = root->AddComponent<ComboController>();

    engine::Object* display = engine::CreateUIObject("Display", root);
    auto* displayRect = engine::RectTransform::Of(display);
    displayRect->SetAnchors({0, 0}, {1, 1});
    displayRect->SetSizeDelta({0, 0});
    display->SetActive(false);
    combo->m_Obj = display;

    engine::Image* frame =
        TemplateParts::Picture("Frame", display, {0, 0}, {Width, Height}, "panel_dark", engine::Image::Type::Sliced);
    frame->SetColor({1, 1, 1, 0.85f});

    // The combo number, left.
    TemplateParts::Label("ComboCaption", display, {-410, 38}, {160, 44}, 30, kIvory, "COMBO");
    combo->m_ComboText = TemplateParts::Label("ComboNum", display, {-410, -18}, {160, 80}, 64, kGold, "1");

    // The window bar, centre.
    TemplateParts::Picture(
        "SliderBack", display, {-90, 0}, {440, 40}, "progress_back", engine::Image::Type::Sliced);
    // 432 by 32 inside a 440 by 40 back leaves a 4 unit rim. The fill amount needs the Filled
    // type; with a left origin, 0 is an empty bar and 0.5 shows the left half.
    engine::Image* fill = TemplateParts::Picture("Slider", display, {-90, 0}, {432, 32}, "progress_fill_gold");
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(engine::Image::OriginLeft);
    fill->SetFillAmount(0);
    combo->m_ComboSlider = fill;

    // The three star conditions, right: time, no hint or shuffle, target combo.
    combo->m_StarSprites = {
        BoardTemplates::SharedSprite("star_small_on"), BoardTemplates::SharedSprite("star_small_off")};
    // Column centres shared by the stars and the marks beneath them, so a star stays aligned with
    // its condition. The column index is also the star's slot in m_StarImages.
    constexpr float kStarX[3] = {225, 330, 430};
    for (int i = 0; i < 3; ++i) {
        combo->m_StarImages[static_cast<size_t>(i)] =
            TemplateParts::Picture("Star" + std::to_string(i), display, {kStarX[i], 26}, {64, 64}, "star_small_on");
    }
    combo->m_TimeStarText = TemplateParts::Label("TimeTarget", display, {kStarX[0], -38}, {130, 40}, 24, kIvory);
    TemplateParts::Picture("NoHint", display, {kStarX[1], -38}, {40, 40}, "icon_hint");
    combo->m_ComboStarText = TemplateParts::Label("ComboTarget", display, {kStarX[2], -38}, {130, 40}, 24, kIvory);
    return combo;
}

} // namespace game
