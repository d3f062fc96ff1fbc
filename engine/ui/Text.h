#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerator.h"

#include <memory>
#include <string>

namespace engine {

class Font;
class FontFace;

// A text drawn in its rect with a TrueType font (DejaVu Sans unless set): rich-text colour tags, font size and
// style, alignment, line spacing, wrapping or overflow, truncation, best fit. Glyphs come from the font face's
// atlas texture. The layout of the current text in the current rect (lines, characters) is CachedTextGenerator(),
// in the text's local units, for mapping a tap to a character. One reference unit is one font pixel.
class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& GetFont() const { return m_Font; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return m_Settings.fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return m_Settings.fontStyle; }
    void SetFontStyle(FontStyle style);
    float LineSpacing() const { return m_Settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return m_Settings.richText; }
    void SetSupportRichText(bool on);
    TextAnchor Alignment() const { return m_Settings.alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode HorizontalOverflow() const { return m_Settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return m_Settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool ResizeTextForBestFit() const { return m_Settings.resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool on);
    int ResizeTextMinSize() const { return m_Settings.resizeTextMinSize; }
    void SetResizeTextMinSize(int size);
    int ResizeTextMaxSize() const { return m_Settings.resizeTextMaxSize; }
    void SetResizeTextMaxSize(int size);
    // Layout units per font pixel; always 1.
    float PixelsPerUnit() const { return 1; }

    // The settings for laying the text out in a rect of the given size.
    TextGenerationSettings GenerationSettings(Vector2 extents) const;
    // The layout of the current text in the current rect.
    const TextGenerator& CachedTextGenerator();

    std::shared_ptr<const Texture> MainTexture() const override;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;
    bool MeshOutdated() const override;

private:
    void Changed()
    {
        SetVerticesDirty();
        ++m_ContentVersion;
    }

    std::string m_Text;
    std::shared_ptr<Font> m_Font;
    TextGenerationSettings m_Settings;
    TextGenerator m_Generator;
    FontFace* m_BuiltFace = nullptr;
    uint64_t m_BuiltAtlasVersion = 0;
    // Preferred sizes, asked by every layout pass, measured again only after a change.
    uint64_t m_ContentVersion = 1;
    mutable uint64_t m_WidthVersion = 0;
    mutable float m_PreferredWidth = 0;
    mutable uint64_t m_HeightVersion = 0;
    mutable float m_HeightForWidth = 0;
    mutable float m_PreferredHeight = 0;
};

} // namespace engine
