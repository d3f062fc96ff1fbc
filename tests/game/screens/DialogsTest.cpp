/*
 * Brings up the game's toasts and dialogs through the shared fixture and checks what a tap, a
 * hover or a wait does to the widgets, the player data, the ad requests, the analytics and the
 * opened URLs. The tests move time on with Step and StepSeconds, so a check on a fade or a closing
 * depends on the steps before it. The promotion tests edit settings that live for the whole
 * process, so their fixture resets them before and after. The title tests first build a title list
 * and a star total, because the current row follows from both.
 */
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/UIPath.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/CapturePanel.h"
#include "game/screens/CompleteRewardPanel.h"
#include "game/screens/FreePropPanel.h"
#include "game/screens/PromptDialog.h"
#include "game/screens/RateDialog.h"
#include "game/screens/RateStar.h"
#include "game/screens/TitleDialog.h"
#include "game/screens/TitleItem.h"
#include "game/widgets/CircularScrollRect.h"
#include "sdk/core/LumafenSettings.h"
#include "tests/game/screens/DialogsFixture.h"

#include <gtest/gtest.h>


namespace {

using game::UIPath;

class Dialogs : public dialogstest::DialogsTest {};

template <typename Panel> bool Has(engine::Object* object)
{
    return object->GetComponent<Panel>() != nullptr;
}

TEST_F(Dialogs, EveryDialogTemplateIsRegisteredWithItsPanel)
{
    struct Case {
        const char* path;
        bool (*isPanel)(engine::Object*);
    };
    const Case cases[] = {
        {UIPath::FreePropPanel, &Has<game::FreePropPanel>},
        {UIPath::CompleteRewardPanel, &Has<game::CompleteRewardPanel>},
        {UIPath::MessagePanel, &Has<game::MessagePanel>},
        {UIPath::PromptDialog, &Has<game::PromptDialog>},
        {UIPath::TitleDialog, &Has<game::TitleDialog>},
        {UIPath::RateDialog, &Has<game::RateDialog>},
        {UIPath::CapturePanel, &Has<game::CapturePanel>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Object* object = engine::Resources::Instantiate(c.path);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isPanel(object));
        engine::Object::Destroy(object);
    }
    Step();
}

// Toasts.

TEST_F(Dialogs, ASecondToastIsIndependentOfTheFirstAndEachGoesOnItsOwn)
{
    // The two toasts start 0.5 s apart, so the later checks see them at different ages. At 1.3 s
    // the second is 0.8 s old and has begun to fade; at 1.44 s the first is gone and the second is
    // 0.94 s old; the last 0.5 s takes the second to 1.44 s and it goes too.
    m_Shell->ShowMessage("first");
    StepSeconds(0.5f);
    m_Shell->ShowMessage("second");
    ASSERT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(Toasts()[0]->MessageText->GetText(), "first");
    EXPECT_EQ(Toasts()[1]->MessageText->GetText(), "second");

    StepSeconds(0.8f); // 1.3 s after the first
    engine::CanvasGroup* group = Toasts()[0]->Group.Get();
    EXPECT_NEAR(group->GetObject()->GetTransform()->LocalPosition().y, 300, 0.01);
    EXPECT_NEAR(group->Alpha(), 0.4f, 0.001f);
    EXPECT_LT(Toasts()[1]->Group->Alpha(), 0.9f);

    StepSeconds(0.14f);
    ASSERT_EQ(Toasts().size(), 1u) << "the first goes 1.4 s after its call";
    EXPECT_EQ(Toasts()[0]->MessageText->GetText(), "second");
    StepSeconds(0.5f);
    EXPECT_TRUE(Toasts().empty());
}

// Cross-promotion.

class Promotion : public dialogstest::DialogsTest {
protected:
    // The reset drops whatever was left in the settings, so the values written here start from a
    // known state. The URL list is emptied because the tests compare it whole.
    void SetUp() override
    {
        DialogsTest::SetUp();
        Lumafen::LumafenSettings::ResetProcessState();
        Lumafen::LumafenSettings& settings = Lumafen::LumafenSettings::Instance();
        settings.PromotionClickHost = "https://click.example/";
        // The space and the ampersand are there for the escaping: in Link() they come out as %20
        // and %26, so the id cannot break up the query string.
        settings.PromotionCampaignId = "spring 2&1";
        settings.PromotionNetworkId = "net7";
        engine::Application::ClearOpenedUrls();
    }
    void TearDown() override
    {
        Lumafen::LumafenSettings::ResetProcessState();
        engine::Application::ClearOpenedUrls();
        DialogsTest::TearDown();
    }
    // The URL expected from the values in SetUp. It is built on the first call and kept, so a
    // change there needs the same change here.
    static const std::string& Link()
    {
        static const std::string link = "https://click.example/v1/cpi/click?campaign_id=spring%202%261"
                                        "&network_id=net7&site_id=" + engine::Application::Identifier();
        return link;
    }
    using Urls = std::vector<std::string>;
};

TEST_F(Promotion, PlayOpensTheClickLinkOncePerVisit)
{
    OpenGame();
    auto* dialog = Open<game::PromptDialog>(UIPath::PromptDialog);
    EXPECT_EQ(EventCount("ShowDralixPromption"), 1u);
    TapFast(dialog->m_PlayBtn);
    EXPECT_EQ(engine::Application::OpenedUrls(), Urls{Link()});

    // Going to the background and back starts a new visit, so the next press may open the link
    // again. The second press after it is ignored: the list ends with two links, not three.
    m_Engine.SetApplicationPaused(true);
    m_Engine.SetApplicationPaused(false);
    dialog->m_PlayBtn->Press();
    dialog->m_PlayBtn->Press();
    EXPECT_EQ(engine::Application::OpenedUrls(), (Urls{Link(), Link()}));
    EXPECT_TRUE(IsOpen(UIPath::PromptDialog)) << "playing leaves the dialog open";
}

TEST_F(Promotion, TheShippedSettingsMakeTheLink)
{
    // Throws away the values from SetUp, so that ClickLink reads the settings as shipped. No
    // dialog is needed, because ClickLink is static.
    Lumafen::LumafenSettings::ResetProcessState();
    ASSERT_NE(Lumafen::LumafenSettings::NullableInstance(), nullptr);
    EXPECT_EQ(game::PromptDialog::ClickLink(),
              "https://click.lumafen.example/v1/cpi/click?campaign_id=dralix_crosspromo_01"
              "&network_id=lumafen_crosspromo&site_id=com.lumafen.mahjong");
}

// Empties one link setting at a time while the other two stay filled, so each is shown to be
// enough by itself to stop the link. The member pointers let one loop blank, test and restore
// them.
TEST_F(Promotion, WithoutALinkSettingNothingOpensAndTheReasonIsLogged)
{
    using Field = std::string Lumafen::LumafenSettings::*;
    const std::pair<const char*, Field> fields[] = {
        {"PromotionClickHost", &Lumafen::LumafenSettings::PromotionClickHost},
        {"PromotionCampaignId", &Lumafen::LumafenSettings::PromotionCampaignId},
        {"PromotionNetworkId", &Lumafen::LumafenSettings::PromotionNetworkId},
    };
    OpenGame();
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        Lumafen::LumafenSettings& settings = Lumafen::LumafenSettings::Instance();
        // Put back at the end of the round; otherwise the next round would run with two fields
        // empty.
        const std::string kept = settings.*field;
        settings.*field = "";
        auto* dialog = Open<game::PromptDialog>(UIPath::PromptDialog);
        // Drops earlier output, so the message found below comes from this press and names this
        // field.
        m_Quiet.Clear();
        dialog->m_PlayBtn->Press();
        EXPECT_TRUE(engine::Application::OpenedUrls().empty());
        EXPECT_TRUE(m_Quiet.Contains(std::string("lack ") + name));
        settings.*field = kept;
        game::UIManager::Instance()->CloseUI(UIPath::PromptDialog);
        StepSeconds(0.5f);
    }
}

