#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Object;
class Text;
class TextGenerator;
} // namespace engine

namespace game {

// Hit-testing of a UI text on its current layout: which character, and which word, lies under a point. Character
// indexes count the code points of the text as written (rich-text tags included), as the layout does; points are
// in the text's local units unless named a screen position.
class UITextUtilities {
public:
    UITextUtilities() = delete;

    // The word under a screen position, or the empty text when the position is on white space or off the text.
    static std::string FindIntersectingWord(engine::Text* textComp, engine::Vector2 position,
                                            const engine::Object* camera);
    // The index of the character nearest to the left of a local point: 0 for a text without lines or a point above
    // the first line, the number of visible characters below the last one.
    static int GetCharacterIndexFromPosition(engine::Text* textComp, engine::Vector2 pos);
    // The character at `index` as a text; the empty text for -1 or an index beyond the text.
    static std::string GetCharFromIndex(engine::Text* textComp, int index);
    // The word around a character: the text from the last space before it (the space stays) to the first space
    // after it, kept within its own line, without line breaks.
    static std::string GetWordFromCharIndex(std::string_view str, int characterIndex);
    // The line under a local point; -1 above the first line, the line count below the last.
    static int GetUnclampedCharacterLineFromPosition(engine::Text* textComp, engine::Vector2 pos,
                                                     const engine::TextGenerator& generator);
    static int GetLineStartPosition(const engine::TextGenerator& gen, int line);
    static int GetLineEndPosition(const engine::TextGenerator& gen, int line);
    // The text without tags and spaces, trimmed.
    static std::string RemoveHtmlLikeTags(std::string_view str);
    // Whether the text, without tags, holds a web or ftp address at its start or after a line feed or a space.
    static bool hasLinkText(std::string_view str);
};

} // namespace game
