#pragma once

#include "engine/assets/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class FontFace;

// A TrueType font file. Faces (one per pixel size and style) are opened through SDL_ttf on first use and kept for
// the rest of the run; no video device is needed. Main thread only.
class Font {
public:
    // DejaVu Sans, and its bold cut.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();
    // The font of a file, shared per path.
    static std::shared_ptr<Font> FromFile(const std::string& path);

    explicit Font(std::string path, std::shared_ptr<Font> boldCut = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return m_Path; }
    // The face at a size in pixels (reference units). Bold uses the font's bold cut when it has one, else a
    // synthetic bold. Nothing (logged once) when the file cannot be opened.
    FontFace* Face(int size, bool bold = false, bool italic = false);

private:
    std::string m_Path;
    std::shared_ptr<Font> m_BoldCut;
    std::map<std::tuple<int, bool, bool>, std::unique_ptr<FontFace>> m_Faces;
    bool m_Failed = false;
};

// Where a rasterised glyph sits in its face's atlas, and how it is placed against the pen.
struct GlyphImage {
    int x = 0, y = 0;          // atlas pixels, y from the top
    int width = 0, height = 0; // 0: nothing to draw (a space)
    float left = 0;            // from the pen position to the bitmap's left edge
    float top = 0;             // from the baseline up to the bitmap's top edge
};

// One font at one pixel size: metrics, kerning and an atlas texture of the glyphs drawn so far (white, coverage in
// alpha). The atlas starts small and doubles when full, which changes every normalised texture coordinate:
// AtlasVersion() tells meshes to rebuild.
class FontFace {
public:
    FontFace(void* ttfFont, int size);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Size() const { return m_Size; }
    float Ascent() const { return m_Ascent; }
    // Below the baseline, negative.
    float Descent() const { return m_Descent; }
    // Distance between the tops of two lines.
    float LineHeight() const { return m_LineHeight; }
    float Advance(char32_t code);
    float Kerning(char32_t previous, char32_t code);
    // The glyph's bitmap, rasterised into the atlas on first use.
    const GlyphImage& Image(char32_t code);

    int AtlasWidth() const { return m_AtlasWidth; }
    int AtlasHeight() const { return m_AtlasHeight; }
    uint64_t AtlasVersion() const { return m_AtlasVersion; }
    // A snapshot of the atlas with every glyph rasterised so far.
    std::shared_ptr<const Texture> AtlasTexture();

private:
    bool Reserve(int width, int height, int& x, int& y);
    bool Grow();

    void* m_Font;
    int m_Size;
    float m_Ascent = 0, m_Descent = 0, m_LineHeight = 0;
    std::unordered_map<char32_t, float> m_Advances;
    std::unordered_map<uint64_t, float> m_Kerning;
    std::unordered_map<char32_t, GlyphImage> m_Images;

    int m_AtlasWidth = 256, m_AtlasHeight = 256;
    std::vector<uint8_t> m_Pixels;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    uint64_t m_AtlasVersion = 1;
    bool m_AtlasFull = false;
    std::shared_ptr<const Texture> m_Snapshot;
};

} // namespace engine
