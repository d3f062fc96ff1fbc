// Checks the files that tools/artgen writes into the build's assets folder: the names the game asks
// for exist, pictures decode at the sizes the board relies on, and every sound is a playable WAV.

#include "tests/support/TempFolder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The build must define this macro as the path of the assets folder; the paths in these tests are
// joined to it.
const std::filesystem::path kAssets = MAHJONG_BUILD_ASSETS;

// A decoded picture as straight RGBA bytes; empty when the file is missing or not a PNG.
struct Rgba {
    int Width = 0;
    int Height = 0;
    // Rows run from the top with no padding between them, four bytes a pixel, so pictures can be
    // compared as whole vectors.
    std::vector<unsigned char> Pixels;

    bool Empty() const { return Pixels.empty(); }
    // Does no range check, so the picture must be loaded and hold the point. In a picture 197
    // wide, (0, 271) reads byte 271 * 197 * 4 + 3 = 213551.
    unsigned char AlphaAt(int x, int y) const { return Pixels[(static_cast<std::size_t>(y) * Width + x) * 4 + 3]; }
};

Rgba Load(const std::filesystem::path& file)
{
    Rgba out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return out;
    }
    // Converting to one byte order, R, G, B, A, lets pictures be compared whatever pixel format
    // the file was stored in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted surface is a separate copy, so the loaded one can go before the null check and
    // is freed on both paths.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return out;
    }
    out.Width = rgba->w;
    out.Height = rgba->h;
    out.Pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may be longer than its pixels, so rows are copied one at a time: the
        // source advances by pitch, the target by width * 4.
        std::memcpy(&out.Pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// Counts pixels whose alpha is above 128, so faint edges and an alpha of exactly 128 are left out.
// Alpha is every fourth byte, starting at index 3.
int OpaqueCount(const Rgba& p)
{
    int n = 0;
    for (std::size_t i = 3; i < p.Pixels.size(); i += 4) {
        n += p.Pixels[i] > 128;
    }
    return n;
}

using testsupport::ReadFile;

// Reads a little-endian number of up to four bytes, highest byte first: 44 AC 00 00 in hex becomes
// 0xAC44, which is 44100. The caller must make sure that the bytes exist.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Without the unsigned cast, a byte such as 0xAC could be sign-extended and overwrite the
        // higher bits.
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

constexpr int kTileWidth = 197;
constexpr int kTileHeight = 272;

} // namespace

TEST(GeneratedArt, EveryCardStyleBundleHoldsFacesAndBackgroundsOfTheTileSize)
{
    for (int style = 0; style <= 5; ++style) {
        const std::filesystem::path bundle = kAssets / "StreamingAssets/Android" / ("card_" + std::to_string(style));
        SCOPED_TRACE(bundle.string());
        for (const char* name : {"di", "di_teshu", "di_back"}) {
            const Rgba bg = Load(bundle / (std::string(name) + ".png"));
            ASSERT_FALSE(bg.Empty()) << name;
            EXPECT_EQ(bg.Width, kTileWidth) << name;
            EXPECT_EQ(bg.Height, kTileHeight) << name;
            EXPECT_EQ(bg.AlphaAt(kTileWidth / 2, kTileHeight / 2), 255) << name << " is solid in the middle";
            // Rows count from the top, so this is the bottom left pixel.
            EXPECT_EQ(bg.AlphaAt(0, kTileHeight - 1), 0) << name << " leaves the corner free for the thickness";
        }
        // Filled anew for each style, so faces must differ within a bundle but may repeat between
        // bundles. Two identical pictures collapse into one entry and bring the size below 38.
        std::set<std::vector<unsigned char>> distinct;
        for (int value = 1; value <= 38; ++value) {
            const Rgba face = Load(bundle / (std::to_string(value) + ".png"));
            ASSERT_FALSE(face.Empty()) << "face " << value;
            EXPECT_EQ(face.Width, kTileWidth) << "face " << value;
            EXPECT_EQ(face.Height, kTileHeight) << "face " << value;
            // The bar is low, 300 of 197 * 272 = 53584 pixels, so thin drawings pass while an
            // almost blank face fails.
            EXPECT_GT(OpaqueCount(face), 300) << "face " << value << " has visible ink";
            distinct.insert(face.Pixels);
        }
        // Missing glyphs would render as identical boxes.
        EXPECT_EQ(distinct.size(), 38u);
    }
}

TEST(GeneratedArt, StylesDifferFromEachOther)
{
    const Rgba classic = Load(kAssets / "StreamingAssets/Android/card_1/di.png");
    const Rgba jade = Load(kAssets / "StreamingAssets/Android/card_2/di.png");
    const Rgba night = Load(kAssets / "StreamingAssets/Android/card_3/di.png");
    // Needed before the comparisons: a missing picture loads as empty, and empty differs from a
    // real one, so the checks below would pass.
    ASSERT_FALSE(classic.Empty() || jade.Empty() || night.Empty());
    EXPECT_NE(classic.Pixels, jade.Pixels);
    EXPECT_NE(classic.Pixels, night.Pixels);
    const Rgba plain = Load(kAssets / "StreamingAssets/Android/card_1/di.png");
    const Rgba lucky = Load(kAssets / "StreamingAssets/Android/card_1/di_teshu.png");
    EXPECT_NE(plain.Pixels, lucky.Pixels);
}

