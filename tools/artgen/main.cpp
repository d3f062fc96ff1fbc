// artgen: writes the game's generated art and sounds into the build's assets folder.
//   artgen --out <assets folder> --symbola <ttf> --dejavu <ttf> --dejavu-bold <ttf>
// Everything is drawn from the fonts and from code, with fixed seeds: two runs write the same bytes.

#include "tools/artgen/ArtGenerator.h"

#include <SDL2/SDL_ttf.h>
#include <fmt/core.h>

#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    artgen::ArtGenerator::Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--out") {
            options.OutputRoot = value;
        } else if (key == "--symbola") {
            options.Fonts.Symbola = value;
        } else if (key == "--dejavu") {
            options.Fonts.DejaVu = value;
        } else if (key == "--dejavu-bold") {
            options.Fonts.DejaVuBold = value;
        } else {
            fmt::print(stderr, "artgen: unknown option {}\n", key);
            return 2;
        }
    }
    if (options.OutputRoot.empty() || options.Fonts.Symbola.empty() || options.Fonts.DejaVu.empty() ||
        options.Fonts.DejaVuBold.empty()) {
        fmt::print(stderr, "usage: artgen --out DIR --symbola TTF --dejavu TTF --dejavu-bold TTF\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        fmt::print(stderr, "artgen: cannot start the font renderer: {}\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        artgen::ArtGenerator generator(options);
        status = generator.Run() ? 0 : 1;
    }
    TTF_Quit();
    return status;
}
