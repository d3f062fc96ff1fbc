#pragma once

#include "tools/artgen/GlyphRenderer.h"

#include <string>

namespace artgen {

// Runs every painter and the sound bank into one output tree and writes the manifest last, so that a
// manifest on disk means a complete run.
class ArtGenerator {
public:
    struct Options {
        std::string OutputRoot;
        FontFiles Fonts;
    };

    explicit ArtGenerator(Options options);

    // False when a font could not be opened or a file could not be written (each logged).
    bool Run();

private:
    Options m_Options;
};

} // namespace artgen
