/*
 * Checks the gift boxes that follow a feat claim, from the deal of three props to the last grant,
 * and then the box animations by themselves. The panel tests tap boxes, answer the fake rewarded
 * video and compare the recorded grants with the deal or with the video offer. The animation tests
 * build one box without a panel and look at it just before and after its turning points. Time
 * moves only through Wait, in frames of 0.02 s, so a check made without a Wait sees what the tap
 * did at once.
 */
#include "tests/game/screens/FeatsFixture.h"

#include "game/core/UIPath.h"
#include "game/screens/BoxAnimator.h"
#include "game/templates/BoardTemplates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using game::PropType;

class FeatsBoxes : public featstest::EventsFixture {
protected:
    // The gift boxes as a feat claim opens them, once their preview has ended and they take taps.
    game::FeatRewardPanel* OpenBoxes(bool waitForPreview = true)
    {
        m_Manager->ShowUI(game::UIPath::FeatRewardPanel, false, game::UIParams{});
        auto* panel = Open<game::FeatRewardPanel>(game::UIPath::FeatRewardPanel);
        // The deal is copied before a box is tapped, because the panel removes a prop from its own
        // dictionary when it grants it.
        m_Deal = panel->PropDict();
        if (waitForPreview)
            Wait(4.7f);
        return panel;
    }
    static game::RewardBoxAnimator* Box(game::FeatRewardPanel* panel, int index)
    {
        // The index counts from 0 while the fields count from 1, so index 0 is m_BoxAnimator1. It
        // is not checked and must be 0, 1 or 2.
        return std::array{panel->m_BoxAnimator1, panel->m_BoxAnimator2, panel->m_BoxAnimator3}[index].Get();
    }
    static engine::Button* OpenButton(game::FeatRewardPanel* panel, int index)
    {
        return std::array{panel->m_GiftBoxButton1, panel->m_GiftBoxButton2, panel->m_GiftBoxButton3}[index].Get();
    }
    // "Bomb 2 Ad FeatAd" for the deal's amount of the prop named in the latest video offer.
    std::string OfferedGrant(const char* type, const char* cart) const
    {
        // At least one offer with a reward must have been made. The names refer into that offer,
        // but the returned string is a copy and outlives it.
        const auto& [name, amount] = *m_Ads->offers.back().rewards.begin();
        return name + " " + std::to_string(amount) + " " + type + " " + cart;
    }

    std::map<PropType, int> m_Deal;
};

TEST_F(FeatsBoxes, TheDealHoldsEachBoxPropOnceWithOneSingleAndTwoPairs)
{
    // The deal is random, so several rounds are tried. The fixture seeds the generator, which
    // makes the rounds repeat from run to run.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        game::FeatRewardPanel* panel = OpenBoxes(false);
        ASSERT_EQ(m_Deal.size(), 3u);
        std::multiset<int> amounts;
        for (PropType type : {PropType::Bomb, PropType::Highlight, PropType::Shuffle}) {
            // The assertion also keeps m_Deal[type] below from inserting a missing prop with
            // amount 0. Together with the size of 3 it shows that no other prop was dealt.
            ASSERT_TRUE(m_Deal.count(type));
            amounts.insert(m_Deal[type]);
        }
        // A multiset ignores which prop has which amount, so any of the three may be the single
        // one.
        EXPECT_EQ(amounts, (std::multiset<int>{1, 2, 2}));
        // The panel is closed and given half a second, so that the next round opens a new one with
        // a new deal.
        panel->ContinueClick();
        Wait(0.5f);
    }
}

