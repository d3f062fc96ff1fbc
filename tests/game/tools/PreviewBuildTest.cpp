// The headless run of the preview tool that the build makes: what it draws, what it records, and when it draws
// nothing because the level set, its settings and its drawing are those of the last run.
#include "tests/support/TempFolder.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/GameLevel.h"
#include "game/tools/PreviewBuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

using game::PreviewBuildOptions;
using game::PreviewBuildResult;
using testsupport::TempFolder;

// Lays the tiles in one row, two units apart: three tiles stand at x 0, 2 and 4. A different tile
// count changes the file's content, which is how a test makes a level count as changed.
std::string LevelText(int id, int tiles)
{
    game::GameLevel level;
    level.id = id;
    level.limit = 30;
    level.groupCount = 1;
    for (int i = 0; i < tiles; ++i)
        level.cardList.push_back({engine::Decimal(2 * i), engine::Decimal(0), engine::Decimal(0)});
    const engine::Json json = level;
    return json.dump();
}

// Levels 1998 and 1999 in a folder of their own; the run starts at 1997, which has no file.
class PreviewBuild : public ::testing::Test {
public:
    PreviewBuild()
    {
        m_Options.Levels = m_Root.Path().string();
        m_Options.Out = (m_Root / "StreamingAssets/Android/levelpreview").string();
        // Starting one level before the first file makes every ordinary run skip exactly one
        // level.
        m_Options.Start = 1997;
        for (const int id : {1998, 1999})
            WriteLevel(id, 2);
    }
    // The data path belongs to the whole process, so it is cleared for the tests that follow.
    ~PreviewBuild() override { engine::Application::SetPersistentDataPath(""); }

    void WriteLevel(int id, int tiles)
    {
        testsupport::WriteFile(m_Root / ("Levels/Relax/level_" + std::to_string(id) + ".json"), LevelText(id, tiles));
    }

    // Uses the options as they are at the time of the call, so a test changes m_Options first. The
    // log capture lasts only as long as the run.
    PreviewBuildResult Run()
    {
        engine::LogCapture quiet;
        return game::RunPreviewBuild(m_Options);
    }

    // Takes the number in the file name, which is the level id plus one: level 1999 is
    // Picture(2000).
    std::filesystem::path Picture(int number) const
    {
        return std::filesystem::path(m_Options.Out) / ("preview_" + std::to_string(number) + ".png");
    }

    // The record lies beside the picture folder, not in it. Parsing throws if the record is
    // missing or damaged, so call this after a successful run.
    engine::Json Record() const
    {
        return engine::Json::parse(testsupport::ReadFile(m_Root / "StreamingAssets/Android/previewgen_manifest.json"));
    }

    // Public because the change functions below reach these members through a reference to this
    // class, which protected access would not allow from a test derived from it.
    TempFolder m_Root;
    PreviewBuildOptions m_Options;
};

TEST_F(PreviewBuild, DrawsEveryLevelFromTheStartAndRecordsTheRun)
{
    // Left by an earlier run: its pictures go, anything else in the folder stays.
    testsupport::WriteFile(Picture(1), "old");
    // This number belongs to level 1997, which is in the range of the run but has no file. Its old
    // picture must go even though nothing replaces it.
    testsupport::WriteFile(Picture(1998), "old");
    // Has the prefix and extension of a picture but no number, so the clearing must look at the
    // whole name.
    testsupport::WriteFile(std::filesystem::path(m_Options.Out) / "preview_notes.png", "kept");
    const PreviewBuildResult result = Run();
    ASSERT_TRUE(result.Ok);
    EXPECT_FALSE(result.UpToDate);
    EXPECT_EQ(result.Written, 2);
    EXPECT_EQ(result.Skipped, std::vector<int>{1997}) << "a level without a file is passed over";
    for (const int number : {1999, 2000})
        EXPECT_TRUE(std::filesystem::is_regular_file(Picture(number))) << number;
    for (const int number : {1, 1998})
        EXPECT_FALSE(std::filesystem::exists(Picture(number))) << number;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_Options.Out) / "preview_notes.png"));

    const engine::Json record = Record();
    EXPECT_EQ(record.at("start").get<int>(), 1997);
    // The options set no size, so this is the default.
    EXPECT_EQ(record.at("size").get<int>(), 128);
    // The record lists level ids, one lower than the numbers of the pictures.
    EXPECT_EQ(record.at("written").get<std::vector<int>>(), (std::vector<int>{1998, 1999}));
    EXPECT_EQ(record.at("skipped").get<std::vector<int>>(), std::vector<int>{1997});
    EXPECT_EQ(record.at("stamp").get<std::string>().size(), 32u);
}

