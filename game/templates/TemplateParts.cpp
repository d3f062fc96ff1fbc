/*
 * Creates and adjusts the UI objects that screen builders are assembled from. Label and Picture
 * both go through Piece for the placed object and then add one component, while Stretch and
 * CentredRow work on an object that already exists. Nothing is remembered between calls.
 */
#include "game/templates/TemplateParts.h"

#include "engine/core/Object.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/templates/BoardTemplates.h"

namespace game {

engine::Object* TemplateParts::Piece(
    const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size)
{
    engine::Object* object = engine::CreateUIObject(name, parent);
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

engine::Text* TemplateParts::Label(const std::string& name, engine::Object* parent, engine::Vector2 position,
    engine::Vector2 size, int fontSize, engine::Color color, const std::string& text)
{
    auto* label = Piece(name, parent, position, size)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

engine::Image* TemplateParts::Picture(const std::string& name, engine::Object* parent, engine::Vector2 position,
    engine::Vector2 size, const std::string& sprite, engine::Image::Type type)
{
    auto* image = Piece(name, parent, position, size)->AddComponent<engine::Image>();
    // The name is looked up through BoardTemplates, so board and screen templates take their
    // pictures from the same source.
    image->SetSprite(BoardTemplates::SharedSprite(sprite));
    image->SetType(type);
    image->SetRaycastTarget(false);
    return image;
}

void TemplateParts::Stretch(engine::Object* object, engine::Vector2 offsetMin, engine::Vector2 offsetMax)
{
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    // Offsets count from the parent's corners, right and up being positive: an inset of 20 on all
    // sides is {20, 20} and {-20, -20}.
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
}

engine::HorizontalLayoutGroup* TemplateParts::CentredRow(engine::Object* object, float spacing)
{
    auto* layout = object->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With size control and forced expansion both off, the group only moves its children;
    // expansion would spread them over the spare width instead of keeping them together in the
    // middle.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(spacing);
    return layout;
}

} // namespace game