// Closes the dialog as a new player and then at level 100. The whole call list at the end holds a
// single entry, so the fast taps of the second close count once.
TEST_F(Promotion, CloseAsksForTheSuccessInterstitialOnceThroughTheLevelGate)
{
    OpenGame();
    auto* dialog = Open<game::PromptDialog>(UIPath::PromptDialog);
    TapFast(dialog->m_CloseBtn);
    EXPECT_FALSE(IsOpen(UIPath::PromptDialog));
    EXPECT_EQ(m_Ads->Count("interstitial"), 0u) << "the first levels stay free of interstitials";
    StepSeconds(0.5f);

    game::PlayerDataModule::Instance().SetCurrentLevel(100);
    dialog = Open<game::PromptDialog>(UIPath::PromptDialog);
    TapFast(dialog->m_CloseBtn);
    EXPECT_EQ(m_Ads->calls, std::vector<std::string>{"interstitial Level_Success"});
}

// Star titles.

class Titles : public dialogstest::DialogsTest {
protected:
    // Twelve titles needing 0, 2, 4, ... 22 stars, and a player with `stars` stars (three per won level, then one).
    game::TitleDialog* OpenTitles(int stars)
    {
        // Builds the JSON by hand, with a comma before each entry but the first. Entry i needs 2 *
        // i stars, so T3 needs 6 and T11 needs 22.
        std::string list = "[";
        for (int i = 0; i < 12; ++i)
            list += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"title\":\"T" +
                    std::to_string(i) + "\",\"star\":" + std::to_string(2 * i) + "}";
        m_Data->LoadTitle(list + "]");
        int level = 1;
        // Spreads the stars over consecutive Relax levels in threes: 5 stars become 3 on level 1
        // and 2 on level 2, 30 become ten full levels, and 0 saves nothing.
        for (; stars >= 3; stars -= 3)
            m_Data->SaveStar(game::GameMode::Relax, level++, 3);
        if (stars > 0)
            m_Data->SaveStar(game::GameMode::Relax, level, stars);
        return Open<game::TitleDialog>(UIPath::TitleDialog);
    }
    // Null when the index has no cell object at the moment, which is how the tests tell that a row
    // is out of view.
    static game::TitleItem* Row(game::TitleDialog* dialog, int index)
    {
        for (const game::CellInfo& info : dialog->m_ScrollRect->CellInfos())
            if (info.Index == index && info.obj)
                return info.obj->GetComponent<game::TitleItem>();
        return nullptr;
    }
    static bool Shown(const engine::Ref<engine::Object>& object) { return object->ActiveSelf(); }
};

