// levelgen: the level set of the game (Relax, Hero and daily layouts), drawn from shape families, checked to deal
// with the game's own dealer and written as level files. Also prints boards for review.
//
//   levelgen --out DIR                     write DIR/Levels/{Relax,Hero,Daily}/level_<n>.json and the manifest
//   levelgen --preview N [--mode MODE]     print level N of MODE (Relax, Hero or Daily; Relax by default)
//   levelgen --stats [--mode MODE]         print tile counts, layers and limits per chapter
//   levelgen --family NAME                 print every catalogue board of a family
//   levelgen --catalogue                   print how many boards each family offers, by tile count and layers
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/LevelPlanner.h"
#include "tools/levelgen/LevelSetWriter.h"
#include "tools/levelgen/ShapeLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace levelgen;

// WriteAll pairs these with its plans by position, so this order is also the order in which the
// sets are written and listed in the manifest.
constexpr LevelMode kModes[] = {LevelMode::Relax, LevelMode::Hero, LevelMode::Daily};

// Compares with the planner's folder names, so the spelling on the command line is that of the
// output folders, exact in case. A name outside kModes gives nullopt, which main answers with the
// usage text.
std::optional<LevelMode> ParseMode(const std::string& text)
{
    for (const LevelMode mode : kModes)
        if (text == LevelPlanner::FolderName(mode))
            return mode;
    return std::nullopt;
}

// Exit code 2 stands for a request that can't be met as typed (Preview and Family return it too),
// 1 for a run that failed, 0 for success.
int Usage()
{
    std::fputs("usage: levelgen --out DIR | --preview N [--mode Relax|Hero|Daily] | --stats [--mode MODE] | "
               "--family NAME | --catalogue\n",
        stderr);
    return 2;
}

void PrintBoard(const CatalogueEntry& entry)
{
    fmt::print("{} (size {}, height {}, style {}): {} tiles, {} layers, {} uncovered, {}\n", entry.Family, entry.Size,
        entry.Height, entry.Style, entry.Count, entry.Layers, entry.TopCount,
        entry.Mirrored ? "mirrored" : "not mirrored");
    // The picture goes in as an argument, not as the format string, so a brace in it would be
    // printed as it is.
    fmt::print("{}", entry.Board.Picture());
}

int Preview(Catalogue& catalogue, LevelMode mode, int id)
{
    // Checked before planning, because id is used below as a direct index into the plan. Ids count
    // from 0, as the level files do.
    if (id < 0 || id >= LevelPlanner::FileCount(mode)) {
        fmt::print(stderr, "levelgen: {} has files 0 to {}\n", LevelPlanner::FolderName(mode),
            LevelPlanner::FileCount(mode) - 1);
        return 2;
    }
    LevelPlanner planner(catalogue);
    // The whole mode is planned even for one level; the level is then picked out of the finished
    // plan.
    const std::vector<PlannedLevel> plan = planner.Plan(mode);
    const PlannedLevel& level = plan[static_cast<size_t>(id)];
    // A planned level holds no board of its own: Entry is an index into the entries of the same
    // catalogue the planner was given.
    const CatalogueEntry& entry = catalogue.Entries()[static_cast<size_t>(level.Entry)];
    // Chapters hold 50 levels and both numbers are shown from 1: id 137 is chapter 137 / 50 + 1 =
    // 3, level 137 % 50 + 1 = 38.
    fmt::print("{} level {} (chapter {}, level {}): target {} tiles, limit {} s for three stars\n",
        LevelPlanner::FolderName(mode), id, id / 50 + 1, id % 50 + 1, level.Target.Tiles, level.Limit);
    PrintBoard(entry);
    return 0;
}

