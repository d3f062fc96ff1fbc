// The generated level set as the game will read it: every file of the three folders is a well-formed level whose
// board is centred, fits the screen, deals with the game's own dealer and follows the difficulty curve.
#include "engine/core/Random.h"
#include "engine/json/Decimal.h"
#include "engine/json/Json.h"
#include "game/board/CardController.h"
#include "game/data/DataManager.h"
#include "game/data/GameLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using engine::Decimal;
using game::GameLevel;

enum class Folder { Relax, Hero, Daily };

struct FolderInfo {
    Folder Kind;
    const char* Name;
    int Files;
};

constexpr FolderInfo kFolders[] = {{Folder::Relax, "Relax", 2000}, {Folder::Hero, "Hero", 2000},
    {Folder::Daily, "Daily", 367}};

// Ten tiles across and eleven down at most, in half-tile units between the outermost centres.
constexpr int kMaxWidth = 18;
constexpr int kMaxHeight = 20;

struct LevelFile {
    Folder Kind;
    int Number = 0;
    GameLevel Level;
    // Positions in quarter-tile units (twice the half-tile value), exact for halves.
    std::vector<std::tuple<int, int, int>> Cells;
};

std::string Label(Folder kind, int number)
{
    return std::string(kFolders[static_cast<int>(kind)].Name) + "/level_" + std::to_string(number);
}

bool TwiceWhole(const Decimal& value, int& out)
{
    const Decimal twice = value + value;
    if (!twice.IsInteger())
        return false;
    out = twice.ToInt();
    return true;
}

// Reads one file and checks the format; problems go to `problems`, prefixed with the file.
bool ReadLevelFile(Folder kind, int number, LevelFile& file, std::vector<std::string>& problems)
{
    const std::string label = Label(kind, number);
    auto fail = [&](const std::string& what) {
        problems.push_back(label + ": " + what);
        return false;
    };
    std::ifstream in(std::string(MAHJONG_BUILD_ASSETS) + "/Levels/" + kFolders[static_cast<int>(kind)].Name
        + "/level_" + std::to_string(number) + ".json");
    if (!in)
        return fail("missing");
    std::stringstream text;
    text << in.rdbuf();
    const engine::JsonParseResult parsed = engine::ParseJson(text.str());
    if (!parsed)
        return fail("not JSON: " + parsed.error);
    const engine::Json& json = *parsed.value;
    if (!json.is_object())
        return fail("not an object");
    for (const char* key : {"id", "limit", "groupCount"})
        if (!json.contains(key) || !json[key].is_number_integer())
            return fail(std::string("no whole number \"") + key + "\"");
    if (!json.contains("cardList") || !json["cardList"].is_array())
        return fail("no array \"cardList\"");
    for (const engine::Json& entry : json["cardList"])
        if (!entry.is_array() || entry.size() != 3 || !std::all_of(entry.begin(), entry.end(), [](const auto& v) {
                return v.is_number();
            }))
            return fail("a \"cardList\" entry that is not three numbers: " + engine::DumpJson(entry));
    std::string error;
    if (!engine::JsonGet(json, file.Level, &error))
        return fail("not a level: " + error);
    file.Kind = kind;
    file.Number = number;
    for (const game::LayoutPosition& p : file.Level.cardList) {
        int x = 0, y = 0;
        if (!TwiceWhole(p[0], x) || !TwiceWhole(p[1], y) || !p[2].IsInteger())
            return fail("a position off the half-unit grid: " + p[0].ToString() + ", " + p[1].ToString());
        file.Cells.emplace_back(x, y, p[2].ToInt());
    }
    return true;
}

