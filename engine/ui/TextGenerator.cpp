/*
 * Turns UTF-8 text into positioned lines, characters and glyphs for a rect. Parse decodes the
 * bytes and marks rich-text tags, BreakLines measures the result with a font face and splits it
 * into line ranges, and Populate picks the font size, aligns the lines and fills the member
 * arrays. The static preferred-size functions reuse the first two steps and store nothing. One
 * index means the same code point in the parsed characters, the breaking arrays and m_Characters,
 * so tags stay in place with zero width instead of being removed.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// A decoded code point with its offset in the source bytes. Tag characters are kept but not drawn,
// and color has a meaning only when hasColor is set.
struct Char {
    char32_t code = 0;
    size_t byte = 0;
    bool tag = false;
    bool hasColor = false;
    Color color;
};

struct CodePoint {
    char32_t code;
    size_t byte;
};

// Takes the payload bits of the lead byte, then shifts in six bits per continuation byte: E3 80 80
// starts as 0x3, becomes 0xC0 and ends as 0x3000.
std::vector<CodePoint> DecodeUtf8(const std::string& text)
{
    std::vector<CodePoint> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (!valid) {
            // A malformed or cut-off sequence yields U+FFFD and advances by a single byte, so
            // decoding resumes at the very next byte and the loop cannot stall.
            out.push_back({0xFFFD, i});
            ++i;
            continue;
        }
        out.push_back({code, i});
        i += static_cast<size_t>(length);
    }
    return out;
}

// Accepts 3, 4, 6 or 8 digits and writes out only on success. Alpha stays 1 when the digits give
// no fourth channel.
bool ParseHex(std::string_view digits, Color& out)
{
    if (digits.size() != 6 && digits.size() != 8 && digits.size() != 3 && digits.size() != 4)
        return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    float channels[4] = {1, 1, 1, 1};
    const bool shortForm = digits.size() <= 4;
    const size_t count = shortForm ? digits.size() : digits.size() / 2;
    for (size_t k = 0; k < count; ++k) {
        int value;
        if (shortForm) {
            const int v = nibble(digits[k]);
            // Multiplying by 17 repeats the digit, so 8 becomes 136, the same as 88 in the long
            // form.
            value = v < 0 ? -1 : v * 17;
        } else {
            const int hi = nibble(digits[2 * k]), lo = nibble(digits[2 * k + 1]);
            value = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
        }
        if (value < 0)
            return false;
        channels[k] = value / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseColor(std::string value, Color& out)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#')
        return ParseHex(std::string_view(value).substr(1), out);
    static const std::pair<const char*, unsigned> kNames[] = {
        {"aqua", 0x00FFFF},   {"black", 0x000000},  {"blue", 0x0000FF},    {"brown", 0xA52A2A},
        {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},
        {"grey", 0x808080},   {"gray", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
        {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},    {"olive", 0x808000},
        {"orange", 0xFFA500}, {"purple", 0x800080}, {"red", 0xFF0000},     {"silver", 0xC0C0C0},
        {"teal", 0x008080},   {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
    };
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, rgb] : kNames) {
        if (value == name) {
            out = Color::FromHex(rgb);
            return true;
        }
    }
    return false;
}

// Keeps a stack of open colours, so a closing tag returns to the enclosing colour. The result has
// one entry per code point, tags included.
std::vector<Char> Parse(const std::string& text, bool rich)
{
    const std::vector<CodePoint> points = DecodeUtf8(text);
    std::vector<Char> chars(points.size());
    std::vector<Color> colors;
    size_t i = 0;
    while (i < points.size()) {
        chars[i].code = points[i].code;
        chars[i].byte = points[i].byte;
        if (rich && points[i].code == '<') {
            size_t j = i + 1;
            std::string content;
            // The scan gives up at another '<', at a non-ASCII character or at the end of the
            // text. The first '<' then counts as ordinary text and parsing goes on right after it,
            // so in "a < b <b>" the first '<' shows and the second still opens a tag.
            while (j < points.size() && points[j].code != '>' && points[j].code != '<' && points[j].code < 0x80) {
                content.push_back(static_cast<char>(points[j].code));
                ++j;
            }
            bool isTag = false;
            if (j < points.size() && points[j].code == '>') {
                std::string lower = content;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                Color color;
                if (lower.rfind("color=", 0) == 0 && ParseColor(content.substr(6), color)) {
                    colors.push_back(color);
                    isTag = true;
                } else if (lower == "/color") {
                    // A closing tag with no open colour is hidden as well; the check keeps
                    // pop_back off an empty vector.
                    if (!colors.empty())
                        colors.pop_back();
                    isTag = true;
                } else if (lower == "b" || lower == "/b" || lower == "i" || lower == "/i" || lower == "/size" ||
                           lower.rfind("size=", 0) == 0) {
                    isTag = true;
                }
            }
            if (isTag) {
                // The main loop jumps past the rest of the tag, so its entries are filled here;
                // their byte offsets are needed later by StripTags and Populate.
                for (size_t k = i; k <= j; ++k) {
                    chars[k].code = points[k].code;
                    chars[k].byte = points[k].byte;
                    chars[k].tag = true;
                }
                i = j + 1;
                continue;
            }
        }
        if (!colors.empty()) {
            chars[i].hasColor = true;
            chars[i].color = colors.back();
        }
        ++i;
    }
    return chars;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
bool IsBreak(char32_t c) { return c == '\n'; }
// Tells which characters neither widen a line nor produce a glyph; a space still moves the pen.
bool HasNoInk(const Char& c) { return c.tag || IsBreak(c.code) || IsSpace(c.code) || c.code == '\r'; }

struct LineRange {
    int start = 0, end = 0;
    float width = 0;
};

struct Breaking {
    std::vector<LineRange> lines;
    std::vector<float> x;       // from the line's start
    std::vector<float> advance; // 0 for tags and breaks
};

// Walks the characters with a pen that restarts at 0 on each line. When a non-space character
// would pass the width, the line ends after its last space, or right before that character if it
// has none, and the walk goes back to that point to measure again. With width 50, advances of 10
// and no kerning, the e of "abc defg" would reach 60, so the lines are "abc " and "defg".
Breaking BreakLines(const std::vector<Char>& chars, FontFace& face, bool wrap, float width)
{
    Breaking out;
    const int n = static_cast<int>(chars.size());
    out.x.assign(chars.size(), 0);
    out.advance.assign(chars.size(), 0);
    if (n == 0)
        return out;

    int lineStart = 0;
    float pen = 0;
    char32_t previous = 0;
    int lastBreak = -1; // first character after the last space of the line
    bool lineHasGlyph = false;
    auto endLine = [&](int end) {
        LineRange line{lineStart, end, 0};
        // Trailing spaces do not count towards the width, so centred and right-aligned lines are
        // placed by their visible part.
        for (int k = lineStart; k < end; ++k)
            if (!HasNoInk(chars[static_cast<size_t>(k)]))
                line.width = std::max(line.width, out.x[static_cast<size_t>(k)] + out.advance[static_cast<size_t>(k)]);
        out.lines.push_back(line);
        lineStart = end;
        pen = 0;
        previous = 0;
        lastBreak = -1;
        lineHasGlyph = false;
    };

    int i = 0;
    while (i < n) {
        const Char& c = chars[static_cast<size_t>(i)];
        const size_t at = static_cast<size_t>(i);
        if (c.tag || c.code == '\r') {
            out.x[at] = pen;
            out.advance[at] = 0;
            ++i;
            continue;
        }
        if (IsBreak(c.code)) {
            out.x[at] = pen;
            out.advance[at] = 0;
            endLine(i + 1);
            ++i;
            continue;
        }
        const float advance = face.Advance(c.code);
        const float kerning = previous ? face.Kerning(previous, c.code) : 0.0f;
        // lineHasGlyph lets a line take one character even when that is wider than the rect;
        // without it the loop would add empty lines forever. Spaces may run past the edge, and
        // 0.01 absorbs rounding.
        if (wrap && !IsSpace(c.code) && lineHasGlyph && pen + kerning + advance > width + 0.01f) {
            const int breakAt = lastBreak > lineStart ? lastBreak : i;
            endLine(breakAt);
            i = breakAt;
            continue;
        }
        out.x[at] = pen + kerning;
        out.advance[at] = advance;
        pen += kerning + advance;
        previous = c.code;
        lineHasGlyph = true;
        if (IsSpace(c.code))
            lastBreak = i + 1;
        ++i;
    }
    endLine(n);
    // A text ending in a line break has an empty last line; endLine(n) made it (start n, end n).
    if (!out.lines.empty() && out.lines.back().start == n && !IsBreak(chars.back().code))
        out.lines.pop_back();
    return out;
}

FontFace* FaceFor(const TextGenerationSettings& s, int size)
{
    if (!s.font)
        return nullptr;
    const bool bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    const bool italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
    return s.font->Face(size, bold, italic);
}

float MaxWidth(const Breaking& b)
{
    float w = 0;
    for (const auto& line : b.lines)
        w = std::max(w, line.width);
    return w;
}

} // namespace

std::string TextGenerator::StripTags(const std::string& text)
{
    const std::vector<Char> chars = Parse(text, true);
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].tag)
            continue;
        // Copying source bytes up to the next character's offset keeps malformed bytes as they
        // were instead of writing U+FFFD.
        const size_t end = i + 1 < chars.size() ? chars[i + 1].byte : text.size();
        out.append(text, chars[i].byte, end - chars[i].byte);
    }
    return out;
}

int TextGenerator::CharacterIndexAt(Vector2 p) const
{
    if (m_Lines.empty())
        return -1;
    size_t line = m_Lines.size() - 1;
    for (size_t k = 0; k < m_Lines.size(); ++k) {
        // y points up, so this is the line's bottom edge; the first line whose bottom is not above
        // the point wins.
        if (p.y >= m_Lines[k].topY - m_Lines[k].height) {
            line = k;
            break;
        }
    }
    const int start = m_Lines[line].startCharIdx;
    // The last shown line ends at the visible count, which keeps characters hidden by truncation
    // out of the result.
    const int end = line + 1 < m_Lines.size() ? m_Lines[line + 1].startCharIdx : m_VisibleCharacters;
    int last = start;
    for (int i = start; i < end; ++i) {
        const UICharInfo& c = m_Characters[static_cast<size_t>(i)];
        if (c.charWidth <= 0)
            continue;
        // For a character at x = 10 with width 8, a point at 13 returns it, while 14, the exact
        // middle, or 15 moves on to the next.
        if (std::fabs(p.x - c.cursorPos.x) < std::fabs(p.x - (c.cursorPos.x + c.charWidth)))
            return i;
        // Characters without width are skipped, so a point past the end of a line gives the index
        // of its line break, not the one after it.
        last = i + 1;
    }
    return std::min(last, end);
}

float TextGenerator::PreferredWidth(const std::string& text, const TextGenerationSettings& settings)
{
    FontFace* face = FaceFor(settings, settings.fontSize);
    if (!face)
        return 0;
    return MaxWidth(BreakLines(Parse(text, settings.richText), *face, false, 0));
}

// Wraps at extents.x and ignores extents.y. The size measured is fontSize, even when best fit is
// on.
float TextGenerator::PreferredHeight(const std::string& text, const TextGenerationSettings& settings)
{
    FontFace* face = FaceFor(settings, settings.fontSize);
    if (!face)
        return 0;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const Breaking b = BreakLines(Parse(text, settings.richText), *face, wrap, settings.generationExtents.x);
    return static_cast<float>(b.lines.size()) * face->LineHeight() * settings.lineSpacing;
}

void TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings)
{
    // The flag matters for the first call: empty text with default settings equals the initial
    // members and would otherwise skip the layout.
    if (m_Populated && text == m_Text && settings == m_Settings)
        return;
    m_Populated = true;
    m_Text = text;
    m_Settings = settings;
    ++m_Version;
    m_Lines.clear();
    m_Characters.clear();
    m_Glyphs.clear();
    m_VisibleCharacters = 0;
    m_TextSize = {};

    const std::vector<Char> chars = Parse(text, settings.richText);
    const Vector2 extents = settings.generationExtents;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate;

    int size = settings.fontSize;
    // Binary search, which relies on larger sizes not fitting once a smaller one fails. For 10 to
    // 40 it tries 25, then 33 if that fits or 17 if not. When no size fits, the minimum is used.
    if (settings.resizeTextForBestFit) {
        int lo = std::max(1, settings.resizeTextMinSize);
        int hi = std::max(lo, settings.resizeTextMaxSize);
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            FontFace* face = FaceFor(settings, mid);
            if (!face)
                break;
            const Breaking b = BreakLines(chars, *face, wrap, extents.x);
            const float height = static_cast<float>(b.lines.size()) * face->LineHeight() * settings.lineSpacing;
            if (height <= extents.y + 0.5f && MaxWidth(b) <= extents.x + 0.5f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    m_FontSize = size;
    m_Face = FaceFor(settings, size);

    m_Characters.resize(chars.size());
    for (size_t i = 0; i < chars.size(); ++i)
        m_Characters[i].byteOffset = chars[i].byte;
    // Without a face the characters have byte offsets but there are no lines, so CharacterIndexAt
    // returns -1.
    if (!m_Face)
        return;

    const Breaking b = BreakLines(chars, *m_Face, wrap, extents.x);
    const float lineHeight = m_Face->LineHeight() * settings.lineSpacing;
    int shown = static_cast<int>(b.lines.size());
    // Counts whole lines with half a unit of tolerance: height 50 and line height 16 give 50.5 /
    // 16, so 3 lines. At least one line is shown, however low the rect.
    if (truncate && lineHeight > 0 && shown > 1)
        shown = std::clamp(static_cast<int>(std::floor((extents.y + 0.5f) / lineHeight)), 1, shown);
    const float blockHeight = static_cast<float>(shown) * lineHeight;

    const float xMin = -settings.pivot.x * extents.x;
    const float yMin = -settings.pivot.y * extents.y;
    const int anchor = static_cast<int>(settings.alignment);
    // Relies on the order of TextAnchor, left to right within upper, middle and lower: MiddleRight
    // is 5, hence column 2 and row 1.
    const int column = anchor % 3, row = anchor / 3;
    // For the middle row, a rect of height 100 with pivot 0.5 has yMin = -50; a block of 40 then
    // gets top = -50 + 70 = 20 and spans 20 to -20.
    const float top = row == 0 ? yMin + extents.y : row == 1 ? yMin + (extents.y + blockHeight) / 2 : yMin + blockHeight;

    float widest = 0;
    for (size_t k = 0; k < b.lines.size(); ++k) {
        const LineRange& line = b.lines[k];
        const float lineTop = top - static_cast<float>(k) * lineHeight;
        const float baseline = lineTop - m_Face->Ascent();
        const float x0 = column == 0   ? xMin
                         : column == 1 ? xMin + (extents.x - line.width) / 2
                                       : xMin + extents.x - line.width;
        // Truncated lines still get cursor positions and widths for their characters, but no entry
        // in m_Lines and no glyphs.
        const bool visible = static_cast<int>(k) < shown;
        if (visible) {
            m_Lines.push_back({line.start, lineHeight, lineTop});
            widest = std::max(widest, line.width);
        }
        for (int i = line.start; i < line.end; ++i) {
            const size_t at = static_cast<size_t>(i);
            m_Characters[at].cursorPos = {x0 + b.x[at], lineTop};
            m_Characters[at].charWidth = b.advance[at];
            if (visible && !HasNoInk(chars[at]))
                m_Glyphs.push_back({chars[at].code, x0 + b.x[at], baseline, i, chars[at].hasColor, chars[at].color});
        }
    }
    m_VisibleCharacters = shown < static_cast<int>(b.lines.size()) ? b.lines[static_cast<size_t>(shown)].start
                                                                      : static_cast<int>(chars.size());
    m_TextSize = {widest, blockHeight};
}

} // namespace engine
