/*
 * Maps a point on a laid-out UI text to a character index, and that index to the word around it.
 * FindIntersectingWord drives the chain: screen point to local point, then to line, character and
 * word. The layout side reads the text generator, whose values are in pixels, so local coordinates
 * are matched to it through the pixels per unit. The text side cuts UTF-8 bytes, so character
 * indexes first go through a table of code point offsets. The tag and link helpers work on plain
 * strings and need no layout.
 */
#include "game/widgets/UITextUtilities.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <regex>
#include <vector>

namespace game {

namespace {

// Byte offsets of the code points of a UTF-8 text, and the text's length at the end.
std::vector<size_t> CodePointOffsets(std::string_view text)
{
    std::vector<size_t> offsets;
    // Continuation bytes have the form 10xxxxxx; any other byte starts a code point. "aé" gives 0,
    // 1, 3, and an empty text gives just 0.
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            offsets.push_back(i);
    offsets.push_back(text.size());
    return offsets;
}

// Expects one whole encoded character, since multi-byte spaces are compared as complete strings.
bool IsWhiteSpace(std::string_view c)
{
    static const std::string_view kSpaces[] = {" ", "\t", "\n", "\v", "\f", "\r", "\xC2\x85", "\xC2\xA0",
                                               "\xE3\x80\x80", "\xE2\x80\xA8", "\xE2\x80\xA9"};
    if (std::find(std::begin(kSpaces), std::end(kSpaces), c) != std::end(kSpaces))
        return true;
    // U+2000 to U+200A.
    return c.size() == 3 && c[0] == '\xE2' && c[1] == '\x80' && static_cast<unsigned char>(c[2]) <= 0x8A;
}

std::string Without(std::string text, char c)
{
    std::erase(text, c);
    return text;
}

} // namespace

std::string UITextUtilities::FindIntersectingWord(engine::Text* textComp, engine::Vector2 position,
                                                  const engine::Object* camera)
{
    if (!textComp)
        return {};
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(textComp->GetRectTransform(), position,
                                                                          camera, local))
        return {};
    const int index = GetCharacterIndexFromPosition(textComp, local);
    const std::string c = GetCharFromIndex(textComp, index);
    // An index at the end of the text gives an empty character. It must be caught here, because
    // GetWordFromCharIndex clamps its index and would still return text.
    if (c.empty() || IsWhiteSpace(c))
        return {};
    return GetWordFromCharIndex(textComp->GetText(), index);
}

int UITextUtilities::GetCharacterIndexFromPosition(engine::Text* textComp, engine::Vector2 pos)
{
    if (!textComp)
        return 0;
    const engine::TextGenerator& gen = textComp->CachedTextGenerator();
    if (gen.LineCount() == 0)
        return 0;
    const int line = GetUnclampedCharacterLineFromPosition(textComp, pos, gen);
    if (line < 0)
        return 0;
    if (line >= gen.LineCount())
        return gen.CharacterCountVisible();
    const int start = GetLineStartPosition(gen, line);
    const int end = GetLineEndPosition(gen, line);
    const float ppu = textComp->PixelsPerUnit();
    const auto& chars = gen.Characters();
    for (int i = start; i < end; ++i) {
        // Stops before reading past the laid-out characters; the result is then the line's end.
        if (i >= gen.CharacterCountVisible() || i >= static_cast<int>(chars.size()))
            break;
        const engine::UICharInfo& info = chars[static_cast<size_t>(i)];
        const float x = info.cursorPos.x / ppu;
        const float toStart = pos.x - x;
        const float toEnd = x + info.charWidth / ppu - pos.x;
        // The middle of a character decides: with its left edge at 10 and a width of 8, a point at
        // 13 gives i, while one at 15 moves on to the next character.
        if (toStart < toEnd)
            return i;
    }
    return end;
}