TEST(GeneratedArt, BackgroundAndChapterBundlesHoldTheirNumberedPictures)
{
    struct BundleCase {
        const char* folder;
        const char* prefix;
        int first;
        int last;
        // Chooses the coverage rule: each pixel above the alpha threshold when true, more than
        // half of them when false.
        bool opaque;
    };
    const BundleCase kCases[] = {
        {"background", "bg_", 0, 3, true},
        {"chapterpreview", "", 1, 20, false},
    };
    for (const auto& c : kCases) {
        // Both ends are included, so 0 to 3 means four pictures and 1 to 20 means twenty.
        for (int i = c.first; i <= c.last; ++i) {
            const std::string name = std::string(c.prefix) + std::to_string(i);
            SCOPED_TRACE(std::string(c.folder) + "/" + name);
            const Rgba p = Load(kAssets / "StreamingAssets/Android" / c.folder / (name + ".png"));
            ASSERT_FALSE(p.Empty());
            if (c.opaque) {
                EXPECT_EQ(OpaqueCount(p), p.Width * p.Height);
            } else {
                EXPECT_GT(OpaqueCount(p), p.Width * p.Height / 2);
            }
        }
    }
}

TEST(GeneratedArt, InterfaceSpritesTheScreensUseExist)
{
    const char* const kNames[] = {
        "white", "btn_green", "btn_blue", "btn_orange", "btn_red", "panel_bg", "star_on", "star_off",
        "icon_bomb", "icon_hint", "icon_shuffle", "icon_highlight", "icon_undo", "icon_revive", "lock", "red_dot",
        "box_closed", "box_open", "tab_daily_on", "tab_daily_off", "tab_levels_on", "tab_levels_off",
        "tab_events_on", "tab_events_off", "icon_settings", "icon_pause", "icon_home", "icon_back", "icon_close",
        "progress_back", "progress_fill", "check", "badge_0", "badge_6", "light_ray", "hand", "spark",
        "card_mask", "card_select", "card_hint", "style_preview_1", "bg_preview_0",
    };
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const Rgba p = Load(kAssets / "Sprites" / (std::string(name) + ".png"));
        // Stops the whole test at the first picture that fails to load; the trace above names it.
        ASSERT_FALSE(p.Empty());
        EXPECT_GT(OpaqueCount(p), 0);
    }
    const Rgba white = Load(kAssets / "Sprites/white.png");
    EXPECT_EQ(white.Width, 8);
    // At a width of 8, 64 opaque pixels need at least eight rows.
    EXPECT_EQ(OpaqueCount(white), 64);
}

// The header is read at fixed offsets, with the data chunk at 36 and samples from 44. A valid WAV
// with another chunk before its data would fail here.
TEST(GeneratedArt, EverySoundIsMonoSixteenBitPcmAt44100)
{
    struct SoundCase {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    const SoundCase kCases[] = {
        {"click", 0.02, 1.0},          {"dialog_show", 0.05, 2.0},     {"dialog_close", 0.05, 2.0},
        {"match_pair", 0.05, 2.0},     {"select_tail", 0.02, 1.0},     {"select_tail_fail", 0.05, 2.0},
        {"flow_desk", 0.02, 1.0},      {"hint", 0.05, 2.0},            {"shuffle", 0.05, 2.0},
        {"star_pop", 0.05, 2.0},       {"firework", 0.2, 3.0},         {"treasure open", 0.2, 3.0},
        {"bg_music_journey", 8, 16.5}, {"bg_music_culture", 8, 16.5}, {"bg_music_asia", 8, 16.5},
        {"bg_music", 8, 16.5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string wav = ReadFile(kAssets / "Sounds" / (std::string(c.name) + ".wav"));
        // 44 header bytes plus one 16-bit sample. It is an assertion because the reads below do no
        // range checks.
        ASSERT_GE(wav.size(), 46u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        // The RIFF size leaves out its own eight leading bytes, the tag and the size field.
        EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(Le(wav, 20, 2), 1u) << "PCM";
        EXPECT_EQ(Le(wav, 22, 2), 1u) << "mono";
        EXPECT_EQ(Le(wav, 24, 4), 44100u);
        EXPECT_EQ(Le(wav, 34, 2), 16u);
        ASSERT_EQ(wav.substr(36, 4), "data");
        const std::uint32_t bytes = Le(wav, 40, 4);
        // The samples must run to the end of the file, so a trailing chunk fails too.
        ASSERT_EQ(bytes, wav.size() - 44);
        // Two bytes a sample and one channel: 88200 bytes last exactly one second.
        const double seconds = bytes / 2.0 / 44100.0;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int loudest = 0;
        for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
            // The 16-bit cast brings the sign back: FF FF reads as 65535 and becomes -1. Widening
            // to int before abs lets -32768 give 32768, which then fails the clipping check.
            loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(Le(wav, i, 2)))));
        }
        EXPECT_GT(loudest, 3000) << "audible";
        EXPECT_LT(loudest, 32767) << "not clipped";
    }
}

// Searches the manifest as plain text instead of parsing it, so the key must be written exactly as
// below, with one space after the colon.
TEST(GeneratedArt, ManifestListsOnlyFilesThatExist)
{
    const std::string manifest = ReadFile(kAssets / "artgen_manifest.json");
    ASSERT_FALSE(manifest.empty());
    const std::string key = "\"path\": \"";
    int listed = 0;
    // Each hit moves past the key and takes the text up to the next quote. The next search starts
    // inside that value, so an entry is not found twice.
    for (std::size_t at = manifest.find(key); at != std::string::npos; at = manifest.find(key, at)) {
        at += key.size();
        const std::string path = manifest.substr(at, manifest.find('"', at) - at);
        EXPECT_TRUE(std::filesystem::exists(kAssets / path)) << path;
        ++listed;
    }
    // Six styles of 41 pictures, 38 faces and 3 backgrounds, plus the 16 sounds make 262. The list
    // must be longer, since other pictures belong in it too.
    EXPECT_GT(listed, 6 * 41 + 16);
    // The one sound with a space in its name must be listed with the space kept.
    EXPECT_NE(manifest.find("\"Sounds/treasure open.wav\""), std::string::npos);
}