// The board's own rules: what the game and the screen need of every layout.
void CheckBoard(const LevelFile& file, std::vector<std::string>& problems)
{
    const std::string label = Label(file.Kind, file.Number);
    auto fail = [&](const std::string& what) { problems.push_back(label + ": " + what); };
    const GameLevel& level = file.Level;
    if (level.id != file.Number)
        fail("id " + std::to_string(level.id));
    if (level.limit <= 0)
        fail("limit " + std::to_string(level.limit));
    const int count = static_cast<int>(file.Cells.size());
    if (count == 0 || count % 2 != 0)
        fail(std::to_string(count) + " tiles, not an even count");
    std::set<int> layersUsed;
    std::set<std::tuple<int, int, int>> distinct;
    int previousLayer = 0;
    for (const auto& [x, y, layer] : file.Cells) {
        if (layer < 0 || layer >= level.groupCount)
            fail("layer " + std::to_string(layer) + " outside groupCount " + std::to_string(level.groupCount));
        if (layer < previousLayer)
            fail("a lower layer after a higher one in cardList");
        previousLayer = layer;
        layersUsed.insert(layer);
        if (!distinct.insert({x, y, layer}).second)
            fail("two tiles on one position");
    }
    if (static_cast<int>(layersUsed.size()) != level.groupCount)
        fail("groupCount " + std::to_string(level.groupCount) + " but " + std::to_string(layersUsed.size())
            + " layers hold tiles");
    // Tiles of one layer never overlap: centres at least a tile width or a tile height apart (4 quarter units).
    // Sorted by layer and x, only the next few tiles can be that close.
    std::vector<std::tuple<int, int, int>> sorted;
    for (const auto& [x, y, layer] : file.Cells)
        sorted.emplace_back(layer, x, y);
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size(); ++j) {
            const auto& [al, ax, ay] = sorted[i];
            const auto& [bl, bx, by] = sorted[j];
            if (bl != al || bx - ax >= 4)
                break;
            if (std::abs(ay - by) < 4)
                fail("overlapping tiles on layer " + std::to_string(al));
        }
    if (file.Cells.empty())
        return;
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (const auto& [x, y, layer] : file.Cells) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Centre of the bounding box within half a tile (one half-tile unit, two quarter units) of the origin.
    if (std::abs(minX + maxX) > 4 || std::abs(minY + maxY) > 4)
        fail("not centred");
    if (maxX - minX > 2 * kMaxWidth || maxY - minY > 2 * kMaxHeight)
        fail("wider or taller than the screen allows");
}

struct ReadResult {
    std::vector<LevelFile> Files; // in folder order, then by number
    std::vector<std::string> Problems;
};

// Reads the files that `wanted` picks, on a few threads: parsing thousands of files is the slow part under the
// sanitizers.
template <class Wanted>
ReadResult ReadFiles(const Wanted& wanted)
{
    std::vector<std::pair<Folder, int>> names;
    for (const FolderInfo& folder : kFolders)
        for (int n = 0; n < folder.Files; ++n)
            if (wanted(folder.Kind, n))
                names.emplace_back(folder.Kind, n);
    std::vector<LevelFile> files(names.size());
    std::vector<char> read(names.size(), 0);
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::vector<std::string>> problems(workers);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (size_t i = w; i < names.size(); i += workers)
                read[i] = ReadLevelFile(names[i].first, names[i].second, files[i], problems[w]);
        });
    for (std::thread& t : threads)
        t.join();
    ReadResult result;
    for (size_t i = 0; i < files.size(); ++i)
        if (read[i])
            result.Files.push_back(std::move(files[i]));
    for (const std::vector<std::string>& p : problems)
        result.Problems.insert(result.Problems.end(), p.begin(), p.end());
    return result;
}

void ExpectNone(const char* rule, const std::vector<std::string>& problems)
{
    EXPECT_TRUE(problems.empty()) << rule << ": " << problems.size() << " problems, the first: " << problems.front();
}

