#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

#include <string>

namespace engine {
class HorizontalLayoutGroup;
class Object;
class Text;
} // namespace engine

namespace game {

// The small pieces the screen templates are built from, each placed by its centre relative to its parent's anchor.
// Pictures and labels take no taps unless a builder turns that on. A namespace, so that builders can bring the
// pieces they use into scope with their default arguments.
namespace TemplateParts {
    // A UI object of `size` at `position`.
    engine::Object* Piece(
        const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size);
    // A centred single-style label.
    engine::Text* Label(const std::string& name, engine::Object* parent, engine::Vector2 position,
        engine::Vector2 size, int fontSize, engine::Color color, const std::string& text = {});
    // An image of one of the shared UI pictures ("Sprites/<sprite>").
    engine::Image* Picture(const std::string& name, engine::Object* parent, engine::Vector2 position,
        engine::Vector2 size, const std::string& sprite, engine::Image::Type type = engine::Image::Type::Simple);
    // Stretches the object over its parent, inset by the offsets of its lower-left and upper-right corners.
    void Stretch(engine::Object* object, engine::Vector2 offsetMin = {0, 0}, engine::Vector2 offsetMax = {0, 0});
    // A row that centres its children, keeping the sizes they are built with, and closes up over hidden ones.
    engine::HorizontalLayoutGroup* CentredRow(engine::Object* object, float spacing);
} // namespace TemplateParts

} // namespace game
