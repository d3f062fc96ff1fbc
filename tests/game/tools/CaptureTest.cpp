// The level preview tool in its own scene: which picture each tile gets and where, the fit of the group, the
// cleared background, the file numbering and the pace of the routine, and the scenes it refuses.
#include "tests/support/TempFolder.h"

#include "engine/app/Application.h"
#include "engine/assets/ImageFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/ui/RectTransform.h"
#include "game/tools/Capture.h"
#include "game/tools/PreviewScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Capture;
using game::GameLevel;
using game::LayoutPosition;
using game::PreviewScene;
using testsupport::TempFolder;

// Used as the side of the screen and of the square picture alike, so pixel positions can be worked
// out from this one number.
constexpr int kSize = 128;
// One step equals the wait between drawing a level and capturing it, which lets the timing tests
// count in whole frames.
constexpr float kStep = 0.1f;

// Coordinates are given as text so that 1.5 becomes an exact decimal without a detour through
// float. The text must be a valid number, because the parse result is dereferenced without a
// check.
LayoutPosition P(const std::string& x, const std::string& y, int layer)
{
    return {*engine::Decimal::Parse(x), *engine::Decimal::Parse(y), engine::Decimal(layer)};
}

// groupCount is the number of layers that take part in covering. It has to be larger than the
// highest layer used, or tiles up there cover nothing, which one of the cover cases relies on.
GameLevel Layout(std::vector<LayoutPosition> cards, int groupCount, int id = 1)
{
    GameLevel level;
    level.id = id;
    level.limit = 60;
    level.groupCount = groupCount;
    level.cardList = std::move(cards);
    return level;
}

// A scene whose routine never starts, for tests that draw by hand.
PreviewScene DrawingScene()
{
    PreviewScene scene = PreviewScene::Build(kSize, 1000);
    // Has to happen before the first engine step. These tests do step the engine, to let replaced
    // tiles disappear, and an enabled tool would then begin its own run from level 1000.
    scene.Tool->SetEnabled(false);
    return scene;
}

// The tiles now under the group (the ones a redraw has destroyed left out), in order.
std::vector<engine::Object*> Tiles(const PreviewScene& scene)
{
    std::vector<engine::Object*> tiles;
    engine::Object* group = scene.Tool->PreviewGroup.Get();
    // Children come in the order of the level's cards, so entry i of the result can be compared
    // with cardList[i].
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (!group->Child(i)->IsDestroying())
            tiles.push_back(group->Child(i));
    return tiles;
}

// Points the process-wide resource roots and data folder at temporary folders of its own, so the
// tool reads only levels written by the test and its pictures land where the test can list them.
class CaptureTest : public ::testing::Test {
protected:
    // The roots in force are copied before the body replaces them, so that the destructor can put
    // them back.
    CaptureTest() : m_Roots(engine::Resources::Roots())
    {
        engine::Screen::SetSize(kSize, kSize);
        engine::Resources::SetRoots({m_Levels.Path().string()});
        engine::Application::SetPersistentDataPath(m_Out.Path().string());
    }
    ~CaptureTest() override
    {
        engine::Resources::SetRoots(m_Roots);
        engine::Application::SetPersistentDataPath("");
    }

    // The path is the one under which the tool looks up a Relax level below a resource root. The
    // id is in the file name, and callers give the level itself the same one.
    void WriteLevel(int id, const GameLevel& level)
    {
        const engine::Json json = level;
        testsupport::WriteFile(m_Levels / ("Levels/Relax/level_" + std::to_string(id) + ".json"), json.dump());
    }