TEST_F(FeatsBoxes, TheFirstBoxOpensFreeAndTheOthersByVideo)
{
    game::FeatRewardPanel* panel = OpenBoxes(false);
    // This test times the preview itself: 2.0 s up to the early tap and 2.7 s after it make the
    // same 4.7 s that OpenBoxes would wait.
    Wait(2.0f);
    panel->BoxClick1();
    EXPECT_TRUE(m_Grants.empty()) << "no taps during the preview";
    Wait(2.7f);
    EXPECT_FLOAT_EQ(OpenButton(panel, 0)->GetTransform()->LocalScale().x, 1);

    panel->BoxClick1();
    ASSERT_EQ(m_Grants.size(), 1u) << "the free prop is credited at the tap";
    // The prop and its amount depend on the deal, so only the end of the record, its type and
    // cart, is compared.
    EXPECT_NE(m_Grants[0].find(" Reward Feat"), std::string::npos);
    EXPECT_FALSE(OpenButton(panel, 0)->GetObject()->ActiveSelf());
    // The prop leaves the dictionary at the tap, not when the box has opened, so another box
    // cannot hand it out again.
    EXPECT_EQ(panel->PropDict().size(), 2u);
    panel->BoxClick2();
    EXPECT_TRUE(m_Ads->offers.empty()) << "another box waits while one opens";
    Wait(2.4f);
    EXPECT_TRUE(panel->m_AdImage2->GetObject()->ActiveSelf()) << "the other boxes now ask for a video";
    EXPECT_FALSE(panel->m_OpenText3->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->m_ContinueButton->GetTransform()->LocalScale().x, 1);

    struct Step {
        const char* name;
        bool refuse;
        std::optional<bool> earned; // no answer for a refused video
        size_t grants;
        bool buttonAfter;
    };
    // The steps share one panel and the grant count runs on: 1 is the free prop, and 2 is reached
    // only by the watched video. That step has to be last, as it takes away the button the others
    // tap.
    const Step steps[] = {
        {"no video to show", true, std::nullopt, 1, true},
        {"closed before the reward", false, false, 1, true},
        {"watched to the end", false, true, 2, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_Ads->refuseRewarded = s.refuse;
        panel->BoxClick2();
        if (s.earned)
            m_Ads->Answer(*s.earned);
        EXPECT_EQ(m_Grants.size(), s.grants);
        EXPECT_EQ(OpenButton(panel, 1)->GetObject()->ActiveSelf(), s.buttonAfter);
    }
    // Only the refused video gives a toast. Closing a video early passes without a message.
    EXPECT_EQ(m_Toasts, std::vector<std::string>{"No video is available"});
    EXPECT_EQ(m_Ads->offers.back().placement, "Feat");
    EXPECT_EQ(m_Grants.back(), OfferedGrant("Ad", "FeatAd"));

    // The third tap has to wait until the second box has finished opening, since a tap during an
    // opening is ignored.
    Wait(2.5f);
    panel->BoxClick3();
    m_Ads->Answer(true);
    Wait(2.5f);
    // The map below would hide a repeated prop by overwriting it. Three records and three
    // different keys together prove one grant for each prop.
    ASSERT_EQ(m_Grants.size(), 3u);
    EXPECT_TRUE(panel->PropDict().empty());
    // Each of the three props once, with the amounts of the deal.
    std::map<std::string, int> granted;
    // For "Bomb 2 Ad FeatAd" the key is the text before the first space, and stoi reads the 2
    // after it and stops at the next space.
    for (const std::string& grant : m_Grants)
        granted[grant.substr(0, grant.find(' '))] = std::stoi(grant.substr(grant.find(' ') + 1));
    EXPECT_EQ(granted, (std::map<std::string, int>{{"Bomb", m_Deal[PropType::Bomb]},
                                                   {"Highlight", m_Deal[PropType::Highlight]},
                                                   {"Shuffle", m_Deal[PropType::Shuffle]}}));
}

TEST_F(FeatsBoxes, WhileOneBoxsVideoIsOutNoOtherBoxAsksForOne)
{
    game::FeatRewardPanel* panel = OpenBoxes(false);
    Wait(4.7f);
    panel->BoxClick1();
    Wait(2.4f);
    ASSERT_EQ(m_Grants.size(), 1u);

    panel->BoxClick2();
    ASSERT_EQ(m_Ads->offers.size(), 1u);
    // Box 2 has asked for a video and has no answer yet, so both taps must be ignored, without
    // even a toast.
    panel->BoxClick3();
    panel->BoxClick2();
    EXPECT_EQ(m_Ads->offers.size(), 1u) << "the facade keeps one result handler: a second ask would take it over";
    EXPECT_TRUE(m_Toasts.empty());

    m_Ads->Answer(true);
    EXPECT_EQ(m_Grants.size(), 2u);
    Wait(2.5f);
    panel->BoxClick3();
    EXPECT_EQ(m_Ads->offers.size(), 2u) << "the answer frees the boxes again";
}

TEST_F(FeatsBoxes, AVideoGrantCountsOnceEvenWhenThePanelGoesMidAnimation)
{
    // The total before the first panel is compared at the end with the sum of all recorded grants,
    // which ties the records to the player's real prop counts.
    const int before = game::PlayerDataModule::Instance().BombPropCount() +
                       game::PlayerDataModule::Instance().HighlightPropCount() +
                       game::PlayerDataModule::Instance().ShufflePropCount();
    game::FeatRewardPanel* panel = OpenBoxes();
    panel->BoxClick1();
    Wait(2.5f);
    panel->BoxClick2();
    m_Ads->Answer(true);
    ASSERT_EQ(m_Grants.size(), 2u);
    Wait(1.0f); // the box is still opening
    panel->ContinueClick();
    // Three seconds are enough for the interrupted opening to have ended, so a second credit from
    // its completion would show up here.
    Wait(3.0f);
    EXPECT_FALSE(m_Manager->GetUI(game::UIPath::FeatRewardPanel));
    EXPECT_EQ(m_Grants.size(), 2u) << "never twice";

    // A video whose answer comes only after the panel has gone still credits, once.
    panel = OpenBoxes();
    panel->BoxClick1();
    Wait(2.5f);
    panel->BoxClick3();
    // The expected record is built from the offer while the panel is still open, and the later
    // grant must match it.
    const std::string expected = OfferedGrant("Ad", "FeatAd");
    panel->ContinueClick();
    Wait(1.0f);
    ASSERT_FALSE(m_Manager->GetUI(game::UIPath::FeatRewardPanel));
    m_Ads->Answer(true);
    // The second answer must change nothing. The four grants are a free and a video prop from each
    // of the two panels.
    m_Ads->Answer(true);
    ASSERT_EQ(m_Grants.size(), 4u);
    EXPECT_EQ(m_Grants.back(), expected);
    int credited = 0;
    for (const std::string& grant : m_Grants)
        credited += std::stoi(grant.substr(grant.find(' ') + 1));
    const int after = game::PlayerDataModule::Instance().BombPropCount() +
                      game::PlayerDataModule::Instance().HighlightPropCount() +
                      game::PlayerDataModule::Instance().ShufflePropCount();
    EXPECT_EQ(after - before, credited);
}

// A box with its two pictures and a content child, on a screen canvas.
class BoxAnimation : public featstest::EventsFixture {
protected:
    template <typename Animator> Animator* MakeBox()
    {
        engine::Canvas* canvas = MakeCanvas("Boxes");
        engine::Image* image = MakeImage("Box", canvas->GetObject(), {0, 0}, {200, 180});
        engine::Object* content = engine::CreateUIObject("Content", image->GetObject());
        content->SetActive(false);
        auto* box = image->GetObject()->template AddComponent<Animator>();
        box->m_image = image;
        box->m_spClose = game::BoardTemplates::SharedSprite("box_closed");
        box->m_spOpen = game::BoardTemplates::SharedSprite("box_open");
        // If both sprites were null, the comparisons of the picture with them would pass without
        // proving anything.
        EXPECT_TRUE(box->m_spClose && box->m_spOpen);
        box->m_icon = content;
        image->SetSprite(box->m_spClose);
        return box;
    }
};

TEST_F(BoxAnimation, ABoxOpensAtOnePointSevenSecondsAndIsHiddenAtSix)
{
    auto* box = MakeBox<game::BoxAnimator>();
    bool done = false;
    box->Play([&] { done = true; }, nullptr);
    EXPECT_TRUE(box->IsPlaying());
    struct Check {
        float at;
        bool open, content, image, shown;
    };
    // The checks sit one frame either side of the turning points: frames 84 and 86 around 1.7 s,
    // frames 299 and 301 around 6 s.
    const Check checks[] = {
        {1.68f, false, false, true, true},
        {1.72f, true, true, true, true},
        {2.2f, true, true, false, true},
        {5.98f, true, true, false, true},
        {6.02f, true, true, false, false},
    };
    float now = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        // The times are absolute, so only the difference is waited for. Wait rounds it to whole
        // frames: 1.72 - 1.68 gives 2.
        Wait(c.at - now);
        now = c.at;
        EXPECT_EQ(box->m_image->GetSprite() == box->m_spOpen, c.open);
        EXPECT_EQ(box->m_icon->ActiveSelf(), c.content);
        // Only the image component is switched off at first. The content is a child of the box
        // object and would vanish if the whole object were made inactive.
        EXPECT_EQ(box->m_image->Enabled(), c.image);
        EXPECT_EQ(box->GetObject()->ActiveSelf(), c.shown);
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(box->IsPlaying());
}

TEST_F(BoxAnimation, AGiftBoxPreviewsItsContentThenTakesTaps)
{
    auto* box = MakeBox<game::RewardBoxAnimator>();
    bool ready = false;
    box->PreShow(nullptr, 2, {300, 0, 0}, [&] { ready = true; });
    EXPECT_TRUE(box->m_icon->ActiveSelf());
    EXPECT_FLOAT_EQ(box->m_icon->GetTransform()->LocalPosition().y, 180);
    // The content starts 180 above its place and has sunk to 0 and been hidden by 2.26 s, leaving
    // a closed box.
    Wait(2.26f);
    EXPECT_FALSE(box->m_icon->ActiveSelf());
    EXPECT_EQ(box->m_image->GetSprite(), box->m_spClose);
    EXPECT_FLOAT_EQ(box->m_icon->GetTransform()->LocalPosition().y, 0);
    // Now 3.56 s have passed: the box stands at the target's x of 300 and refuses taps until it is
    // back at 0, which is checked at 4.36 s.
    Wait(1.3f);
    EXPECT_NEAR(box->GetTransform()->LocalPosition().x, 300, 1e-3) << "it visits the target";
    EXPECT_FALSE(box->CanClick());
    Wait(0.8f);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(box->CanClick());
    EXPECT_NEAR(box->GetTransform()->LocalPosition().x, 0, 1e-3);

    bool shown = false;
    bool complete = false;
    // The second callback fires when the box opens at 1.7 s, and the first when the content has
    // risen to 180, by 2.02 s. This box therefore completes long before the 6 s of the plain one.
    box->Play([&] { complete = true; }, [&] { shown = true; });
    Wait(1.68f);
    EXPECT_FALSE(shown);
    Wait(0.04f);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(box->m_icon->ActiveSelf());
    Wait(0.3f);
    EXPECT_TRUE(complete) << "ends with the content's rise";
    EXPECT_NEAR(box->m_icon->GetTransform()->LocalPosition().y, 180, 1e-3);
}

} // namespace
