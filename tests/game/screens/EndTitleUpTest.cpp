/*
 * Checks the banner that announces a new title: which title a star count maps to, when a play's
 * stars make the banner show, and its drop, swap and reset over time. The fixture loads three
 * titles and builds the banner on a canvas. A test raises the star total first and then calls Show
 * with the stars just won, from which the earlier total follows. Positions and scales are read
 * after stepping a set time.
 */
#include "tests/game/board/LevelControllerFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/TitleUp.h"
#include "game/templates/EndScreenTemplates.h"

namespace {

using game::GameMode;
using game::TitleUp;

// The banner on a canvas of its own, over the titles A (10 stars), B (30) and C (60).
class EndTitleUp : public leveltest::LevelControllerFixture {
protected:
    void SetUp() override
    {
        LevelControllerFixture::SetUp();
        m_Data->LoadTitle(R"([{"id":0,"title":"A","star":10},{"id":1,"title":"B","star":30},)"
                          R"({"id":2,"title":"C","star":60}])");
        m_Canvas = engine::CreateUIObject("Canvas");
        m_Canvas->AddComponent<engine::Canvas>();
        m_Canvas->AddComponent<engine::CanvasScaler>();
        m_Banner = game::EndScreenTemplates::BuildTitleUp(m_Canvas);
        Step();
    }
    void TearDown() override
    {
        engine::Object::Destroy(m_Canvas);
        LevelControllerFixture::TearDown();
    }

    // Books one-star levels until the star total is `total`.
    void RaiseTotalTo(int total)
    {
        // Each pass books one star on a fresh level, since m_NextLevel runs on between calls. The
        // total can't be lowered here, so a test has to ask for rising totals: after 35, a call
        // with 31 would skip the loop and fail the assertion.
        while (game::DataManager::GetAllStarCount() < total)
            m_Data->SaveStar(GameMode::Relax, m_NextLevel++, 1);
        ASSERT_EQ(game::DataManager::GetAllStarCount(), total);
    }

    engine::Vector2 BannerAt() const { return engine::RectTransform::Of(m_Banner->GetObject())->AnchoredPosition(); }

    engine::Object* m_Canvas = nullptr;
    TitleUp* m_Banner = nullptr;
    int m_NextLevel = 0;
};

TEST_F(EndTitleUp, TitleOfAStarCountIsTheFirstAboveIt)
{
    // A title holds while the count is below its number: 9 gives A, while 10 has reached it and
    // gives B. Nothing lies above 60, so 60 and 500 stay with the last title.
    const std::pair<int, const char*> cases[] = {
        {0, "A"}, {9, "A"}, {10, "B"}, {29, "B"}, {31, "C"}, {60, "C"}, {500, "C"},
    };
    for (const auto& [stars, title] : cases) {
        SCOPED_TRACE(stars);
        ASSERT_TRUE(TitleUp::GetTitle(stars));
        EXPECT_EQ(TitleUp::GetTitle(stars)->title, title);
    }
    EXPECT_EQ(TitleUp::GetTitle({}, 5), nullptr);
}

TEST_F(EndTitleUp, PromotionShowsOnlyWhenThePlayLiftsTheTitle)
{
    struct Case {
        const char* name;
        int total;
        int played;
        bool shows;
    };
    // The earlier total is total minus played: 31 - 3 = 28 is B and 31 is C, so the banner shows,
    // while 35 - 3 = 32 is C already.
    const Case cases[] = {
        {"no stars this play", 28, 0, false},
        {"31 after 3: B gives way to C", 31, 3, true},
        {"35 after 3: still C", 35, 3, false},
        {"past the last threshold", 64, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaiseTotalTo(c.total);
        m_Banner->Show(c.played);
        EXPECT_EQ(m_Banner->GetObject()->ActiveSelf(), c.shows);
        EXPECT_EQ(m_Banner->IsShowing(), c.shows);
        // Outlasts a whole show, so the next case starts with the banner hidden.
        StepSeconds(6.5f);
    }
}

TEST_F(EndTitleUp, BannerDropsSwapsTheTitlesAndLeavesReadyForTheNextShow)
{
    RaiseTotalTo(31);
    engine::Transform* pre = m_Banner->PreTitleText->GetTransform();
    engine::Transform* cur = m_Banner->CurTitleText->GetTransform();
    m_Banner->Show(3);
    EXPECT_EQ(m_Banner->PreTitleText->GetText(), "B");
    EXPECT_EQ(m_Banner->CurTitleText->GetText(), "C");
    EXPECT_EQ(BannerAt().y, 300);
    StepSeconds(0.5f);
    EXPECT_NEAR(BannerAt().y, -100, 0.5f);
    StepSeconds(1.35f); // the swap is over at 1.8 s
    EXPECT_NEAR(pre->LocalPosition().y, 160, 0.5f);
    EXPECT_NEAR(pre->LocalScale().x, 0.5f, 0.01f);
    EXPECT_NEAR(cur->LocalPosition().y, 0, 0.5f);
    EXPECT_NEAR(cur->LocalScale().x, 1, 0.01f);
    float peak = 0; // the pop to 1.3 at 2.5 s
    // The pop is brief, so the largest scale over many frames is kept instead of one reading.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        peak = std::max(peak, cur->LocalScale().x);
    }
    EXPECT_NEAR(peak, 1.3f, 0.02f);
    StepSeconds(3.5f); // gone at 5.9 s
    EXPECT_NEAR(BannerAt().y, 200, 0.5f);
    EXPECT_FALSE(m_Banner->GetObject()->ActiveSelf());
    EXPECT_EQ(pre->LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(pre->LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(cur->LocalPosition(), (engine::Vector3{0, -160, 0}));
    EXPECT_EQ(cur->LocalScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));

    // A second promotion plays the same way from the top.
    RaiseTotalTo(62);
    // Title D is needed for a second promotion: 62 - 3 = 59 is C, and 62 is past the threshold of
    // C, which without D would remain the title.
    m_Data->LoadTitle(R"([{"id":0,"title":"A","star":10},{"id":1,"title":"B","star":30},)"
                      R"({"id":2,"title":"C","star":60},{"id":3,"title":"D","star":90}])");
    m_Banner->Show(3);
    EXPECT_EQ(m_Banner->PreTitleText->GetText(), "C");
    EXPECT_EQ(m_Banner->CurTitleText->GetText(), "D");
    EXPECT_EQ(BannerAt().y, 300);
}

} // namespace