int Stats(Catalogue& catalogue, LevelMode mode)
{
    LevelPlanner planner(catalogue);
    const std::vector<PlannedLevel> plan = planner.Plan(mode);
    fmt::print("{}: chapter  tiles(min-avg-max)  layers(min-max)  limit(min-max)  families\n",
        LevelPlanner::FolderName(mode));
    // One row per chapter of 50. The last may be shorter: a plan of 120 gives 0-49, 50-99 and
    // 100-119. The loop enters only with start below the plan size, so a chapter has at least one
    // level and the average never divides by zero.
    for (size_t start = 0; start < plan.size(); start += 50) {
        // The minimums start above and the maximums below the expected values, so that the first
        // level of the chapter sets both.
        int minTiles = 1 << 30, maxTiles = 0, sumTiles = 0, minLayers = 99, maxLayers = 0, minLimit = 1 << 30,
            maxLimit = 0;
        std::vector<std::string> families;
        const size_t end = std::min(plan.size(), start + 50);
        for (size_t i = start; i < end; ++i) {
            const CatalogueEntry& e = catalogue.Entries()[static_cast<size_t>(plan[i].Entry)];
            minTiles = std::min(minTiles, e.Count);
            maxTiles = std::max(maxTiles, e.Count);
            sumTiles += e.Count;
            minLayers = std::min(minLayers, e.Layers);
            maxLayers = std::max(maxLayers, e.Layers);
            minLimit = std::min(minLimit, plan[i].Limit);
            maxLimit = std::max(maxLimit, plan[i].Limit);
            // Keeps each family name once; only the number of different families is printed.
            if (std::find(families.begin(), families.end(), e.Family) == families.end())
                families.push_back(e.Family);
        }
        // The average is a whole-number division, rounded down: 3620 tiles over 50 levels show as
        // 72.
        fmt::print("  {:3}  {:3}-{:3}-{:3}  {}-{}  {:3}-{:3}  {}\n", start / 50 + 1, minTiles,
            sumTiles / static_cast<int>(end - start), maxTiles, minLayers, maxLayers, minLimit, maxLimit,
            families.size());
    }
    return 0;
}

int Family(Catalogue& catalogue, const std::string& name)
{
    // Counts boards found in the catalogue, not names in the library, so a name is accepted only
    // when at least one of its boards was kept.
    int shown = 0;
    for (const CatalogueEntry& entry : catalogue.Entries())
        if (entry.Family == name) {
            PrintBoard(entry);
            fmt::print("\n");
            ++shown;
        }
    if (shown == 0) {
        fmt::print(stderr, "levelgen: no family \"{}\"; families:", name);
        for (const ShapeFamily& f : ShapeLibrary::Families())
            fmt::print(stderr, " \"{}\"", f.Name);
        fmt::print(stderr, "\n");
        return 2;
    }
    return 0;
}

int PrintCatalogue(const Catalogue& catalogue)
{
    const std::vector<ShapeFamily>& families = ShapeLibrary::Families();
    fmt::print("{} boards. family: boards, tiles min-max, layers min-max\n", catalogue.Entries().size());
    for (size_t f = 0; f < families.size(); ++f) {
        int boards = 0, minTiles = 1 << 30, maxTiles = 0, minLayers = 99, maxLayers = 0;
        // Entries are matched by FamilyIndex, the family's position in ShapeLibrary::Families(),
        // so f has to run over that same list in its own order.
        for (const CatalogueEntry& e : catalogue.Entries())
            if (e.FamilyIndex == static_cast<int>(f)) {
                ++boards;
                minTiles = std::min(minTiles, e.Count);
                maxTiles = std::max(maxTiles, e.Count);
                minLayers = std::min(minLayers, e.Layers);
                maxLayers = std::max(maxLayers, e.Layers);
            }
        fmt::print("  {:12} {:3}  {:3}-{:3}  {}-{}\n", families[f].Name, boards, minTiles, maxTiles, minLayers,
            maxLayers);
    }
    fmt::print("boards by tiles (rows, in steps of 12) and layers (columns 1 to 7):\n");
    // Each row covers 12 tile counts with both ends included: a row starting at 48 counts boards
    // of 48 to 59 tiles. The last row may reach past kMaxTiles.
    for (int low = Catalogue::kMinTiles; low <= Catalogue::kMaxTiles; low += 12) {
        fmt::print("  {:3}-{:3}", low, low + 11);
        for (int layers = 1; layers <= 7; ++layers)
            fmt::print(" {:4}", std::count_if(catalogue.Entries().begin(), catalogue.Entries().end(),
                                    [&](const CatalogueEntry& e) {
                                        // Layers are capped at 7 for the count, so the last column
                                        // means 7 or more: a board of 9 layers is counted there.
                                        return e.Count >= low && e.Count < low + 12
                                            && std::min(e.Layers, 7) == layers;
                                    }));
        fmt::print("\n");
    }
    return 0;
}