// Tile counts, layers, face-down levels and limits over the whole set.
void CheckCurve(const std::vector<LevelFile>& files, std::vector<std::string>& problems)
{
    std::map<std::pair<Folder, int>, std::pair<int, int>> chapters; // (folder, chapter) -> (tiles, layers) summed
    for (const LevelFile& file : files) {
        const std::string label = Label(file.Kind, file.Number);
        const int count = static_cast<int>(file.Cells.size());
        const int pairs = count / 2;
        if (file.Kind == Folder::Relax && file.Number < 50 && (count < 12 || count > 36))
            problems.push_back(label + ": " + std::to_string(count) + " tiles in the first chapter");
        if (count > 144)
            problems.push_back(label + ": " + std::to_string(count) + " tiles");
        // Ten face-down tiles on every fifth level and every daily puzzle; when the uncovered tiles run short they
        // come from the layers under the top one, so a one-layer board would get none.
        if ((file.Kind == Folder::Daily || file.Number % 5 == 4) && file.Level.groupCount < 2)
            problems.push_back(label + ": a face-down level with one layer");
        // Three stars for clearing within `limit` seconds: at least two seconds per pair, at most about four.
        if (file.Level.limit < 2 * pairs || file.Level.limit > 4 * pairs + 40)
            problems.push_back(label + ": limit " + std::to_string(file.Level.limit) + " for " + std::to_string(pairs)
                + " pairs");
        auto& [tiles, layers] = chapters[{file.Kind, file.Number / 50}];
        tiles += count;
        layers += file.Level.groupCount;
    }
    for (const Folder kind : {Folder::Relax, Folder::Hero})
        for (int chapter = 1; chapter < 12; ++chapter)
            if (chapters[{kind, chapter}].first <= chapters[{kind, chapter - 1}].first)
                problems.push_back(std::string(kFolders[static_cast<int>(kind)].Name) + " chapter "
                    + std::to_string(chapter + 1) + " is not larger than the one before");
    if (chapters[{Folder::Relax, 39}].first < 50 * 100)
        problems.push_back("the last Relax chapter averages under 100 tiles");
    // Hero boards stack higher than the Relax boards of the same chapter.
    for (const int chapter : {0, 10, 39})
        if (chapters[{Folder::Hero, chapter}].second <= chapters[{Folder::Relax, chapter}].second)
            problems.push_back("Hero chapter " + std::to_string(chapter + 1) + " is not higher than Relax");
}

TEST(LevelSet, EveryFileIsACentredLevelOnTheDifficultyCurve)
{
    // One test, so that the thousands of files are read once.
    const ReadResult set = ReadFiles([](Folder, int) { return true; });
    ExpectNone("format", set.Problems);
    EXPECT_EQ(set.Files.size(), 2000u + 2000u + 367u);
    std::vector<std::string> board;
    for (const LevelFile& file : set.Files)
        CheckBoard(file, board);
    ExpectNone("board", board);
    std::vector<std::string> curve;
    CheckCurve(set.Files, curve);
    ExpectNone("curve", curve);
}

TEST(LevelSet, SampledBoardsDealWithTheGamesDealer)
{
    // Every board of the first chapter, then a spread sample, keeps the test quick under the sanitizers. Relax
    // files are also played in Combo, which deals with the other pass sizes.
    const ReadResult sample = ReadFiles([](Folder kind, int n) {
        return kind == Folder::Daily ? n % 4 == 0 : n < 50 || n % 9 == 4;
    });
    ExpectNone("format", sample.Problems);
    engine::Random::Seed(0x5A3B1E);
    int dealt = 0;
    for (const LevelFile& file : sample.Files) {
        std::vector<bool> rows;
        if (file.Kind != Folder::Hero)
            rows.push_back(true);
        if (file.Kind != Folder::Daily)
            rows.push_back(false);
        const int count = static_cast<int>(file.Level.cardList.size());
        for (const bool relaxRow : rows) {
            std::string problem;
            const auto faces = game::CardController::GroupValues(game::CardController::ResolveLevel(count),
                file.Level.cardList, file.Level.groupCount, game::CardController::PassSize(count, relaxRow), nullptr,
                &problem);
            EXPECT_TRUE(faces.has_value()) << Label(file.Kind, file.Number) << ": " << problem;
            ++dealt;
        }
    }
    EXPECT_GT(dealt, 800);
}

struct ReadCase {
    const char* name;
    game::GameMode mode;
    int levelId;
    int expectedId; // the id the file carries
};

const ReadCase kReadCases[] = {
    {"first Relax level", game::GameMode::Relax, 0, 0},
    {"last Relax file", game::GameMode::Relax, 1999, 1999},
    {"ids from 2000 cycle from file 400", game::GameMode::Relax, 2000, 400},
    {"Combo reads the Relax files", game::GameMode::Combo, 57, 57},
    {"last Hero file", game::GameMode::Hero, 3599, 1999},
    {"daily fallback", game::GameMode::Daily, 0, 0},
    {"last day of a leap year", game::GameMode::Daily, 366, 366},
    {"day above 370 reads the fallback", game::GameMode::Daily, 371, 0},
};

TEST(LevelSetReading, TheGameFindsTheFilesThroughItsResourcePaths)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        const std::optional<GameLevel> level = c.mode == game::GameMode::Daily
            ? game::DataManager::GetDailyLevel(c.levelId)
            : game::DataManager::GetLevel(c.levelId, c.mode);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(level->id, c.expectedId);
        EXPECT_FALSE(level->cardList.empty());
    }
}

} // namespace
