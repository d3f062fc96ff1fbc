#pragma once

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/LevelPlanner.h"

#include <string>
#include <vector>

namespace levelgen {

// Writes the level files of a planned set under <root>/Levels/<Mode>/level_<n>.json, and a manifest at
// <root>/levelgen_manifest.json listing every file with its family, tile count, layers and limit (the build's
// stamp for the set). The manifest is written last, so a run that fails leaves no stamp and the build runs the
// tool again.
class LevelSetWriter {
public:
    LevelSetWriter(const Catalogue& catalogue, std::string root);

    // The text of one level file.
    static std::string LevelText(const PlannedLevel& level, const CatalogueEntry& entry);

    // False, with `error` set, when a file cannot be written.
    bool Write(LevelMode mode, const std::vector<PlannedLevel>& plan, std::string* error);
    bool WriteManifest(const std::vector<std::pair<LevelMode, const std::vector<PlannedLevel>*>>& plans,
        std::string* error);

private:
    const Catalogue& m_Catalogue;
    std::string m_Root;
};

} // namespace levelgen
