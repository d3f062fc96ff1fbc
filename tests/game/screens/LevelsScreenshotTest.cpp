/*
 * Renders the levels tab, the level grid and the daily tab offscreen and compares chosen pixels
 * with loose colour ranges, so a missing sprite or a shifted element fails without any stored
 * reference image. Each test stores progress first, shows its screen and calls Shoot, which steps
 * the frames and renders. Check then walks a table of probes, and Spread tells artwork from a flat
 * fill. Probe positions are pixels in a picture 1080 wide, with y growing downwards, so a layout
 * change has to move them too.
 */
#include "tests/game/screens/LevelsFixture.h"

#include "engine/render/Presenter.h"
#include "engine/ui/Text.h"
#include "game/screens/ChapterUI.h"
#include "game/screens/DailyPuzzleUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <functional>

namespace {

using engine::Color;

// What a probed pixel must look like.
struct Look {
    const char* name;
    std::function<bool(Color)> holds;
};
// Green must lead both other channels by more than 0.15: (0.3, 0.6, 0.2) passes, while a pale
// (0.9, 1.0, 0.9) leads by only 0.1 and fails.
const Look kGreen{"green", [](Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }};
// Looks may overlap: (0.9, 0.6, 0.2) counts as both gold and orange, so these two cannot tell one
// from the other.
const Look kGold{"gold", [](Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.45f; }};
const Look kOrange{"orange", [](Color c) { return c.r > 0.85f && c.g > 0.4f && c.g < 0.75f && c.b < 0.35f; }};
const Look kBrown{"brown", [](Color c) { return c.r > 0.3f && c.r < 0.75f && c.g < 0.5f && c.b < 0.35f && c.r > c.b; }};
const Look kDark{"dark brown", [](Color c) { return c.r < 0.45f && c.g < 0.3f && c.b < 0.2f; }};
const Look kCream{"cream", [](Color c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.6f; }};

struct Probe {
    const char* what;
    int x, y;
    // Held by reference, so a look has to outlive the table that names it, as a test's local look
    // does when declared before its Check call.
    const Look& look;
};

class LevelsScreenshot : public levelstest::LevelsFixture {
protected:
    // The screen after two frames; LEVELS_SHOTS names a folder to keep it in.
    std::shared_ptr<engine::Texture> Shoot(const char* name)
    {
        Step(2);
        auto picture = engine::Presenter::RenderOffscreen();
        // With the variable unset nothing is written. A null picture skips the save too and goes
        // back to the caller, whose ASSERT_TRUE stops the test.
        if (const char* folder = std::getenv("LEVELS_SHOTS"); folder && picture)
            engine::Presenter::SavePng(*picture, std::string(folder) + "/" + name + ".png");
        return picture;
    }

    // The largest colour difference between the pixel at (x, y) and those `r` away on either axis.
    static float Spread(const engine::Texture& picture, int x, int y, int r)
    {
        const Color centre = picture.PixelAt(x, y);
        float most = 0;
        for (const auto& [dx, dy] : {std::pair{r, 0}, std::pair{-r, 0}, std::pair{0, r}, std::pair{0, -r}}) {
            const Color c = picture.PixelAt(x + dx, y + dy);
            // Sums the three channel differences and ignores alpha: (0.5, 0.5, 0.5) against (0.6,
            // 0.4, 0.5) gives 0.2, and a flat fill gives 0.
            most = std::max(most, std::abs(c.r - centre.r) + std::abs(c.g - centre.g) + std::abs(c.b - centre.b));
        }
        return most;
    }

