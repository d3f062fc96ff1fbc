/*
 * Turns a string and its settings into textured glyph quads and reports preferred sizes for
 * layout. Setters store a value and call Changed(), which marks the vertices dirty and bumps the
 * content version that the preferred-size caches compare against. OnPopulateMesh lays the text out
 * through the cached generator, then records the face and atlas version it used. MainTexture and
 * MeshOutdated read that record, so they describe the last built mesh rather than the current
 * settings.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

Text::Text() : m_Font(Font::Default())
{
    SetColor({50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1});
}

void Text::SetText(std::string text)
{
    // Equal text returns before Changed(), so assigning the same string repeatedly causes no
    // rebuild and no new measurement.
    if (text == m_Text)
        return;
    m_Text = std::move(text);
    Changed();
}

void Text::SetFont(std::shared_ptr<Font> font)
{
    m_Font = font ? std::move(font) : Font::Default();
    Changed();
}

void Text::SetFontSize(int size)
{
    m_Settings.fontSize = std::max(1, size);
    Changed();
}

void Text::SetFontStyle(FontStyle style)
{
    m_Settings.fontStyle = style;
    Changed();
}

void Text::SetLineSpacing(float spacing)
{
    m_Settings.lineSpacing = spacing;
    Changed();
}

void Text::SetSupportRichText(bool on)
{
    m_Settings.richText = on;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment)
{
    m_Settings.alignment = alignment;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode)
{
    m_Settings.horizontalOverflow = mode;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode)
{
    m_Settings.verticalOverflow = mode;
    Changed();
}

void Text::SetResizeTextForBestFit(bool on)
{
    m_Settings.resizeTextForBestFit = on;
    Changed();
}

void Text::SetResizeTextMinSize(int size)
{
    m_Settings.resizeTextMinSize = std::max(1, size);
    Changed();
}

void Text::SetResizeTextMaxSize(int size)
{
    m_Settings.resizeTextMaxSize = std::max(1, size);
    Changed();
}

TextGenerationSettings Text::GenerationSettings(Vector2 extents) const
{
    TextGenerationSettings s = m_Settings;
    s.font = m_Font;
    s.generationExtents = extents;
    const RectTransform* rect = GetRectTransform();
    s.pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    return s;
}

const TextGenerator& Text::CachedTextGenerator()
{
    // Populate returns early on unchanged input, so asking each time is cheap and picks up a
    // resized rect without a Changed() call.
    const RectTransform* rect = GetRectTransform();
    m_Generator.Populate(m_Text, GenerationSettings(rect ? rect->Size() : Vector2{}));
    return m_Generator;
}

float Text::PreferredWidth() const
{
    if (m_WidthVersion != m_ContentVersion) {
        // Empty extents are enough here, because this width is measured without wrapping.
        m_PreferredWidth = TextGenerator::PreferredWidth(m_Text, GenerationSettings({}));
        m_WidthVersion = m_ContentVersion;
    }
    return m_PreferredWidth;
}

float Text::PreferredHeight() const
{
    const RectTransform* rect = GetRectTransform();
    const float width = rect ? rect->Size().x : 0;
    // Wrapping makes the height depend on the rect's width, so a new width invalidates the cache
    // even when the content is the same.
    if (m_HeightVersion != m_ContentVersion || m_HeightForWidth != width) {
        m_PreferredHeight = TextGenerator::PreferredHeight(m_Text, GenerationSettings({width, 0}));
        m_HeightVersion = m_ContentVersion;
        m_HeightForWidth = width;
    }
    return m_PreferredHeight;
}

std::shared_ptr<const Texture> Text::MainTexture() const
{
    return m_BuiltFace ? m_BuiltFace->AtlasTexture() : nullptr;
}

bool Text::MeshOutdated() const { return m_BuiltFace && m_BuiltFace->AtlasVersion() != m_BuiltAtlasVersion; }

void Text::OnPopulateMesh(UIMesh& mesh)
{
    const TextGenerator& layout = CachedTextGenerator();
    FontFace* face = layout.Face();
    m_BuiltFace = face;
    if (!face)
        return;
    // Rasterise first: the atlas may grow, which changes the normalised coordinates of every glyph.
    for (const UIGlyphPlacement& g : layout.Glyphs())
        face->Image(g.code);
    m_BuiltAtlasVersion = face->AtlasVersion();
    const float aw = static_cast<float>(face->AtlasWidth());
    const float ah = static_cast<float>(face->AtlasHeight());
    const Color base = GetColor();
    for (const UIGlyphPlacement& g : layout.Glyphs()) {
        const GlyphImage& image = face->Image(g.code);
        if (image.width <= 0 || image.height <= 0)
            continue;
        // A tag replaces the red, green and blue, but its alpha is multiplied by the graphic's, so
        // fading the graphic fades tagged text too: 0.5 and 0.8 give 0.4.
        const Color c = g.hasColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a} : base;
        const float x0 = g.penX + image.left, x1 = x0 + static_cast<float>(image.width);
        // y points up and image.top is measured up from the baseline: baseline 20, top 11 and
        // height 14 give y1 = 31 and y0 = 17.
        const float y1 = g.baseline + image.top, y0 = y1 - static_cast<float>(image.height);
        const float u0 = static_cast<float>(image.x) / aw, u1 = static_cast<float>(image.x + image.width) / aw;
        const float v0 = static_cast<float>(image.y) / ah, v1 = static_cast<float>(image.y + image.height) / ah;
        // The smaller atlas coordinate v0 goes with the upper edge y1, since image rows run
        // downwards while y runs upwards.
        const UIVertex quad[4] = {
            {{x0, y0, 0}, c, {u0, v1}},
            {{x0, y1, 0}, c, {u0, v0}},
            {{x1, y1, 0}, c, {u1, v0}},
            {{x1, y0, 0}, c, {u1, v1}},
        };
        mesh.AddQuad(quad);
    }
}

} // namespace engine