    // Steps until the routine has ended; false when it runs on past `frames`.
    bool RunToEnd(const PreviewScene& scene, int frames)
    {
        // The engine steps before the check, so at least one frame runs and a routine that has not
        // begun yet is not taken for a finished one.
        for (int i = 0; i < frames; ++i) {
            m_Engine.Step(kStep);
            if (!scene.Tool->IsRunning())
                return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so the engine declared last goes first and both
    // folders still exist while it shuts down.
    TempFolder m_Levels;
    TempFolder m_Out;
    std::vector<std::string> m_Roots;
    engine::Engine m_Engine;
};

struct CoverCase {
    const char* name;
    GameLevel level;
    // One flag per card, in the order of the level's card list.
    std::vector<bool> covered;
};

TEST_F(CaptureTest, CoveredTilesGetTheCoveredPictureAtTheBoardsPlaces)
{
    // A tile is covered if another lies on it from a higher layer, or if it has neighbours on both
    // its left and right. Neighbours half a row off still block, as in the second case, but one
    // side alone does not. From above, an offset of 1 in both directions still covers and 1.5 does
    // not. The covering tile need not be on the very next layer: in the last case it is two layers
    // up with nothing between.
    const CoverCase cases[] = {
        {"a tile under another and between two is covered, the others free",
            Layout({P("-2", "0", 0), P("0", "0", 0), P("2", "0", 0), P("0", "0", 1)}, 2), {false, true, false, false}},
        {"blocked on both sides by half-row neighbours", Layout({P("-2", "-1", 0), P("0", "0", 0), P("2", "1", 0)}, 1),
            {false, true, false}},
        {"blocked on one side only", Layout({P("0", "0", 0), P("2", "-1", 0)}, 1), {false, false}},
        {"a tile on a layer at or above the layer count covers nothing", Layout({P("0", "0", 0), P("1", "1", 1)}, 1),
            {false, false}},
        {"a tile one and a half units off above covers nothing", Layout({P("0", "0", 0), P("1.5", "0", 1)}, 2),
            {false, false}},
        {"a half-unit grid above covers", Layout({P("0", "0", 0), P("1", "-1", 2)}, 3), {true, false}},
    };
    // One scene serves all cases, so every case after the first is also a redraw over older tiles.
    const PreviewScene scene = DrawingScene();
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Tool->CreatePreview(c.level);
        const std::vector<engine::Object*> tiles = Tiles(scene);
        ASSERT_EQ(tiles.size(), c.covered.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(i);
            // The object's name tells which of the two templates the tile was made from.
            EXPECT_EQ(tiles[i]->Name(), c.covered[i] ? "PreviewCoverTile" : "PreviewTile");
            const LayoutPosition& p = c.level.cardList[i];
            const float x = p[0].ToFloat(), y = p[1].ToFloat(), layer = p[2].ToFloat();
            const engine::Vector2 at = engine::RectTransform::Of(tiles[i])->AnchoredPosition();
            // Each layer shifts a tile 17 left and 35 up. For the tile at x 1, y -1 on layer 2
            // this gives 25.5 + 98.5 - 34 = 90 across and -136 + 70 = -66 down.
            EXPECT_FLOAT_EQ(at.x, 25.5f + 98.5f * x - 17 * layer);
            EXPECT_FLOAT_EQ(at.y, 136 * y + 35 * layer);
        }
        m_Engine.Step(kStep); // the replaced tiles go at the end of the frame
    }
    scene.Tool->CreatePreview(Layout({P("0", "0", 0)}, 1));
    // ChildCount also counts tiles that are marked for destruction, so it is only meaningful after
    // a frame has ended.
    m_Engine.Step(kStep);
    EXPECT_EQ(scene.Tool->PreviewGroup->ChildCount(), 1u) << "a redraw leaves only the new layout's tiles";
}

struct FitCase {
    const char* name;
    GameLevel level;
    int size;
    // The picture size divided by the longer side of the layout with its margins, limited to 0.8.
    float scale;
};

// Twelve rows between centres make 12 x 136 = 1632, plus 400 is 2032, so the scale is 128 / 2032 =
// 0.063. The bounds include the origin: tiles at x 4 and 8 have centres at 419.5 and 813.5, and
// the width is taken from 0 to 813.5, not from 419.5. A single tile gives 128 / 400 = 0.32, and in
// a picture of 1024 it would be 2.56, which the cap reduces to 0.8.
TEST_F(CaptureTest, TheGroupIsScaledToTheLongerSideOfTheLayoutAtMostFourFifths)
{
    // Tile centres span 98.5 per x unit and 136 per y unit; the fit adds 115.5 + 192.5 across and 236 + 164 down.
    const FitCase cases[] = {
        {"tall: by its height", Layout({P("0", "-6", 0), P("0", "6", 0)}, 1), 128, 128.0f / (1632 + 400)},
        {"wide: by its width", Layout({P("-10", "0", 0), P("10", "0", 0)}, 1), 128, 128.0f / (1970 + 308)},
        {"wide with layers: the layer offsets count", Layout({P("-4", "0", 0), P("4", "0", 0), P("0", "0", 2)}, 3),
            128, 128.0f / (788 + 308)},
        {"the bounds start at the origin", Layout({P("4", "0", 0), P("8", "0", 0)}, 1), 128,
            128.0f / (25.5f + 788 + 308)},
        {"small: below the cap", Layout({P("0", "0", 0)}, 1), 128, 128.0f / 400},
        {"small in a large picture: at the cap", Layout({P("0", "0", 0)}, 1), 1024, 0.8f},
    };
    const PreviewScene scene = DrawingScene();
    engine::RectTransform* group = engine::RectTransform::Of(scene.Tool->PreviewGroup.Get());
    // Read before the first drawing, so every case is compared with the placement the scene was
    // built with, not with that of the case before.
    const engine::Vector2 placed = group->AnchoredPosition();
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // CreatePreview reads the size when it computes the scale, so it has to be set before the
        // call.
        scene.Tool->size = c.size;
        scene.Tool->CreatePreview(c.level);
        const engine::Vector3 scale = group->LocalScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-6f);
        // The scale must be the same on all axes, or the tiles would be distorted.
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, scale.x);
        EXPECT_EQ(group->AnchoredPosition(), placed) << "the scene's placement stays";
    }
}