TEST_F(Titles, APlayerPastTheLastTitleSeesTheListAtTheLastTitleWithEveryRowReached)
{
    // 30 stars exceed the 22 of the last title, so no title is out of reach and the index stays on
    // the last row, 11, instead of running past the end.
    game::TitleDialog* dialog = OpenTitles(30);
    EXPECT_EQ(dialog->m_StarCount, 30);
    EXPECT_EQ(dialog->m_TitleIndex, 11);
    game::TitleItem* last = Row(dialog, 11);
    ASSERT_NE(last, nullptr) << "the last row is on screen";
    EXPECT_GT(dialog->m_ScrollRect->ContentRect()->AnchoredPosition().y, 0) << "the list is scrolled down";
    EXPECT_EQ(Row(dialog, 0), nullptr) << "the first rows are out of view";
    for (const game::CellInfo& info : dialog->m_ScrollRect->CellInfos()) {
        // Cells without an object are out of view. Row 0 is left out because the starting title
        // has no progress to show.
        if (!info.obj || info.Index == 0)
            continue;
        SCOPED_TRACE(info.Index);
        auto* row = info.obj->GetComponent<game::TitleItem>();
        EXPECT_TRUE(Shown(row->m_CheckMark));
        EXPECT_EQ(row->m_TitleText->GetColor(), game::TitleItem::TitleColors[0]);
        EXPECT_FALSE(row->m_TitleOutLine->Enabled());
        EXPECT_FLOAT_EQ(row->m_TitleSlider->Value(), 1.0f);
        // Progress stops at the need: with 30 stars row 11 reads 22/22, not 30/22, and its slider
        // is full.
        EXPECT_EQ(row->m_ProgressText->GetText(), std::to_string(2 * info.Index) + "/" + std::to_string(2 * info.Index));
    }
}

