#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

#include <string>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// The small pieces the screen templates are built from, each placed by its centre relative to its parent's anchor.
// Pictures and labels take no taps unless a builder turns that on.
struct TemplateParts {
    // A UI object of `size` at `position`.
    static engine::Object* Piece(
        const std::string& name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size);
    // A centred single-style label.
    static engine::Text* Label(const std::string& name, engine::Object* parent, engine::Vector2 position,
        engine::Vector2 size, int fontSize, engine::Color color, const std::string& text = {});
    // An image of one of the shared UI pictures ("Sprites/<sprite>").
    static engine::Image* Picture(const std::string& name, engine::Object* parent, engine::Vector2 position,
        engine::Vector2 size, const std::string& sprite, engine::Image::Type type = engine::Image::Type::Simple);
};

} // namespace game
