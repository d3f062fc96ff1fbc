/*
 * Checks the feats sub-tab and the panel that displays a feat being claimed. Tests change a feat
 * in the data store first and open the user interface afterwards, so that rows and panels are
 * drawn from that state. The claim tests then follow a press from the row to the display panel and
 * on to the gift boxes, or to nothing when the booking fails. The rest compare texts, sprites,
 * scroll position and card poses with tables of expected values.
 */
#include "tests/game/screens/FeatsFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/core/UIPath.h"
#include "game/screens/FeatDisplayPanel.h"
#include "game/screens/FeatPanel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using game::FeatType;

class FeatsList : public featstest::EventsFixture {
protected:
    // The feats sub-tab after its first frame.
    game::FeatPanel* OpenFeats()
    {
        game::EventsUI* events = OpenEvents();
        // The feats panel lies inside the events tab, so the tab is opened first and then
        // switched. One frame passes before the panel is used.
        events->OnClickFeatsItemBtn();
        Wait(kStep);
        return events->m_FeatsObj->GetComponent<game::FeatPanel>();
    }
    static game::FeatItem* Row(game::FeatPanel* panel, FeatType type)
    {
        // Empty entries are skipped and the first row of the type is returned. A null result means
        // the list has no such row, so callers should check it.
        for (const auto& row : panel->Rows)
            if (row && row->featType == type)
                return row.Get();
        return nullptr;
    }
};

TEST_F(FeatsList, EveryRowShowsItsFeatAndTheRetiredRowShowsTheComboStreak)
{
    game::FeatPanel* panel = OpenFeats();
    ASSERT_EQ(panel->Rows.size(), 24u);
    EXPECT_EQ(panel->Rows[0]->featType, FeatType::Theme128);
    // The object keeps the name Combox5Task while the row is bound to ComboX10, so rows have to be
    // looked up by featType and not by object name.
    EXPECT_EQ(panel->Rows[22]->GetObject()->Name(), "Combox5Task");
    EXPECT_EQ(panel->Rows[22]->featType, FeatType::ComboX10);
    EXPECT_EQ(panel->Rows[23]->featType, FeatType::DailyLevel);
    EXPECT_EQ(panel->Rows[18]->DescText->GetText(), "Win 10 Relax levels");
}

TEST_F(FeatsList, ARowShowsProgressAClaimOrTheLastClaimDate)
{
    struct Case {
        const char* name;
        std::function<void(game::MahFeat&)> state;
        bool claim, slider, complete;
        const char* progress;
        const char* completeText;
        int badge; // index into the badge list
    };
    // The first two tiers are 10 and 50, and the badge index is rewardedIndex + 1. Progress 12 can
    // be claimed while the index is -1; once tier 0 is claimed the row shows 12/50 with badge 1,
    // and index 5 gives badge 6.
    const Case cases[] = {
        {"under the first tier", [](game::MahFeat& f) { f.progress = 3; }, false, true, false, "3/10", "", 0},
        {"first tier reached", [](game::MahFeat& f) { f.progress = 12; }, true, false, false, "", "", 0},
        {"past a claimed tier", [](game::MahFeat& f) { f.progress = 12; f.rewardedIndex = 0; }, false, true, false,
         "12/50", "", 1},
        {"every tier claimed",
         [](game::MahFeat& f) {
             f.progress = 1000;
             f.rewardedIndex = 5;
             f.rewardTime = "2026/06/01";
         },
         false, false, true, "", "2026/06/01", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::MahFeat& feat = Feat(FeatType::HeroLevel);
        // The feat is a reference into the data store. Writing a new one into it clears what the
        // last case left, and this has to happen before the panel opens and reads it.
        feat = game::MahFeat(FeatType::HeroLevel, game::MahFeat::LimitsOf(FeatType::HeroLevel));
        c.state(feat);
        game::FeatPanel* panel = OpenFeats();
        game::FeatItem* row = Row(panel, FeatType::HeroLevel);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->RewardBtn->GetObject()->ActiveSelf(), c.claim);
        EXPECT_EQ(row->SliderObj->ActiveSelf(), c.slider);
        EXPECT_EQ(row->CompleteText->GetObject()->ActiveSelf(), c.complete);
        // The progress text is compared only where the slider is visible, as the text of a hidden
        // row part does not matter. The completion text is treated the same way.
        if (c.slider) {
            EXPECT_EQ(row->ProgressText->GetText(), c.progress);
        }
        if (c.complete) {
            EXPECT_EQ(row->CompleteText->GetText(), c.completeText);
        }
        EXPECT_EQ(row->LimitIcon->GetSprite(), row->LimitSpriteList.at(c.badge));
        // Removing the object two levels above the panel takes the old list away, so the next case
        // opens a fresh one.
        engine::Object::Destroy(panel->GetObject()->Parent()->Parent());
        Wait(kStep);
    }
}