// Plans every mode first, then writes the level files, then the manifest. The first failed write
// ends the run with 1, so the manifest is written only after every level file was.
int WriteAll(Catalogue& catalogue, const std::string& root, std::chrono::steady_clock::time_point started)
{
    LevelPlanner planner(catalogue);
    LevelSetWriter writer(catalogue, root);
    std::vector<std::vector<PlannedLevel>> plans;
    for (const LevelMode mode : kModes)
        plans.push_back(planner.Plan(mode));
    const auto planned = std::chrono::steady_clock::now();
    std::string error;
    // Holds pointers into plans, so plans must not grow or be destroyed until WriteManifest is
    // done; growing could move its elements and leave the pointers dangling.
    std::vector<std::pair<LevelMode, const std::vector<PlannedLevel>*>> manifest;
    size_t files = 0;
    for (size_t m = 0; m < plans.size(); ++m) {
        if (!writer.Write(kModes[m], plans[m], &error)) {
            fmt::print(stderr, "levelgen: {}\n", error);
            return 1;
        }
        manifest.push_back({kModes[m], &plans[m]});
        files += plans[m].size();
    }
    if (!writer.WriteManifest(manifest, &error)) {
        fmt::print(stderr, "levelgen: {}\n", error);
        return 1;
    }
    // Refused boards are only reported; they don't change the exit code.
    for (const std::string& refusal : catalogue.Refusals())
        fmt::print("levelgen: refused {}\n", refusal);
    const auto done = std::chrono::steady_clock::now();
    // Part milliseconds are cut off, so 1999.8 ms prints as 1999.
    auto ms = [](auto from, auto to) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    };
    // Both times count from the start of main, so the planning time also includes building the
    // catalogue.
    fmt::print("levelgen: {} level files in {} ms ({} ms to plan); {} boards in the catalogue, {} checked, {} "
               "refused by the deal check, {} restarts in the trial deals\n",
        files, ms(started, done), ms(started, planned), catalogue.Entries().size(), catalogue.CheckedCount(),
        catalogue.RejectedCount(), catalogue.TotalRestarts());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> out, family;
    std::optional<int> preview;
    bool stats = false;
    bool listCatalogue = false;
    LevelMode mode = LevelMode::Relax;
    // All arguments are read before anything runs, so --mode may stand before or after the action
    // it applies to. An option that lacks its value fails the hasValue tests and ends in the usage
    // text.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--preview" && hasValue) {
            char* end = nullptr;
            const long value = std::strtol(args[++i].c_str(), &end, 10);
            // The number must use up the whole text: "12x" stops at the x and is refused. "-1"
            // passes here and is turned down by the range check in Preview.
            if (!end || *end != '\0')
                return Usage();
            preview = static_cast<int>(value);
        } else if (a == "--mode" && hasValue) {
            const std::optional<LevelMode> parsed = ParseMode(args[++i]);
            if (!parsed)
                return Usage();
            mode = *parsed;
        } else if (a == "--catalogue") {
            listCatalogue = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--family" && hasValue) {
            family = args[++i];
        } else {
            return Usage();
        }
    }
    // --mode alone asks for nothing, so it isn't enough to run.
    if (!out && !preview && !stats && !family && !listCatalogue)
        return Usage();

    try {
        Catalogue catalogue;
        // Problems are warnings on stderr; the chosen action still runs.
        for (const std::string& problem : catalogue.Problems())
            fmt::print(stderr, "levelgen: warning: {}\n", problem);
        // One action runs per call, the first in this order: family, catalogue, preview, stats,
        // write. With both --out and --stats the statistics are printed and no level is written.
        if (family)
            return Family(catalogue, *family);
        if (listCatalogue)
            return PrintCatalogue(catalogue);
        if (preview)
            return Preview(catalogue, mode, *preview);
        if (stats)
            return Stats(catalogue, mode);
        // out is surely set here: at least one action was given, and the other four have already
        // returned.
        return WriteAll(catalogue, *out, started);
    } catch (const std::exception& e) {
        fmt::print(stderr, "levelgen: {}\n", e.what());
        return 1;
    }
}
