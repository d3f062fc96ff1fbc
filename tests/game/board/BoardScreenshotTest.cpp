#include "tests/game/board/BoardPlayFixture.h"

#include "tests/support/DealLayouts.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Presenter.h"
#include "engine/ui/Image.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"

#include <filesystem>

namespace {

using namespace boardtest;
using game::Card;

// A dealt 144-tile board drawn offscreen at the window's 540 x 960, with the generated theme and background.
class BoardScreenshot : public BoardPlayFixture {
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        BoardPlayFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        game::PlayerDataModule::Instance().SetCurrentStyle(1);
        m_Data->LoadTheme();
        if (!m_Data->CurrentTheme)
            GTEST_SKIP() << "no generated tile theme";
        // The scene's background behind the board, as the game scene lays it out.
        engine::Object* back = engine::CreateUIObject("Background", m_Canvas.Get());
        back->SetSiblingIndex(0);
        engine::RectTransform* rect = engine::RectTransform::Of(back);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        auto* image = back->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        if (engine::SpritePtr sprite = m_Data->GameBackground())
            image->SetSprite(sprite);
        else
            image->SetColor({0.13f, 0.32f, 0.24f, 1});
    }
    void TearDown() override
    {
        BoardPlayFixture::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    static bool Cream(engine::Color c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.65f && c.r >= c.b; }

    game::DataManager* m_Data = nullptr;
};

TEST_F(BoardScreenshot, DealtTurtleDrawsEveryFreeTileOnItsPlace)
{
    ASSERT_TRUE(m_Board->OnLoad(dealbench::ClassicTurtle(), game::GameMode::Relax));
    StepSeconds(0.1f + 0.01f * 144 + 0.3f + 0.1f);
    const game::CardGroup* group = m_Board->cardGroup.Get();
    ASSERT_EQ(group->Count(), 144u);

    const std::shared_ptr<engine::Texture> picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 540);
    ASSERT_EQ(picture->Height(), 960);
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "mahjong-board-144.png";
    engine::Presenter::SaveScreenshot(saved.string());
    std::cout << "screenshot: " << saved.string() << "\n";

    // Each free tile shows its face where the board puts it: most of the face is the face's cream, the rest its
    // glyph and the thickness of a tile one row up and one layer higher.
    size_t free = 0;
    size_t drawn = 0;
    float left = 540, right = 0, top = 960, bottom = 0;
    float leftMid = 0, rightMid = 0;
    for (const auto& tile : group->GetCardList()) {
        const auto corners = engine::RectTransform::Of(tile->TouchObj.Get())->WorldCorners();
        if (corners[0].x < left) {
            left = corners[0].x;
            leftMid = 960 - (corners[0].y + corners[1].y) / 2;
        }
        if (corners[2].x > right) {
            right = corners[2].x;
            rightMid = 960 - (corners[0].y + corners[1].y) / 2;
        }
        top = std::min(top, 960 - corners[1].y);
        bottom = std::max(bottom, 960 - corners[0].y);
        if (tile->IsCover)
            continue;
        ++free;
        const float x0 = corners[1].x, y0 = 960 - corners[1].y; // top-left, y down
        const float w = corners[2].x - corners[1].x, h = corners[0].y - corners[1].y;
        int cream = 0;
        for (const float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (const float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
                cream += Cream(picture->PixelAt(
                    static_cast<int>(x0 + fx * w), static_cast<int>(y0 + fy * std::fabs(h))));
        drawn += cream >= 13;
    }
    EXPECT_GE(free, 12u);
    EXPECT_EQ(drawn, free);
    // The board sits between the header and the toolbar, inside the screen.
    EXPECT_GT(left, 0);
    EXPECT_LT(right, 540);
    EXPECT_GT(top, 960 * 0.12f);
    EXPECT_LT(bottom, 960 * 0.88f);
    // Beside the outermost tiles and outside the board the background shows.
    EXPECT_FALSE(Cream(picture->PixelAt(static_cast<int>(left) - 4, static_cast<int>(leftMid))));
    EXPECT_FALSE(Cream(picture->PixelAt(static_cast<int>(right) + 8, static_cast<int>(rightMid))));
    for (const auto& [x, y] : {std::pair{8, 40}, std::pair{530, 950}})
        EXPECT_FALSE(Cream(picture->PixelAt(x, y)));
}

} // namespace