TEST_F(FeatsList, TheListScrollsToTheFirstClaimableFeat)
{
    struct Case {
        const char* name;
        std::optional<FeatType> claimable;
        float y;
    };
    const Case cases[] = {
        {"nothing to claim keeps the template place", std::nullopt, 0},
        {"Theme36 (value 7)", FeatType::Theme36, 450},
        {"Theme21 (value 3): -450, which the list springs back to its top", FeatType::Theme21, 0},
        {"Theme51 (value 12)", FeatType::Theme51, 1350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At most one feat is given 10, the first tier, and all others go to 0, so the list has a
        // single possible target. The optional is tested before it is read.
        for (auto& [type, feat] : m_Data->FeatDict)
            feat.progress = c.claimable && type == *c.claimable ? 10 : 0;
        game::FeatPanel* panel = OpenFeats();
        // A second is enough for the list to spring back when its target lies beyond the top, as
        // with -450, which settles at 0.
        Wait(1.0f);
        EXPECT_NEAR(engine::RectTransform::Of(panel->ScrollContent.Get())->AnchoredPosition().y, c.y, 0.5f);
        engine::Object::Destroy(panel->GetObject()->Parent()->Parent());
        Wait(kStep);
    }
}

TEST_F(FeatsList, AClaimBooksTheTierThenOpensTheGiftBoxes)
{
    // Exactly 10 reaches the first tier and stays under the second, so one claim is open and no
    // more.
    Feat(FeatType::RelaxLevel).progress = 10;
    game::FeatPanel* panel = OpenFeats();
    game::FeatItem* row = Row(panel, FeatType::RelaxLevel);
    Press(row->RewardBtn.Get());
    EXPECT_EQ(Count(m_Events, "FeatItemClaimClick:RelaxLevel"), 1u);
    auto* display = Open<game::FeatDisplayPanel>(game::UIPath::FeatDisplayPanel);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->type, FeatType::RelaxLevel);
    EXPECT_EQ(display->FeatDescText->GetText(), "Win 10 Relax levels");
    EXPECT_TRUE(display->FeatIconImage->GetObject()->ActiveSelf());
    EXPECT_FALSE(display->RewardCardGroup->ActiveSelf());
    // Icons are chosen by the kind of feat, badges by the tier being claimed: nothing is claimed
    // yet, so the badge is number 0.
    EXPECT_EQ(display->FeatIconImage->GetSprite(), display->FeatSpriteList[1]);
    EXPECT_EQ(display->FeatLimitImage->GetSprite(), display->FeatRelaxLimitList[0]);
    Wait(1.0f);

    // No frame passes between the two presses, so the panel is still there for the second one and
    // has to ignore it itself.
    Press(display->ClaimBtn.Get());
    Press(display->ClaimBtn.Get());
    EXPECT_EQ(Feat(FeatType::RelaxLevel).rewardedIndex, 0) << "one tier booked however often it is tapped";
    // The gift boxes are already open here, with no frame stepped since the press. The display
    // panel needs the wait below to disappear.
    EXPECT_TRUE(Open<game::FeatRewardPanel>(game::UIPath::FeatRewardPanel)) << "the boxes open after the booking";
    EXPECT_EQ(Count(m_Events, "FeatDisplayClaimClick:RelaxLevel"), 1u);
    EXPECT_EQ(Count(m_Messages, game::EventName::UI_UPDATE_FEAT_ITEM), 1u);
    EXPECT_FALSE(row->RewardBtn->GetObject()->ActiveSelf()) << "the row redraws for the next tier";
    EXPECT_EQ(row->ProgressText->GetText(), "10/50");
    Wait(1.0f);
    EXPECT_FALSE(m_Manager->GetUI(game::UIPath::FeatDisplayPanel));
}

TEST_F(FeatsList, AFailedBookingOpensNothing)
{
    Feat(FeatType::ComboLevel).progress = 3; // below the first tier
    // The display panel is opened directly, because a row below its tier shows no claim button
    // that could lead here.
    ASSERT_TRUE(m_Manager->ShowUI(game::UIPath::FeatDisplayPanel, true, game::UIParams{FeatType::ComboLevel}));
    auto* display = Open<game::FeatDisplayPanel>(game::UIPath::FeatDisplayPanel);
    Wait(0.5f);
    Press(display->ClaimBtn.Get());
    Wait(1.0f);
    // The index stays at -1, its value before a first claim. The panel still closes, but no
    // message goes out, so nothing is told to redraw.
    EXPECT_EQ(Feat(FeatType::ComboLevel).rewardedIndex, -1);
    EXPECT_FALSE(m_Manager->GetUI(game::UIPath::FeatRewardPanel));
    EXPECT_FALSE(m_Manager->GetUI(game::UIPath::FeatDisplayPanel));
    EXPECT_TRUE(m_Messages.empty());
}

