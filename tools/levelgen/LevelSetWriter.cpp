/*
 * Turns planned levels into JSON files on disk. Write makes the folder of one mode and lets a few
 * threads write its level files, with the text of a level built by LevelText from the plan and the
 * catalogue entry it points at; WriteManifest lists the plans of several modes in a single file.
 * Both report failure by returning false and filling `error`, which must point at a string. The
 * threads share the plan and the catalogue without locks, so neither may change while Write runs.
 */
#include "tools/levelgen/LevelSetWriter.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace levelgen {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string* error)
{
    // Binary mode keeps line ends as plain newlines on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream buffers, so a full disk may show only at the flush; the test has to come after
    // it.
    out.flush();
    if (!out) {
        *error = fmt::format("cannot write {}", path.string());
        return false;
    }
    return true;
}

} // namespace

LevelSetWriter::LevelSetWriter(const Catalogue& catalogue, std::string root)
    : m_Catalogue(catalogue)
    , m_Root(std::move(root))
{
}

std::string LevelSetWriter::LevelText(const PlannedLevel& level, const CatalogueEntry& entry)
{
    // Doubled braces are fmt's escape for a literal brace.
    return fmt::format("{{\n  \"id\": {},\n  \"limit\": {},\n  \"groupCount\": {},\n  \"cardList\": {}\n}}\n",
        level.Id, level.Limit, entry.Layers, entry.Board.CardListJson("  "));
}

bool LevelSetWriter::Write(LevelMode mode, const std::vector<PlannedLevel>& plan, std::string* error)
{
    const std::filesystem::path folder = std::filesystem::path(m_Root) / "Levels" / LevelPlanner::FolderName(mode);
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        *error = fmt::format("cannot create {}: {}", folder.string(), code.message());
        return false;
    }
    // A few writers side by side: thousands of small files are bound by system calls, not by the text.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    // One slot per worker, so the threads need no lock; the slots are read only after the joins.
    std::vector<std::string> errors(workers);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        // `w` is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, w] {
            // With four workers, worker 1 writes plan indices 1, 5, 9 and so on. A worker stops at
            // its first failure while the others carry on.
            for (size_t i = w; i < plan.size(); i += workers) {
                const PlannedLevel& level = plan[i];
                const CatalogueEntry& entry = m_Catalogue.Entries()[static_cast<size_t>(level.Entry)];
                if (!WriteFile(folder / fmt::format("level_{}.json", level.Id), LevelText(level, entry), &errors[w]))
                    return;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (const std::string& e : errors)
        if (!e.empty()) {
            *error = e;
            return false;
        }
    return true;
}

bool LevelSetWriter::WriteManifest(
    const std::vector<std::pair<LevelMode, const std::vector<PlannedLevel>*>>& plans, std::string* error)
{
    std::string text = "{\n  \"generator\": \"levelgen\",\n  \"modes\": {";
    bool firstMode = true;
    for (const auto& [mode, plan] : plans) {
        // The comma goes before an item, not after it, so the last one leaves no trailing comma.
        text += fmt::format("{}\n    \"{}\": [", firstMode ? "" : ",", LevelPlanner::FolderName(mode));
        firstMode = false;
        for (size_t i = 0; i < plan->size(); ++i) {
            const PlannedLevel& level = (*plan)[i];
            const CatalogueEntry& entry = m_Catalogue.Entries()[static_cast<size_t>(level.Entry)];
            text += fmt::format("{}\n      {{\"id\": {}, \"family\": \"{}\", \"tiles\": {}, \"layers\": {}, "
                                "\"limit\": {}}}",
                i == 0 ? "" : ",", level.Id, entry.Family, entry.Count, entry.Layers, level.Limit);
        }
        text += "\n    ]";
    }
    text += "\n  }\n}\n";
    std::error_code code;
    std::filesystem::create_directories(m_Root, code);
    return WriteFile(std::filesystem::path(m_Root) / "levelgen_manifest.json", text, error);
}

} // namespace levelgen