TEST_F(PreviewBuild, AnUnchangedLevelSetIsNotDrawnAgain)
{
    ASSERT_TRUE(Run().Ok);
    // An equal write time after the second run proves that the file was left alone, not replaced
    // by an identical one.
    const auto drawn = std::filesystem::last_write_time(Picture(2000));
    const PreviewBuildResult again = Run();
    EXPECT_TRUE(again.Ok);
    EXPECT_TRUE(again.UpToDate);
    // The count covers the pictures that stand for the level set, so it is 2 although this run
    // drew none.
    EXPECT_EQ(again.Written, 2);
    EXPECT_EQ(std::filesystem::last_write_time(Picture(2000)), drawn);

    testsupport::WriteFile(Picture(5), "a stray picture");
    EXPECT_TRUE(Run().UpToDate);
    EXPECT_FALSE(std::filesystem::exists(Picture(5))) << "a picture of no drawn level goes without a redraw";
    EXPECT_TRUE(std::filesystem::exists(Picture(2000)));
}

TEST_F(PreviewBuild, AnyChangeToWhatThePicturesShowDrawsThemAgain)
{
    struct Case {
        const char* name;
        std::function<void(PreviewBuild&)> change;
    };
    // Changes add up, as nothing but Force is undone: the file for 1997, size 64 and start 1998
    // remain in effect for the cases after them.
    const Case cases[] = {
        {"a level file changed", [](PreviewBuild& t) { t.WriteLevel(1999, 4); }},
        {"a level file added", [](PreviewBuild& t) { t.WriteLevel(1997, 2); }},
        {"a picture gone", [](PreviewBuild& t) { std::filesystem::remove(t.Picture(1999)); }},
        {"another size", [](PreviewBuild& t) { t.m_Options.Size = 64; }},
        {"another start", [](PreviewBuild& t) { t.m_Options.Start = 1998; }},
        {"a record that does not parse",
            [](PreviewBuild& t) {
                // A record cut off in the middle must count as no record and lead to a new
                // drawing, not to a failed run.
                testsupport::WriteFile(t.m_Root / "StreamingAssets/Android/previewgen_manifest.json", "{\"stamp\": ");
            }},
        {"asked to", [](PreviewBuild& t) { t.m_Options.Force = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first run takes in whatever the case before left behind. The second must then find
        // nothing to do, so a redraw after the change can only come from that change.
        ASSERT_TRUE(Run().Ok);
        ASSERT_TRUE(Run().UpToDate);
        c.change(*this);
        const PreviewBuildResult result = Run();
        EXPECT_TRUE(result.Ok);
        EXPECT_FALSE(result.UpToDate);
        // Picture 1999 shows level 1998, which every case still includes, even the one that starts
        // there.
        EXPECT_TRUE(std::filesystem::is_regular_file(Picture(1999)));
        // A forced run is never up to date, so with Force left on, the check at the top of the
        // loop would fail for any case placed after this one.
        m_Options.Force = false;
    }
}

TEST_F(PreviewBuild, AnOutputFolderThatCannotBeMadeFailsTheRun)
{
    // A regular file stands where the parent folder would have to be, so creating the output
    // folder fails on any platform.
    testsupport::WriteFile(m_Root / "blocked", "a file, not a folder");
    m_Options.Out = (m_Root / "blocked/levelpreview").string();
    const PreviewBuildResult result = Run();
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Written, 0);
}

// The run keeps its data in the output folder and hands the caller's data folder back, set or not.
TEST_F(PreviewBuild, TheDataFolderIsPutBackAfterTheRun)
{
    const std::string own = (m_Root / "data").string();
    for (const std::string& before : {std::string(), own}) {
        SCOPED_TRACE(before.empty() ? "none set" : "a folder set");
        engine::Application::SetPersistentDataPath(before);
        ASSERT_TRUE(Run().Ok);
        // The setter returns the path it replaces, so this call reads what the run left behind and
        // clears it at the same time.
        EXPECT_EQ(engine::Application::SetPersistentDataPath(""), before);
    }
}

} // namespace
