#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace engine {
class Canvas;
class Text;
} // namespace engine

namespace game {

// World positions of pieces of a UI text, on its current layout (to point at a word, say). Nothing in the game
// calls them yet.
class TextCalPositionUtil {
public:
    TextCalPositionUtil() = delete;

    // The midpoint of the fragment's second character and the character after it, at their first occurrence; a
    // fragment that is absent gives the text's origin.
    static engine::Vector3 GetPosAtText(const engine::Canvas* canvas, engine::Text* text, std::string_view strFragment);
    // The centre of character number `charIndex`, counted from 1 in code points of the text as written; an index
    // outside 1 to the text's length, or a character that is not laid out, gives the text's origin.
    static engine::Vector3 GetPosAtText(const engine::Canvas* canvas, engine::Text* text, int charIndex);
};

} // namespace game
