/*
 * Draws a title row in one of two forms: a large centred title without progress when it needs no
 * stars, or a smaller raised title with a progress bar. Both forms set the title's text, place,
 * colour and outline and the check mark anew, so a cell refilled with another title keeps none of
 * them. Widgets that are not set are skipped.
 */
#include "game/screens/TitleItem.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

template <typename Effect> void SetOn(const engine::Ref<Effect>& effect, bool on)
{
    if (Effect* e = effect.Get())
        e->SetEnabled(on);
}

} // namespace

void TitleItem::Init(const Title& title, int star, bool isNow)
{
    // Index into the colour tables for a title not yet reached; the reached colours at 0 are
    // picked directly below.
    const size_t k = isNow ? 1 : 2;
    engine::Text* text = m_TitleText.Get();
    if (text)
        text->SetText(title.title);
    auto placeTitle = [text](int fontSize, float y) {
        if (!text)
            return;
        text->SetFontSize(fontSize);
        engine::RectTransform::Of(text->GetObject())->SetAnchoredPosition({0, y});
    };
    auto colourTitle = [text](engine::Color color) {
        if (text)
            text->SetColor(color);
    };

    // Returning here also keeps a zero threshold away from the division at the end.
    if (title.star <= 0) {
        SetShown(m_ProgressObj, false);
        SetShown(m_CheckMark, isNow);
        placeTitle(70, 0);
        colourTitle(TitleColors[k]);
        SetOn(m_TitleOutLine, isNow);
        return;
    }

    SetShown(m_ProgressObj, true);
    placeTitle(49, 42);
    // Being reached outranks being current: past the last threshold the last title is both, and it
    // gets the reached colours.
    const bool reached = star >= title.star;
    engine::Color progressColor = ProgressColors[0];
    engine::Color progressOutline = ProgressOutLineColors[0];
    float grey = 1;
    if (!reached) {
        SetShown(m_CheckMark, false);
        colourTitle(TitleColors[k]);
        SetOn(m_TitleOutLine, isNow);
        progressColor = ProgressColors[k];
        // This table has two entries, so k doesn't fit it; the current title shares the outline of
        // a reached one.
        progressOutline = ProgressOutLineColors[isNow ? 0 : 1];
        grey = isNow ? 1.0f : 0.8f;
    } else {
        SetShown(m_CheckMark, true);
        colourTitle(TitleColors[0]);
        SetOn(m_TitleOutLine, false);
    }
    if (engine::Text* progress = m_ProgressText.Get())
        progress->SetColor(progressColor);
    if (engine::Outline* outline = m_ProgressOutLine.Get())
        outline->SetEffectColor(progressOutline);
    if (engine::Image* image = m_StarImage.Get())
        image->SetColor({grey, grey, grey, 1});
    // Capped at the threshold: 45 stars towards 30 read 30/30 with a full bar, while 12 read 12/30
    // with the bar at 0.4.
    const int shown = std::min(star, title.star);
    if (engine::Slider* slider = m_TitleSlider.Get()) {
        slider->SetMinValue(0);
        slider->SetMaxValue(1);
        slider->SetValue(static_cast<float>(shown) / static_cast<float>(title.star));
    }
    if (engine::Text* progress = m_ProgressText.Get())
        progress->SetText(std::to_string(shown) + "/" + std::to_string(title.star));
}

} // namespace game