struct PixelCase {
    const char* name;
    uint8_t r, g, b, a;
    bool cleared;
};

TEST(CaptureNearBlack, PixelsDarkerThanFifteenPercentInEveryChannelBecomeTransparentBlack)
{
    // The limit lies between two byte values: 38 / 255 is 0.149 and cleared, 39 / 255 is 0.153 and
    // kept. One channel at or above it is enough to keep the pixel, as the dark blue shows. Alpha
    // has no part in the decision, but it is set to 0 along with the colour.
    const PixelCase cases[] = {
        {"black", 0, 0, 0, 255, true},
        {"just below 0.15 in every channel", 38, 38, 38, 255, true},
        {"one channel at 0.15", 39, 0, 0, 255, false},
        {"dark blue", 10, 10, 200, 255, false},
        {"half-transparent near-black", 20, 30, 10, 128, true},
        {"tile face", 250, 242, 219, 255, false},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A buffer of one pixel in the order red, green, blue, alpha. It is changed in place.
        std::vector<uint8_t> pixel{c.r, c.g, c.b, c.a};
        Capture::ClearNearBlack(pixel);
        if (c.cleared)
            EXPECT_EQ(pixel, (std::vector<uint8_t>{0, 0, 0, 0}));
        else
            EXPECT_EQ(pixel, (std::vector<uint8_t>{c.r, c.g, c.b, c.a}));
    }
}

TEST_F(CaptureTest, ThePictureShowsTheTilesOverATransparentBackground)
{
    const PreviewScene scene = DrawingScene();
    // A free tile left, a covered one in the middle under a free one, a free one right.
    scene.Tool->CreatePreview(Layout({P("-2", "0", 0), P("0", "0", 0), P("2", "0", 0), P("0", "0", 1)}, 2));
    // Drawing and capturing are called directly, without the waits of the routine, so no engine
    // step lies between them.
    const std::shared_ptr<engine::Texture> picture = scene.Tool->TakePicture();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), kSize);
    ASSERT_EQ(picture->Height(), kSize);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, 0}, std::pair{0, kSize - 1}, std::pair{kSize - 1, kSize - 1}})
        EXPECT_EQ(picture->PixelAt(x, y).a, 0) << "corner " << x << ", " << y;
    // The group sits at the square's centre, 128 / (394 + 308) pixels per unit: the left tile's face is at
    // about (-171.5, 17.5) units, the right one's at (222.5, 17.5).
    const float s = 128.0f / (394 + 308);
    // Converts group units to a pixel, starting from the centre at 64, 64. The vertical part is
    // subtracted because pixel rows count downwards. The left face at -171.5, 17.5 becomes pixel
    // 33, 61.
    const auto at = [&](float ux, float uy) { return picture->PixelAt(64 + static_cast<int>(ux * s), 64 - static_cast<int>(uy * s)); };
    for (const float ux : {-171.5f, 222.5f}) {
        const engine::Color face = at(ux, 17.5f);
        EXPECT_EQ(face.a, 1.0f);
        EXPECT_GT(face.r, 0.9f) << "a free tile's face is light";
    }
    // Counts pixels with any opacity. The lower bound excludes an almost empty picture, and the
    // upper one, 8192 of 16384, a background that was not cleared.
    int opaque = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            opaque += picture->PixelAt(x, y).a > 0;
    EXPECT_GT(opaque, 400);
    EXPECT_LT(opaque, kSize * kSize / 2) << "only the tiles are opaque";
}

