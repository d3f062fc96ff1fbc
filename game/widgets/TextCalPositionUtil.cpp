/*
 * Finds where a character of a text sits in the world. The fragment overload turns a byte offset
 * into a character number and averages two calls of the index overload, which reads the cached
 * layout and transforms the character's centre out of local space.
 */
#include "game/widgets/TextCalPositionUtil.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <string>

namespace game {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
int CodePointCount(std::string_view text)
{
    int count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

engine::Vector3 TextCalPositionUtil::GetPosAtText(const engine::Canvas* canvas, engine::Text* text,
                                                  std::string_view strFragment)
{
    if (!text)
        return {};
    const std::string& all = text->GetText();
    // find would report an empty fragment at 0, so it is treated as absent instead.
    const size_t at = strFragment.empty() ? std::string::npos : all.find(strFragment);
    if (at == std::string::npos)
        return GetPosAtText(canvas, text, -1);
    // The fragment's second character is number (index + 2) counted from 1.
    const int index = CodePointCount(std::string_view(all).substr(0, at));
    // In "go home" the fragment "home" has index 3, so characters 5 and 6, "o" and "m", are
    // averaged.
    return (GetPosAtText(canvas, text, index + 2) + GetPosAtText(canvas, text, index + 3)) * 0.5f;
}

engine::Vector3 TextCalPositionUtil::GetPosAtText(const engine::Canvas* /*canvas*/, engine::Text* text, int charIndex)
{
    if (!text)
        return {};
    engine::RectTransform* rect = text->GetRectTransform();
    const engine::Vector3 origin = rect ? rect->Position() : engine::Vector3{};
    if (charIndex < 1 || charIndex > CodePointCount(text->GetText()) || !rect)
        return origin;
    // The layout is in the text's local units already, so the canvas's scale plays no part here.
    const engine::TextGenerator& gen = text->CachedTextGenerator();
    const auto& chars = gen.Characters();
    const int at = charIndex - 1;
    if (at >= gen.CharacterCountVisible() || at >= static_cast<int>(chars.size()) || gen.LineCount() == 0)
        return origin;
    const engine::UICharInfo& c = chars[static_cast<size_t>(at)];
    const float lineHeight = gen.Lines().front().height;
    // Half the width to the right of the cursor position and half the first line's height below
    // it.
    const engine::Vector3 local{c.cursorPos.x + c.charWidth / 2, c.cursorPos.y - lineHeight / 2, 0};
    return rect->TransformPoint(local);
}

} // namespace game
