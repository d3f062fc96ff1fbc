/*
 * Opens fonts through SDL_ttf and rasterises glyphs on demand into one RGBA atlas per face. The
 * library object keeps fonts by key, a font keeps its faces by size and style, and a face keeps
 * advances, kerning and glyph images by character. Image finds room through Reserve, which calls
 * Grow when the atlas is full, and drops the texture snapshot that AtlasTexture rebuilds on
 * request. Callers should therefore ask for all the glyphs they need before taking the texture and
 * the atlas size.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The side doubles from 256 through 512, 1024 and 2048 to 4096, where growth stops.
constexpr int kMaxAtlas = 4096;

// Keeps SDL_ttf initialised while fonts are open; the fonts close before it quits at exit.
struct TtfLibrary {
    bool ready = false;
    std::map<std::string, std::shared_ptr<Font>> fonts;

    TtfLibrary()
    {
        // Counted by the library, so another user's TTF_Quit leaves it up for us.
        ready = TTF_Init() == 0;
        if (!ready)
            Log::Error("Font library failed to start: {}", TTF_GetError());
    }
    ~TtfLibrary()
    {
        // Faces close their SDL_ttf handles when destroyed, and members are destroyed only after
        // this body, so the map has to be emptied by hand before TTF_Quit.
        fonts.clear();
        if (ready)
            TTF_Quit();
    }
};

TtfLibrary& Library()
{
    static TtfLibrary library;
    return library;
}
} // namespace

// Nothing is opened here: a missing file still gives a cached font, and the failure shows at the
// first Face call. Paths are compared as text, so two spellings of one file give two fonts.
std::shared_ptr<Font> Font::FromFile(const std::string& path)
{
    auto& fonts = Library().fonts;
    auto it = fonts.find(path);
    if (it != fonts.end())
        return it->second;
    auto font = std::make_shared<Font>(path);
    fonts.emplace(path, font);
    return font;
}

std::shared_ptr<Font> Font::Default()
{
    // The suffix keeps this font, which has a bold cut, apart from the one FromFile would store
    // under the plain path without it.
    static const std::string key = std::string(kRegularPath) + "#with-bold";
    auto& fonts = Library().fonts;
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    auto font = std::make_shared<Font>(kRegularPath, DefaultBold());
    fonts.emplace(key, font);
    return font;
}

std::shared_ptr<Font> Font::DefaultBold() { return FromFile(kBoldPath); }

Font::Font(std::string path, std::shared_ptr<Font> boldCut) : m_Path(std::move(path)), m_BoldCut(std::move(boldCut)) {}

Font::~Font() = default;

FontFace* Font::Face(int size, bool bold, bool italic)
{
    // Clamped before the key is made, so sizes 0 and 1 share one face.
    size = std::clamp(size, 1, 512);
    // Asks the bold cut for its plain style, so synthetic bold is not added on top of real bold.
    if (bold && m_BoldCut)
        return m_BoldCut->Face(size, false, italic);
    const auto key = std::make_tuple(size, bold, italic);
    auto it = m_Faces.find(key);
    if (it != m_Faces.end())
        return it->second.get();
    // One failed open stops attempts at every other size too. Faces opened earlier are still
    // returned, since the lookup comes first.
    if (m_Failed || !Library().ready)
        return nullptr;
    TTF_Font* font = TTF_OpenFont(m_Path.c_str(), size);
    if (!font) {
        m_Failed = true;
        Log::Error("Font '{}' could not be opened ({}); its texts draw nothing", m_Path, TTF_GetError());
        return nullptr;
    }
    // The style is set before the face is built, because its constructor reads the metrics.
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    // The face now owns the handle and closes it in its destructor. The returned pointer stays
    // valid as long as the font lives, since faces are never removed from the map.
    auto face = std::make_unique<FontFace>(font, size);
    FontFace* raw = face.get();
    m_Faces.emplace(key, std::move(face));
    return raw;
}

FontFace::FontFace(void* ttfFont, int size) : m_Font(ttfFont), m_Size(size)
{
    auto* font = static_cast<TTF_Font*>(m_Font);
    m_Ascent = static_cast<float>(TTF_FontAscent(font));
    m_Descent = static_cast<float>(TTF_FontDescent(font));
    m_LineHeight = static_cast<float>(TTF_FontLineSkip(font));
    m_Pixels.assign(static_cast<size_t>(m_AtlasWidth) * m_AtlasHeight * 4, 0);
}

FontFace::~FontFace() { TTF_CloseFont(static_cast<TTF_Font*>(m_Font)); }

float FontFace::Advance(char32_t code)
{
    auto it = m_Advances.find(code);
    if (it != m_Advances.end())
        return it->second;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // A failed lookup is stored as an advance of 0 and not tried again.
    if (TTF_GlyphMetrics32(static_cast<TTF_Font*>(m_Font), code, &minX, &maxX, &minY, &maxY, &advance) != 0)
        advance = 0;
    const float value = static_cast<float>(advance);
    m_Advances.emplace(code, value);
    return value;
}

float FontFace::Kerning(char32_t previous, char32_t code)
{
    // Packs the pair in order, first character in the high half: U+0041 then U+0056 gives
    // 0x0000004100000056, and the reverse pair gets its own entry.
    const uint64_t key = (static_cast<uint64_t>(previous) << 32) | code;
    auto it = m_Kerning.find(key);
    if (it != m_Kerning.end())
        return it->second;
    const float value =
        static_cast<float>(TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(m_Font), previous, code));
    m_Kerning.emplace(key, value);
    return value;
}

// Every outcome is cached, including the zero-sized image of a blank glyph, a failed rendering or
// a full atlas. The returned reference survives later insertions, as unordered_map does not move
// its elements.
const GlyphImage& FontFace::Image(char32_t code)
{
    auto it = m_Images.find(code);
    if (it != m_Images.end())
        return it->second;
    GlyphImage image;
    auto* font = static_cast<TTF_Font*>(m_Font);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) {
        // Crop to the covered pixels; the surface's left edge sits max(0, -minX) before the pen and its top at
        // the ascent line.
        const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
        // The bounds start inverted, so a glyph with no covered pixel fails the test after the
        // loops and takes no atlas space.
        int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                if (pixels[y * rgba->pitch + x * 4 + 3] > 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 >= x0 && y1 >= y0) {
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            int ax = 0, ay = 0;
            // Reserve may grow the atlas, replacing m_Pixels and its width, so destination
            // addresses are worked out only afterwards.
            if (Reserve(w, h, ax, ay)) {
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const uint8_t alpha = pixels[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
                        uint8_t* out = &m_Pixels[(static_cast<size_t>(ay + y) * m_AtlasWidth + ax + x) * 4];
                        out[0] = out[1] = out[2] = 255;
                        out[3] = alpha;
                    }
                }
                // With minX -2 and x0 0, left is -2; with an ascent of 20 and y0 5, top is 15.
                image = {ax, ay, w, h, static_cast<float>(x0 - std::max(0, -minX)),
                         m_Ascent - static_cast<float>(y0)};
                // Existing glyphs keep their coordinates, so only the snapshot is dropped and the
                // version stays the same.
                m_Snapshot.reset();
            }
        }
    }
    if (rgba)
        SDL_FreeSurface(rgba);
    if (rendered)
        SDL_FreeSurface(rendered);
    return m_Images.emplace(code, image).first->second;
}

// Fills rows from left to right with a one-pixel gap, which keeps texture filtering from picking
// up neighbours. In a new atlas a 10 by 12 glyph lands at (1, 1) and the next at (12, 1); if 12
// stays the tallest, the next row starts at y 14.
bool FontFace::Reserve(int width, int height, int& x, int& y)
{
    while (true) {
        if (m_ShelfX + width + 1 > m_AtlasWidth) {
            m_ShelfY += m_ShelfHeight + 1;
            m_ShelfX = 1;
            m_ShelfHeight = 0;
        }
        if (m_ShelfX + width + 1 <= m_AtlasWidth && m_ShelfY + height + 1 <= m_AtlasHeight) {
            x = m_ShelfX;
            y = m_ShelfY;
            m_ShelfX += width + 1;
            m_ShelfHeight = std::max(m_ShelfHeight, height);
            return true;
        }
        // After growing, the loop tries the same glyph again until it fits or the size limit is
        // reached.
        if (!Grow())
            return false;
    }
}

bool FontFace::Grow()
{
    if (m_AtlasWidth >= kMaxAtlas) {
        if (!m_AtlasFull)
            Log::Warning("Glyph atlas of size {} is full; further glyphs are not drawn", m_Size);
        m_AtlasFull = true;
        return false;
    }
    const int width = m_AtlasWidth * 2, height = m_AtlasHeight * 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    // Copied row by row because the stride changes: going from 256 to 512 wide, row 3 moves from
    // byte 3072 to byte 6144.
    for (int y = 0; y < m_AtlasHeight; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width * 4], &m_Pixels[static_cast<size_t>(y) * m_AtlasWidth * 4],
                    static_cast<size_t>(m_AtlasWidth) * 4);
    // Glyphs keep their pixel places; the shelf continues on the wider rows.
    m_Pixels = std::move(pixels);
    m_AtlasWidth = width;
    m_AtlasHeight = height;
    ++m_AtlasVersion;
    m_Snapshot.reset();
    return true;
}

std::shared_ptr<const Texture> FontFace::AtlasTexture()
{
    // Built at most once between atlas changes, so a run of new glyphs costs one texture.
    if (!m_Snapshot)
        m_Snapshot = std::make_shared<Texture>(m_AtlasWidth, m_AtlasHeight, m_Pixels);
    return m_Snapshot;
}

} // namespace engine