TEST_F(Titles, TheCurrentTitleIsTheFirstOutOfReach)
{
    // 5 stars cover the needs 0, 2 and 4 but not 6, so the current title is index 3.
    game::TitleDialog* dialog = OpenTitles(5);
    ASSERT_EQ(dialog->m_TitleIndex, 3);
    struct Case {
        int index;
        bool check;
        engine::Color title;
        bool outline;
        const char* progress;
        engine::Color progressColor;
        engine::Color progressOutline;
        float grey;
    };
    using game::TitleItem;
    // One row from each state. The reached row shows its count capped at the need, 4/4; the
    // current one is outlined and reads 5/6; the one ahead reads 5/8 with its star image darkened
    // to 0.8.
    const Case cases[] = {
        {2, true, TitleItem::TitleColors[0], false, "4/4", TitleItem::ProgressColors[0],
         TitleItem::ProgressOutLineColors[0], 1.0f},
        {3, false, TitleItem::TitleColors[1], true, "5/6", TitleItem::ProgressColors[1],
         TitleItem::ProgressOutLineColors[0], 1.0f},
        {4, false, TitleItem::TitleColors[2], false, "5/8", TitleItem::ProgressColors[2],
         TitleItem::ProgressOutLineColors[1], 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TitleItem* row = Row(dialog, c.index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_TitleText->GetText(), "T" + std::to_string(c.index));
        EXPECT_EQ(row->m_TitleText->FontSize(), 49);
        EXPECT_EQ(engine::RectTransform::Of(row->m_TitleText->GetObject())->AnchoredPosition().y, 42);
        EXPECT_EQ(Shown(row->m_CheckMark), c.check);
        EXPECT_EQ(row->m_TitleText->GetColor(), c.title);
        EXPECT_EQ(row->m_TitleOutLine->Enabled(), c.outline);
        EXPECT_EQ(row->m_ProgressText->GetText(), c.progress);
        EXPECT_EQ(row->m_ProgressText->GetColor(), c.progressColor);
        EXPECT_EQ(row->m_ProgressOutLine->EffectColor(), c.progressOutline);
        EXPECT_EQ(row->m_StarImage->GetColor(), (engine::Color{c.grey, c.grey, c.grey, 1}));
    }
}

TEST_F(Titles, TheStartingTitleHasNoProgressAndACheckOnlyWhileItIsCurrent)
{
    // With 0 stars title 0 is already reached, as it needs none, and the current one is index 1,
    // which needs 2.
    game::TitleDialog* dialog = OpenTitles(0);
    ASSERT_EQ(dialog->m_TitleIndex, 1);
    game::TitleItem* start = Row(dialog, 0);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(Shown(start->m_ProgressObj));
    EXPECT_FALSE(Shown(start->m_CheckMark));
    EXPECT_EQ(start->m_TitleText->FontSize(), 70);
    EXPECT_EQ(engine::RectTransform::Of(start->m_TitleText->GetObject())->AnchoredPosition().y, 0);

    game::Title first{0, "Novice", 0};
    // In this list the starting title cannot become the current one, since its need of 0 is
    // already met. Init is therefore called directly with its last argument true, which brings the
    // look of a current row.
    start->Init(first, 0, true);
    EXPECT_TRUE(Shown(start->m_CheckMark));
    EXPECT_EQ(start->m_TitleText->GetColor(), game::TitleItem::TitleColors[1]);
    EXPECT_TRUE(start->m_TitleOutLine->Enabled());
}

TEST_F(Titles, CloseClosesOnce)
{
    game::TitleDialog* dialog = OpenTitles(3);
    TapFast(dialog->m_CloseBtn);
    EXPECT_FALSE(IsOpen(UIPath::TitleDialog));
    StepSeconds(0.5f);
    EXPECT_EQ(engine::Object::FindObjectOfType<game::TitleDialog>(), nullptr);
}

// Rating.

class Rating : public dialogstest::DialogsTest {
protected:
    game::RateDialog* OpenRating()
    {
        engine::Application::ClearOpenedUrls();
        return Open<game::RateDialog>(UIPath::RateDialog);
    }
    // Takes the star as a player counts it, 1 to 5, and turns it into the zero-based list index.
    // Hovering alone sets the rating, so no click is sent.
    static void PointAt(game::RateDialog* dialog, int star)
    {
        engine::PointerEventData data;
        dialog->m_RateStars[static_cast<size_t>(star - 1)]->OnPointerEnter(data);
    }
    static std::vector<bool> Filled(game::RateDialog* dialog)
    {
        std::vector<bool> filled;
        for (const auto& star : dialog->m_RateStars)
            filled.push_back(star->m_ShowObj->ActiveSelf());
        return filled;
    }
};

TEST_F(Rating, PointingAtAStarRatesThatManyAndEnablesSubmit)
{
    game::RateDialog* dialog = OpenRating();
    EXPECT_EQ(EventCount("Dialog_Rate_Show"), 1u);
    EXPECT_EQ(Filled(dialog), std::vector<bool>(5, false));
    EXPECT_FALSE(dialog->m_SubmitBtn->Interactable());
    EXPECT_EQ(dialog->m_SubmitImage->GetSprite(), dialog->m_DisableSprite);

    PointAt(dialog, 3);
    EXPECT_EQ(dialog->m_StarNum, 3);
    EXPECT_EQ(Filled(dialog), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(dialog->m_SubmitBtn->Interactable());
    EXPECT_EQ(dialog->m_SubmitImage->GetSprite(), dialog->m_EnableSprite);
}

TEST_F(Rating, SubmitSendsLowRatingsToFeedbackAndFullOnesToTheStoreOnce)
{
    struct Case {
        int stars;
        const char* event;
        bool mail;
    };
    // 3 stars lead to a feedback mail, whose event carries the star count; 5 lead to the store
    // event, with no URL opened.
    const Case cases[] = {{3, "Click_Rate_Email:3", true}, {5, "Click_Rate_Store", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        // Both rounds share one player and one event log, so the log and the rated flag are
        // cleared before each.
        m_Analytics.clear();
        game::PlayerDataModule::Instance().SetUserRatedApp(false);
        game::RateDialog* dialog = OpenRating();
        PointAt(dialog, c.stars);
        TapFast(dialog->m_SubmitBtn);
        const size_t sent = c.mail ? Sent(c.event) : EventCount(c.event);
        EXPECT_EQ(sent, 1u);
        EXPECT_EQ(engine::Application::OpenedUrls().size(), c.mail ? 1u : 0u);
        if (c.mail) {
            EXPECT_EQ(engine::Application::OpenedUrls()[0].rfind("mailto:", 0), 0u);
        }
        EXPECT_TRUE(game::PlayerDataModule::Instance().UserRatedApp());
        EXPECT_FALSE(IsOpen(UIPath::RateDialog));
        StepSeconds(0.5f);
    }
}

TEST_F(Rating, CloseDefersTheReminderOnce)
{
    // The clock is pinned so that the stored reminder date can be compared with Now() exactly.
    // Closing without rating restarts the level interval, 4 to 0, raises the count from 1 to 2 and
    // leaves the rated flag unset.
    engine::Clock::Set(engine::DateTime(2026, 5, 1, 9, 0, 0, engine::DateTimeKind::Utc));
    game::PlayerDataModule& player = game::PlayerDataModule::Instance();
    player.SetLevelInterval(4);
    player.SetRateNum(1);
    game::RateDialog* dialog = OpenRating();
    TapFast(dialog->m_CloseBtn);
    EXPECT_EQ(EventCount("Click_Rate_Close"), 1u);
    EXPECT_EQ(player.LevelInterval(), 0);
    EXPECT_EQ(player.RateNum(), 2);
    EXPECT_EQ(player.RateDate(), engine::Clock::Now());
    EXPECT_FALSE(player.UserRatedApp());
    EXPECT_FALSE(IsOpen(UIPath::RateDialog));
    engine::Clock::UseSystem();
}

} // namespace