TEST_F(FeatsList, TheDisplayShowsEachKindOfFeatWithItsIconAndBadge)
{
    struct Case {
        FeatType type;
        int icon;   // index into FeatSpriteList; -1 for the tile cards
        bool badge;
    };
    const Case cases[] = {
        {FeatType::RelaxLevel, 1, true}, {FeatType::ComboLevel, 2, true}, {FeatType::HeroLevel, 3, true},
        {FeatType::DailyLevel, 0, false}, {FeatType::ComboX10, 4, false}, {FeatType::LuckyTile, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.type));
        // With index 1 claimed, the next tier is number 2, which is the badge expected below for
        // the feats that have one.
        Feat(c.type).rewardedIndex = 1;
        ASSERT_TRUE(m_Manager->ShowUI(game::UIPath::FeatDisplayPanel, true, game::UIParams{c.type}));
        auto* display = Open<game::FeatDisplayPanel>(game::UIPath::FeatDisplayPanel);
        EXPECT_EQ(display->FeatIconImage->GetObject()->ActiveSelf(), c.icon >= 0);
        EXPECT_EQ(display->RewardCardGroup->ActiveSelf(), c.icon < 0);
        if (c.icon >= 0) {
            EXPECT_EQ(display->FeatIconImage->GetSprite(), display->FeatSpriteList.at(c.icon));
            EXPECT_EQ(display->FeatLimitImage->GetObject()->ActiveSelf(), c.badge);
        } else {
            EXPECT_FALSE(display->CardLeft->Icon->GetObject()->ActiveSelf()) << "a lucky card has no face";
            // The lucky tile has no face to load but still takes its card from the bundle card_1,
            // in line with the style 1 that StyleOf gives it.
            EXPECT_EQ(display->cardBundle->Name(), "card_1");
        }
        if (c.badge) {
            EXPECT_EQ(display->FeatLimitImage->GetSprite(), display->FeatRelaxLimitList.at(2));
        }
        // The same path is shown again in the next case, so the close gets a second to finish
        // first.
        m_Manager->CloseUI(game::UIPath::FeatDisplayPanel);
        Wait(1.0f);
    }
}

TEST_F(FeatsList, ATileFeatFliesInAsTwoCardsOfItsTheme)
{
    Feat(FeatType::Theme128).progress = 10;
    ASSERT_TRUE(m_Manager->ShowUI(game::UIPath::FeatDisplayPanel, true, game::UIParams{FeatType::Theme128}));
    auto* display = Open<game::FeatDisplayPanel>(game::UIPath::FeatDisplayPanel);
    EXPECT_FALSE(display->FeatIconImage->GetObject()->ActiveSelf());
    EXPECT_TRUE(display->RewardCardGroup->ActiveSelf());
    ASSERT_TRUE(display->cardBundle) << "the theme's bundle card_1";
    EXPECT_EQ(display->cardBundle->Name(), "card_1");
    EXPECT_TRUE(display->CardLeft->Icon->GetSprite());
    // Both cards carry the same face, as the feat is about a single tile.
    EXPECT_EQ(display->CardLeft->Icon->GetSprite(), display->CardRight->Icon->GetSprite());
    engine::Transform* right = display->CardRight->GetTransform();
    // Read before a frame has passed, the scale is the start of the flight: 2, shrinking to 1
    // within the 0.7 s below.
    EXPECT_FLOAT_EQ(right->LocalScale().x, 2);
    Wait(0.7f);
    EXPECT_NEAR(right->LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(right->LocalEulerAngles().z, -13.5f, 1e-3);
    EXPECT_NEAR(display->CardLeft->GetTransform()->LocalEulerAngles().z, 7, 1e-3);
    EXPECT_FLOAT_EQ(right->LocalPosition().x, 110);

    struct Case {
        FeatType type;
        int value, style;
    };
    // The number in the name splits into a first digit for the style and the rest for the tile:
    // 128 gives style 1 and tile 28, 21 gives 2 and 1, and 025 gives 0 and 25.
    for (const Case& c : {Case{FeatType::Theme128, 28, 1}, Case{FeatType::Theme21, 1, 2}, Case{FeatType::Theme025, 25, 0}}) {
        SCOPED_TRACE(game::EnumName(c.type));
        EXPECT_EQ(game::FeatRewardCard::TileValueOf(c.type), c.value);
        EXPECT_EQ(game::FeatRewardCard::StyleOf(c.type), c.style);
    }
    EXPECT_EQ(game::FeatRewardCard::StyleOf(FeatType::LuckyTile), 1);
    // A lucky tile has a style but no tile value, which is why its cards show no face.
    EXPECT_FALSE(game::FeatRewardCard::TileValueOf(FeatType::LuckyTile));
}

} // namespace
