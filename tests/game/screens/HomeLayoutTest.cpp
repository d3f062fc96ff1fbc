/*
 * Opens the home screen once for each of three screen sizes and three tabs, with the real tab
 * builders in place of the fakes, and checks that what shows lies between the header and the tab
 * bar. SetUp swaps the builders in, Visible gathers the pieces to measure from the tab's object
 * tree, and the test compares their spans with the two edges. Screen size and registered templates
 * are shared by the whole process, so TearDown puts both back.
 */
#include "tests/game/screens/HomeFixture.h"
#include "tests/game/screens/ScreenSpan.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/screens/PlayPanel.h"
#include "game/templates/EventsTemplates.h"
#include "game/templates/LevelsTemplates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::PlayPanel;
using game::UIParams;
using screentest::Span;
using screentest::SpanOf;

// The home screen with its real tab views.
class HomeLayout : public hometest::HomeFixture {
protected:
    // The base SetUp must run first: it saves the earlier templates for its TearDown and registers
    // fakes under the same paths, which would otherwise replace these builders.
    void SetUp() override
    {
        HomeFixture::SetUp();
        engine::Resources::RegisterTemplate(kTabPaths[0], &game::LevelsTemplates::BuildDailyPuzzleUI);
        engine::Resources::RegisterTemplate(kTabPaths[1], &game::LevelsTemplates::BuildLevelsUI);
        engine::Resources::RegisterTemplate(kTabPaths[2], &game::BuildEventsUI);
    }

    void TearDown() override
    {
        engine::Screen::SetSize(1080, 1920);
        HomeFixture::TearDown();
    }

    // Every picture and text of the view that shows, with its path; a masked area counts as one piece, since
    // what scrolls inside it is cut at its edges.
    static void Visible(engine::Object* object, const std::string& path,
                        std::vector<std::pair<std::string, engine::Object*>>& out)
    {
        // An inactive object hides its whole subtree, so the walk stops here.
        if (!object->ActiveSelf())
            return;
        const std::string here = path + "/" + object->Name();
        const bool masks = object->GetComponent<engine::RectMask2D>() != nullptr;
        if (masks || object->GetComponent<engine::Image>() || object->GetComponent<engine::Text>())
            out.emplace_back(here, object);
        if (masks)
            return;
        for (size_t i = 0; i < object->ChildCount(); ++i)
            Visible(object->Child(i), here, out);
    }
};

// No tab's content runs under the bottom tab bar or the header, at the reference screen, a 3:4 window and a
// narrow phone.
TEST_F(HomeLayout, EveryTabFitsBetweenTheHeaderAndTheTabBar)
{
    OpenScene();
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"1080 x 1920", 1080, 1920}, {"3:4 window", 1200, 1600}, {"narrow phone", 1080, 2340}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        engine::Screen::SetSize(size.width, size.height);
        for (int tab = 0; tab < 3; ++tab) {
            SCOPED_TRACE(testing::Message() << "tab " << tab);
            PlayPanel* panel = OpenHome(UIParams{tab});
            ASSERT_TRUE(panel);
            ASSERT_TRUE(panel->TabView(tab));
            const float barTop = SpanOf(panel->m_BottomRect.Get()).top;
            // The header is reached as the parent of the back button.
            engine::Object* header = panel->m_BackBtn->GetObject()->Parent();
            const float headerBottom = SpanOf(header).bottom;
            std::vector<std::pair<std::string, engine::Object*>> pieces;
            Visible(panel->TabView(tab)->GetObject(), "", pieces);
            // A tab that drew nothing would pass the loop below without a single check.
            EXPECT_GT(pieces.size(), 3u);
            for (const auto& [path, object] : pieces) {
                const Span span = SpanOf(object);
                // Y grows upwards, so a piece's bottom must not be below the bar's top; half a
                // unit allows for rounding.
                EXPECT_GE(span.bottom, barTop - 0.5f) << path << " runs under the tab bar";
                EXPECT_LE(span.top, headerBottom + 0.5f) << path << " runs under the header";
            }
            game::UIManager::Instance()->CloseUI(panel);
            StepSeconds(0.5f);
        }
    }
}

} // namespace
