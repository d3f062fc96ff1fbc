#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;
class FontFace;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Everything the layout of a text depends on. Extents and pivot describe the rect the text is laid out in.
struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};

    bool operator==(const TextGenerationSettings&) const = default;
};

// A laid-out line: the index of its first character, its height and the y of its top, in the text's local units
// (relative to the pivot, y up).
struct UILineInfo {
    int startCharIdx = 0;
    float height = 0;
    float topY = 0;
};

// A laid-out character: the x of its left edge and the top of its line, and its advance width (0 for rich-text
// tags and line breaks). There is one per code point of the text as given, tags included; byteOffset is where the
// code point starts in the UTF-8 text.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0;
    size_t byteOffset = 0;
};

// A glyph to draw: its code point at a pen position on a baseline; the colour of a rich-text colour tag, if any.
struct UIGlyphPlacement {
    char32_t code = 0;
    float penX = 0;
    float baseline = 0;
    int charIndex = 0;
    bool hasColor = false;
    Color color;
};

// Lays a text out in a rect with a font face: rich-text colour tags (<color=#rrggbb>, <color=#rrggbbaa>, colour
// names, </color>; <b>, <i>, <size> are recognised and have no effect; anything else shows as written), line
// breaks, wrapping at spaces (a word longer than the line breaks between characters), alignment, line spacing,
// truncation of lines below the rect, and best fit (the largest size in the range at which every line fits).
class TextGenerator {
public:
    // Lays the text out; nothing to do when text and settings are those of the last call.
    void Populate(const std::string& text, const TextGenerationSettings& settings);
    // Width of the widest line without wrapping; height of the lines wrapped at the extents' width.
    static float PreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    static float PreferredHeight(const std::string& text, const TextGenerationSettings& settings);

    const std::vector<UILineInfo>& Lines() const { return m_Lines; }
    const std::vector<UICharInfo>& Characters() const { return m_Characters; }
    const std::vector<UIGlyphPlacement>& Glyphs() const { return m_Glyphs; }
    int LineCount() const { return static_cast<int>(m_Lines.size()); }
    int CharacterCount() const { return static_cast<int>(m_Characters.size()); }
    // Characters on the lines that are shown (truncation hides the rest).
    int CharacterCountVisible() const { return m_VisibleCharacters; }
    int FontSizeUsedForBestFit() const { return m_FontSize; }
    // The face of the last layout, or nothing when the font could not be opened.
    FontFace* Face() const { return m_Face; }
    // Width of the widest line and height of the shown lines.
    Vector2 TextSize() const { return m_TextSize; }
    // Bumps with every new layout.
    uint64_t Version() const { return m_Version; }
    // The character under a point in the text's local units: the nearest line by height (above the first line
    // counts as the first, below the last as the last), then on it the first character whose left edge is nearer
    // than its right edge, else the line's end. -1 when there are no lines.
    int CharacterIndexAt(Vector2 localPoint) const;
    // The text without its rich-text tags.
    static std::string StripTags(const std::string& text);

private:
    std::string m_Text;
    TextGenerationSettings m_Settings;
    bool m_Populated = false;
    uint64_t m_Version = 0;

    std::vector<UILineInfo> m_Lines;
    std::vector<UICharInfo> m_Characters;
    std::vector<UIGlyphPlacement> m_Glyphs;
    int m_VisibleCharacters = 0;
    int m_FontSize = 0;
    FontFace* m_Face = nullptr;
    Vector2 m_TextSize;
};

} // namespace engine