    static void Check(const engine::Texture& picture, const std::vector<Probe>& probes)
    {
        for (const Probe& p : probes) {
            const Color c = picture.PixelAt(p.x, p.y);
            // EXPECT rather than ASSERT, so one run reports every probe that is off.
            EXPECT_TRUE(p.look.holds(c)) << p.what << " at (" << p.x << ", " << p.y << ") should be " << p.look.name
                                         << ", is " << c.r << " " << c.g << " " << c.b;
        }
    }
};

TEST_F(LevelsScreenshot, TheLevelsTabShowsItsTabsChaptersAndContinueButton)
{
    // 40 of a chapter's 150 stars is 26.7 %, cut to 26; the two star bar probes lie on either side
    // of where that fill ends.
    StoreStars(game::GameMode::Relax, 40);
    auto* tab = MakeTab<game::LevelsUI>("Prefabs/LevelsUI");
    tab->ShowUI(std::nullopt);
    const auto picture = Shoot("levels");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 1080);
    Check(*picture, {
                        {"the highlight under Relax", 150, 80, kGold},
                        {"the tab bar between Combo and Hero", 690, 80, kDark},
                        {"the first chapter's tile", 950, 250, kCream},
                        {"its star bar, filled to 26 %", 440, 410, kGold},
                        {"its star bar beyond the fill", 700, 410, kDark},
                        {"the continue button", 280, 1580, kGreen},
                    });
    EXPECT_GT(Spread(*picture, 220, 320, 80), 0.15f) << "the chapter picture is drawn, not the plain frame";
    EXPECT_EQ(tab->RelaxObj->m_LevelText->GetText(), "Relax 1-1");
}

TEST_F(LevelsScreenshot, TheLevelGridShowsPreviewsAndStars)
{
    StoreStars(game::GameMode::Relax, 5); // level 1: 3 stars, level 2: 2
    ASSERT_TRUE(m_Manager->ShowUI("Prefabs/ExplorePanel", false, game::UIParams{0, game::GameMode::Relax}));
    const auto picture = Shoot("grid");
    ASSERT_TRUE(picture);
    // Three cells of 300 to a row from x 60; the first row's centres at y 420.
    const Look blue{"blue", [](Color c) { return c.b > c.r + 0.3f; }};
    Check(*picture, {
                        {"the back button", 100, 100, blue},
                        {"level 1's first star", 150, 548, kGold},
                        {"level 1's third star", 270, 548, kGold},
                        {"level 2's third star, not won", 600, 548, kGreen},
                        {"level 3's first star, not won", 810, 548, kGreen},
                    });
    // The centres of the three cells: 60 + 150 = 210, then steps of 330, which is a cell of 300
    // and a gap of 30.
    for (const int x : {210, 540, 870}) {
        SCOPED_TRACE(x);
        EXPECT_GT(Spread(*picture, x, 395, 60), 0.3f) << "a preview picture, not a plain cell";
    }
}

TEST_F(LevelsScreenshot, TheDailyTabShowsTheMonthItsDaysAndProgress)
{
    // The second argument runs 2, 3, 1, 2, 3 over the five days.
    for (int day = 1; day <= 5; ++day)
        PassDay(engine::DateTime(2026, 12, day), day % 3 + 1);
    auto* tab = MakeTab<game::DailyPuzzleUI>("Prefabs/DailyPuzzleUI");
    tab->Init(nullptr);
    tab->ShowUI(std::nullopt);
    // Day 6 follows two empty cells and five days, so it has cell index 7 and opens the second row
    // of seven.
    const auto picture = Shoot("daily");
    ASSERT_TRUE(picture);
    // December 2026 starts on a Tuesday: day 1 is the third cell of the first row.
    Check(*picture, {
                        {"the empty first cell", 156, 328, kCream},
                        {"day 1, passed", 372, 298, kOrange},
                        {"day 6, open", 120, 430, kBrown},
                        {"the month's progress, 5 of 31", 140, 1095, kGreen},
                        {"the progress beyond it", 600, 1095, kDark},
                        {"the play button", 340, 1300, kGreen},
                    });
    EXPECT_EQ(tab->m_MonthYearText->GetText(), "Dec 2026");
    EXPECT_EQ(tab->m_ProgressText->GetText(), "5/31");
}

} // namespace
