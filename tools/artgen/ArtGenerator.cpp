#include "tools/artgen/ArtGenerator.h"

#include "tools/artgen/BackdropPainter.h"
#include "tools/artgen/CardStyles.h"
#include "tools/artgen/OutputTree.h"
#include "tools/artgen/SoundBank.h"
#include "tools/artgen/SpritePainter.h"
#include "tools/artgen/Synth.h"
#include "tools/artgen/TilePainter.h"

#include <SDL2/SDL_image.h>
#include <fmt/core.h>

#include <future>

namespace artgen {

ArtGenerator::ArtGenerator(Options options) : m_Options(std::move(options)) {}

bool ArtGenerator::Run()
{
    GlyphRenderer glyphs;
    if (!glyphs.Open(m_Options.Fonts)) {
        return false;
    }
    // Backgrounds and sounds need no fonts: they are made beside the tiles and sprites, which share
    // the (single-threaded) font renderer, and written after them so the manifest order stays fixed.
    auto backdrops = std::async(std::launch::async, [] { return BackdropPainter().PaintAll(); });
    auto sounds = std::async(std::launch::async, [] { return SoundBank().RenderAll(); });

    // Loads the PNG writer before the encoding threads start using it.
    IMG_Init(IMG_INIT_PNG);
    OutputTree out(m_Options.OutputRoot);
    const TilePainter tiles(glyphs);
    for (const CardStyle& style : CardStyles()) {
        tiles.WriteBundle(style, out);
    }
    SpritePainter(glyphs, tiles).WriteAll(out);
    for (Picture& p : backdrops.get()) {
        out.Write(std::move(p));
    }
    for (const Recording& r : sounds.get()) {
        out.Write(r, Synth::SampleRate);
    }
    const bool ok = out.Finish();
    IMG_Quit();
    if (!ok) {
        fmt::print(stderr, "artgen: {} files could not be written\n", out.FailureCount());
        return false;
    }
    fmt::print("artgen: wrote {} files under {}\n", out.FileCount(), out.Root().string());
    return true;
}

} // namespace artgen