int UITextUtilities::GetUnclampedCharacterLineFromPosition(engine::Text* textComp, engine::Vector2 pos,
                                                           const engine::TextGenerator& generator)
{
    const float y = pos.y * (textComp ? textComp->PixelsPerUnit() : 1);
    float lastBottom = 0;
    const auto& lines = generator.Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const float top = lines[static_cast<size_t>(i)].topY;
        const float bottom = top - lines[static_cast<size_t>(i)].height;
        if (y > top) {
            // Above this line: the nearer of it and the line before, split half way through the gap.
            const float leading = top - lastBottom;
            // With the previous bottom at -20 and this top at -22, leading is -2 and the split
            // lies at -21: a y of -20.5 belongs to the line before, -21.5 to this one.
            return y > top - 0.5f * leading ? i - 1 : i;
        }
        if (y > bottom)
            return i;
        lastBottom = bottom;
    }
    return static_cast<int>(lines.size());
}

int UITextUtilities::GetLineStartPosition(const engine::TextGenerator& gen, int line)
{
    if (gen.LineCount() == 0)
        return 0;
    line = std::clamp(line, 0, gen.LineCount() - 1);
    return gen.Lines()[static_cast<size_t>(line)].startCharIdx;
}

// The result serves as an exclusive bound: if the next line starts at 6, this one ends at 5. The
// last line ends at the visible character count.
int UITextUtilities::GetLineEndPosition(const engine::TextGenerator& gen, int line)
{
    line = std::max(line, 0);
    if (line + 1 < gen.LineCount())
        return gen.Lines()[static_cast<size_t>(line + 1)].startCharIdx - 1;
    return gen.CharacterCountVisible();
}

std::string UITextUtilities::GetCharFromIndex(engine::Text* textComp, int index)
{
    if (!textComp || index < 0)
        return {};
    const std::string& text = textComp->GetText();
    const std::vector<size_t> offsets = CodePointOffsets(text);
    // The offsets hold one entry more than there are characters, so both index and index + 1 must
    // exist.
    if (index + 1 >= static_cast<int>(offsets.size()))
        return {};
    const size_t from = offsets[static_cast<size_t>(index)];
    return text.substr(from, offsets[static_cast<size_t>(index) + 1] - from);
}

std::string UITextUtilities::GetWordFromCharIndex(std::string_view str, int characterIndex)
{
    const std::vector<size_t> offsets = CodePointOffsets(str);
    const int count = static_cast<int>(offsets.size()) - 1;
    // In "one two three", index 5 splits the text into "one t" and "wo three"; the cuts below
    // leave " t" and "wo", joined as " two".
    const size_t split = offsets[static_cast<size_t>(std::clamp(characterIndex, 0, count))];
    std::string left(str.substr(0, split));
    std::string right(str.substr(split));
    if (const size_t space = left.rfind(' '); space != std::string::npos)
        left.erase(0, space);
    if (const size_t space = right.find(' '); space != std::string::npos)
        right.erase(space);
    // The word ends at its own line: cutting the left part at its first line feed instead would join the words
    // that stand alone on the lines before.
    if (const size_t feed = left.rfind('\n'); feed != std::string::npos)
        left.erase(0, feed);
    if (const size_t feed = right.find('\n'); feed != std::string::npos)
        right.erase(feed);
    return Without(Without(left, '\r'), '\n') + Without(Without(right, '\r'), '\n');
}

std::string UITextUtilities::RemoveHtmlLikeTags(std::string_view str)
{
    static const std::regex kTags("<[^>]+>| ");
    // Tags and spaces go in one pass, so " <b>Go to</b>" becomes "Goto". Tabs and line breaks
    // survive it, and the loops below trim them from the ends only.
    std::string out = std::regex_replace(std::string(str), kTags, "");
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!out.empty() && blank(static_cast<unsigned char>(out.back())))
        out.pop_back();
    size_t first = 0;
    while (first < out.size() && blank(static_cast<unsigned char>(out[first])))
        ++first;
    return out.substr(first);
}

bool UITextUtilities::hasLinkText(std::string_view str)
{
    static const std::regex kLink(R"((^|[\n ])((www|ftp)\.[^ ,"\s<]+|https?://[^ ,"\s<]+))",
                                  std::regex::ECMAScript | std::regex::icase);
    return std::regex_search(RemoveHtmlLikeTags(str), kLink);
}

} // namespace game