// File names carry the level id plus one: level 0 becomes preview_1.png and level 1999, the last,
// preview_2000.png.
TEST_F(CaptureTest, PicturesAreNumberedByLevelIdPlusOneAtBothEnds)
{
    struct NumberCase {
        const char* name;
        int start;
        std::vector<int> files;
        std::set<std::string> written;
        std::vector<int> skipped;
        // Ids that get a file whose content cannot be read as a level. The default lets the other
        // cases leave it out.
        std::vector<int> broken = {};
    };
    const NumberCase cases[] = {
        {"the last levels, one without a file", 1997, {1998, 1999}, {"preview_1999.png", "preview_2000.png"}, {1997}},
        {"the first levels", 0, {0, 1}, {"preview_1.png", "preview_2.png"}, {}},
        {"a level file that is not a level", 1998, {1999}, {"preview_2000.png"}, {1998}, {1998}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the two folders, so files of the case before must go. The output folder
        // itself is created again because the data path still points to it.
        std::filesystem::remove_all(m_Levels.Path() / "Levels");
        std::filesystem::remove_all(m_Out.Path());
        std::filesystem::create_directories(m_Out.Path());
        for (const int id : c.files)
            WriteLevel(id, Layout({P("-2", "0", 0), P("0", "0", 0), P("2", "0", 0), P("0", "0", 1)}, 2, id));
        // The text is valid JSON, but its card list is a number, so reading the file works and
        // turning it into a level does not.
        for (const int id : c.broken)
            testsupport::WriteFile(m_Levels / ("Levels/Relax/level_" + std::to_string(id) + ".json"), "{\"cardList\": 7}");
        const PreviewScene scene = PreviewScene::Build(kSize, c.start);
        engine::LogCapture log;
        // Twenty frames are two seconds. In the case that starts at 0, the 1998 levels without a
        // file have to be passed within that time, which works only if skipping costs no wait.
        ASSERT_TRUE(RunToEnd(scene, 20));
        EXPECT_EQ(m_Out.Names(), c.written);
        // Written holds level ids, not the numbers in the file names.
        EXPECT_EQ(scene.Tool->Written(), c.files);
        // An empty list means that the skipped levels are not compared. Starting at 0 they would
        // be all ids from 2 to 1999.
        if (!c.skipped.empty()) {
            EXPECT_EQ(scene.Tool->Skipped(), c.skipped);
        }
        // A level that cannot be read counts as skipped, so the list of failures stays empty even
        // with the broken file.
        EXPECT_TRUE(scene.Tool->Failed().empty());
        EXPECT_EQ(scene.Tool->index, 2000);
        for (const std::string& name : c.written) {
            // The file is loaded again to show that it is a complete picture and that the
            // transparent corner survived the saving.
            const auto picture = engine::LoadTextureFromFile((m_Out / name).string());
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->Width(), kSize);
            EXPECT_EQ(picture->PixelAt(0, 0).a, 0);
        }
        if (c.start == 0) {
            EXPECT_TRUE(log.Contains("level 1999 has no level file; skipped")) << "the routine went on to the end";
        }
        // The engine is shared by the cases, so this scene is removed before the next one is built
        // and stepped.
        engine::Object::DestroyImmediate(scene.Root.Get());
    }
}

TEST_F(CaptureTest, EachLevelIsCapturedATenthOfASecondAfterItIsDrawnAndTheNextFollowsAfterAFifth)
{
    WriteLevel(1998, Layout({P("0", "0", 0)}, 1, 1998));
    WriteLevel(1999, Layout({P("0", "0", 0)}, 1, 1999));
    const PreviewScene scene = PreviewScene::Build(kSize, 1998);
    // Frame 1 (0.1 s) draws 1998, frame 2 captures it, frame 4 draws 1999 and frame 5 captures it.
    const std::vector<std::set<std::string>> after = {
        {},
        {"preview_1999.png"},
        {"preview_1999.png"},
        {"preview_1999.png"},
        {"preview_1999.png", "preview_2000.png"},
    };
    // The exact set of files is compared after every single frame, so a capture one frame early
    // fails just as a late one does.
    for (size_t frame = 0; frame < after.size(); ++frame) {
        m_Engine.Step(kStep);
        EXPECT_EQ(m_Out.Names(), after[frame]) << "after frame " << frame + 1;
    }
    // The index has already moved past the last level. The two steps that follow cover the wait of
    // a fifth of a second after a capture, and only then does the routine end.
    EXPECT_EQ(scene.Tool->index, 2000);
    m_Engine.Step(kStep);
    m_Engine.Step(kStep);
    EXPECT_FALSE(scene.Tool->IsRunning());
}

TEST_F(CaptureTest, AnIncompleteSceneIsReportedAndNothingIsWritten)
{
    struct RefusalCase {
        const char* name;
        // Runs after the scene is built and before its first frame, so the tool meets the damage
        // when it starts.
        std::function<void(const PreviewScene&)> breakScene;
        const char* report;
    };
    const RefusalCase cases[] = {
        {"no board controller", [](const PreviewScene& s) { engine::Object::DestroyImmediate(s.Board->GetObject()); },
            "the scene has no board controller (CardController); no previews are written"},
        {"no preview group", [](const PreviewScene& s) { s.Tool->PreviewGroup.Reset(); },
            "the scene has no PreviewGroup; no previews are written"},
        {"no covered tile picture", [](const PreviewScene& s) { s.Tool->PreviewCoverTemplate = nullptr; },
            "the scene has no PreviewCoverTemplate; no previews are written"},
    };
    // The level at the start index exists, so an empty output folder can only come from the
    // refusal and not from a missing file.
    WriteLevel(1000, Layout({P("0", "0", 0)}, 1, 1000));
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewScene scene = PreviewScene::Build(kSize, 1000);
        c.breakScene(scene);
        engine::LogCapture log;
        // In a complete scene the level would be captured in the second frame, so five frames are
        // enough to show that nothing comes.
        for (int i = 0; i < 5; ++i)
            m_Engine.Step(kStep);
        EXPECT_TRUE(scene.Tool->Refused());
        EXPECT_FALSE(scene.Tool->IsRunning());
        EXPECT_TRUE(log.Contains(c.report));
        EXPECT_TRUE(m_Out.Names().empty());
        engine::Object::DestroyImmediate(scene.Root.Get());
    }
}

TEST_F(CaptureTest, ABoardThatGoesMidwayStopsTheRoutine)
{
    // All three levels have files, so the pictures missing at the end are not due to skipping.
    for (const int id : {1997, 1998, 1999})
        WriteLevel(id, Layout({P("0", "0", 0)}, 1, id));
    const PreviewScene scene = PreviewScene::Build(kSize, 1997);
    m_Engine.Step(kStep);
    m_Engine.Step(kStep);
    ASSERT_EQ(m_Out.Names(), (std::set<std::string>{"preview_1998.png"}));
    // The first level has been captured and the routine is waiting to draw the second. Only the
    // board is destroyed; the tool lives on and has to notice the loss before it draws again.
    engine::Object::DestroyImmediate(scene.Board->GetObject());
    engine::LogCapture log;
    // Six frames would have been enough to draw and capture level 1998, which is due two frames
    // from here.
    for (int i = 0; i < 6; ++i)
        m_Engine.Step(kStep);
    EXPECT_FALSE(scene.Tool->IsRunning());
    EXPECT_TRUE(log.Contains("stopped before level 1998"));
    EXPECT_EQ(m_Out.Names(), (std::set<std::string>{"preview_1998.png"}));
}

} // namespace
