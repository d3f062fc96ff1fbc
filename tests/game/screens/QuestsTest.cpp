/*
 * Follows the daily quests from their stored records through the rows and the day's box to the
 * reward dialog and the props it grants. The panel draws from the records when the events tab
 * opens or InitTask runs, so tests change the records first and then open or redraw. Pressing the
 * box claims it only when every shown quest is complete and the day's flag is not yet set. Loops
 * over cases share one store, so they restore whatever the last case changed, destroy the tab's
 * parent and wait before going on.
 */
#include "tests/game/screens/FeatsFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/UIPath.h"
#include "game/screens/QuestRewardDialog.h"
#include "game/screens/TaskPanel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using game::MahTask;
using game::TaskType;

class Quests : public featstest::EventsFixture {
protected:
    game::TaskPanel* Panel(game::EventsUI* events) { return events->m_DailyObj->GetComponent<game::TaskPanel>(); }

    // Every row the panel owns, hidden ones included, so that counting the active ones shows how
    // many quests the day has.
    static std::vector<game::TaskItem*> Rows(game::TaskPanel* panel)
    {
        return {panel->DailyTask.Get(), panel->TileATask.Get(), panel->TileBTask.Get(), panel->WinInRowTask.Get(),
                panel->StarTask.Get(), panel->LuckyTileTask.Get(), panel->ComboTask.Get(), panel->HeroTask.Get(),
                panel->RelaxTask.Get()};
    }
    static int ShownRows(game::TaskPanel* panel)
    {
        int shown = 0;
        for (game::TaskItem* row : Rows(panel))
            shown += row->GetObject()->ActiveSelf();
        return shown;
    }
};

TEST_F(Quests, TheListShowsTheRowsOfTodaysSetAndCountsThemForTheBox)
{
    struct Case {
        const char* name;
        std::function<void(game::DataManager&)> day;
        int rows;
        const char* counter;
    };
    // The second number of the counter follows the rows on show: 5 at first, 7 with two more
    // rotating quests, 4 once a fixed quest has lost its record.
    const Case cases[] = {
        {"four fixed quests and one rotating", [](game::DataManager&) {}, 5, "0/5"},
        {"three rotating quests",
         [](game::DataManager& data) {
             data.TaskDict.Set(TaskType::Star, MahTask(TaskType::Star, 15));
             data.TaskDict.Set(TaskType::Combo, MahTask(TaskType::Combo, 10));
         },
         7, "0/7"},
        {"a fixed quest without its record", [](game::DataManager& data) { data.TaskDict.Remove(TaskType::MatchTileA); },
         4, "0/4"},
        {"one quest done", [](game::DataManager& data) { data.TaskDict.Find(TaskType::DailyPuzzle)->progress = 1; }, 5,
         "1/5"},
    };
    // A copy, not a reference, so the edits made by one case do not reach the set that the next
    // one starts from.
    const auto saved = m_Data->TaskDict;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data->TaskDict = saved;
        c.day(*m_Data);
        game::EventsUI* events = OpenEvents();
        game::TaskPanel* panel = Panel(events);
        EXPECT_EQ(ShownRows(panel), c.rows);
        EXPECT_EQ(panel->m_ProgressText->GetText(), c.counter);
        EXPECT_FALSE(panel->m_Ani.IsActive()) << "the box only shakes when every quest is done";
        // Destroying the parent takes the whole tab with it, and the wait lets that finish before
        // another tab opens.
        engine::Object::Destroy(events->GetObject()->Parent());
        Wait(kStep);
    }
}

TEST_F(Quests, ARowShowsItsProgressAndOnlyACompleteQuestCanBeClaimed)
{
    // Set before the tab opens, because the rows read their progress while they are drawn. 4 of 10
    // leaves the quest open, and 3 of 3 completes it.
    m_Data->TaskDict.Find(TaskType::MatchTileA)->progress = 4;
    m_Data->TaskDict.Find(TaskType::LevelInRow)->progress = 3;
    game::TaskPanel* panel = Panel(OpenEvents());

    game::TaskItem* tile = panel->TileATask.Get();
    EXPECT_EQ(tile->ProgressText->GetText(), "4/10");
    EXPECT_FLOAT_EQ(tile->ProgressSlider->FillAmount(), 0.4f);
    EXPECT_TRUE(tile->PlayBtn->GetObject()->ActiveSelf());
    EXPECT_FALSE(tile->CompleteObj->ActiveSelf());
    EXPECT_FALSE(tile->RewardBtn->GetObject()->ActiveSelf());

    game::TaskItem* done = panel->WinInRowTask.Get();
    EXPECT_EQ(done->ProgressText->GetText(), "3/3");
    EXPECT_FALSE(done->PlayBtn->GetObject()->ActiveSelf());
    EXPECT_TRUE(done->CompleteObj->ActiveSelf());
    EXPECT_EQ(done->Background->GetSprite(), done->CompleteBgSprite);
    EXPECT_FALSE(done->RewardBtn->GetObject()->ActiveSelf()) << "the day's box holds the reward";

    // Calls the handler directly, since the reward button is hidden in both rows. The handler
    // itself therefore has to refuse a quest that is not complete.
    tile->OnRewardClick();
    EXPECT_FALSE(m_Data->GetTask(TaskType::MatchTileA)->isRewarded) << "an open quest is not claimed";
    done->OnRewardClick();
    EXPECT_TRUE(m_Data->GetTask(TaskType::LevelInRow)->isRewarded);
    // Exactly one message for two calls: the refused claim must not announce anything.
    EXPECT_EQ(Count(m_Messages, game::EventName::UI_UPDATE_EVENTS_RED_POINT), 1u);
}

TEST_F(Quests, TheDailyPuzzleQuestLeadsToTheDailyTab)
{
    game::TaskPanel* panel = Panel(OpenEvents());
    Press(panel->DailyTask->PlayBtn.Get());
    // A recorded message carries its argument after the colon, here the index of the daily tab.
    EXPECT_EQ(Count(m_Messages, std::string(game::EventName::UI_SWITCH_PLAY_TAB) + ":0"), 1u);
}

TEST_F(Quests, TheBoxOfCompletedQuestsGrantsOnePropOnce)
{
    CompleteAllQuests();
    // The test does not know which prop the box will hold, so it adds up all four kinds and
    // expects the sum to rise by one.
    const int before = game::PlayerDataModule::Instance().HintPropCount() +
                       game::PlayerDataModule::Instance().BombPropCount() +
                       game::PlayerDataModule::Instance().ShufflePropCount() +
                       game::PlayerDataModule::Instance().HighlightPropCount();
    game::TaskPanel* panel = Panel(OpenEvents());
    EXPECT_EQ(panel->m_ProgressText->GetText(), "5/5");
    EXPECT_TRUE(panel->m_Ani.IsActive()) << "a box that can be claimed shakes";

    Press(panel->m_BoxBtn.Get());
    Wait(0.5f);
    auto* dialog = Open<game::QuestRewardDialog>(game::UIPath::QuestRewardDialog);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(panel->m_Ani.IsActive());
    EXPECT_TRUE(game::StoredPrefsUtil::GetBool("TaskTodayIsReward"));
    ASSERT_EQ(m_Grants.size(), 1u) << "granted when the dialog opens";
    // A reference into the dialog's own list, so it must not be read once the dialog has closed.
    // at() throws on an empty list, which fails the test instead of reading past the end.
    const game::RewardInfo& reward = dialog->m_RewardInfoList.at(0);
    EXPECT_EQ(m_Grants[0], game::EnumName(reward.m_PropType) + " 1 Reward Quest");
    EXPECT_EQ(dialog->m_RewardText->GetText(),
              "You get <color=#FFB518> 1 </color> " + game::EnumName(reward.m_PropType));

    // Three presses in a row, on the claimed box, the claim button and the close button, each of
    // which could grant a second time.
    Press(panel->m_BoxBtn.Get());
    Press(dialog->m_ClaimBtn.Get());
    Press(dialog->m_CloseBtn.Get());
    Wait(1.0f);
    EXPECT_FALSE(m_Manager->GetUI(game::UIPath::QuestRewardDialog));
    EXPECT_EQ(m_Grants.size(), 1u) << "a claimed box and a closing dialog grant nothing more";
    const int after = game::PlayerDataModule::Instance().HintPropCount() +
                      game::PlayerDataModule::Instance().BombPropCount() +
                      game::PlayerDataModule::Instance().ShufflePropCount() +
                      game::PlayerDataModule::Instance().HighlightPropCount();
    // Checks the stored counts as well as the recorded grants, so the prop must really have
    // arrived, and only once.
    EXPECT_EQ(after, before + 1);
}

TEST_F(Quests, TheBoxIsNotOfferedUnlessEveryShownQuestIsComplete)
{
    struct Case {
        const char* name;
        std::function<void(game::DataManager&)> day;
        bool claimed;
        bool opened; // the box's picture
    };
    // With no records there is nothing left open, yet an empty list must not pass for a completed
    // one. Only a claimed box shows the opened picture.
    const Case cases[] = {
        {"one quest still open", [](game::DataManager& data) { data.TaskDict.Find(TaskType::DailyPuzzle)->progress = 0; },
         false, false},
        {"no quest records at all", [](game::DataManager& data) { data.TaskDict.Clear(); }, false, false},
        {"already claimed today", [](game::DataManager&) {}, true, true},
    };
    const auto saved = m_Data->TaskDict;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data->TaskDict = saved;
        // The order matters: restore the set, complete it, then let the case spoil it. Completing
        // last would undo the edit of the first case.
        CompleteAllQuests();
        c.day(*m_Data);
        game::StoredPrefsUtil::SetBool("TaskTodayIsReward", c.claimed);
        game::EventsUI* events = OpenEvents();
        game::TaskPanel* panel = Panel(events);
        EXPECT_FALSE(panel->m_Ani.IsActive());
        EXPECT_EQ(panel->m_BoxImage->GetSprite(), panel->m_BoxSprites.at(c.opened ? 1 : 0));
        Press(panel->m_BoxBtn.Get());
        Wait(0.1f);
        EXPECT_FALSE(m_Manager->GetUI(game::UIPath::QuestRewardDialog));
        // The grants are not cleared between the cases, so this covers the earlier ones too.
        EXPECT_TRUE(m_Grants.empty());
        engine::Object::Destroy(events->GetObject()->Parent());
        Wait(kStep);
    }
}

TEST_F(Quests, ABoxWhoseDialogCannotOpenStaysToBeClaimed)
{
    struct Case {
        const char* name;
        std::function<void()> breakDialog;
    };
    const Case cases[] = {
        {"no template", [] { engine::Resources::UnregisterTemplate(game::UIPath::QuestRewardDialog); }},
        {"a template that makes nothing",
         [] { engine::Resources::RegisterTemplate(game::UIPath::QuestRewardDialog, [] { return nullptr; }); }},
    };
    // Once is enough, because a claim leaves the quest records complete; only the flag and the
    // grants are reset at the end of each case.
    CompleteAllQuests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::EventsUI* events = OpenEvents();
        game::TaskPanel* panel = Panel(events);
        // Broken only after the tab is open, so the fault strikes at the press, when the panel
        // already offers its box.
        c.breakDialog();
        Press(panel->m_BoxBtn.Get());
        Wait(0.1f);
        EXPECT_FALSE(m_Manager->GetUI(game::UIPath::QuestRewardDialog));
        // The flag may be stored only once the dialog is really open; setting it before would cost
        // the player the reward.
        EXPECT_FALSE(game::StoredPrefsUtil::GetBool("TaskTodayIsReward")) << "the day's box is not used up";
        EXPECT_TRUE(panel->CanClaimBox());
        EXPECT_TRUE(panel->m_Ani.IsActive()) << "it still shakes";

        // Puts the template back and presses the box on the same panel, so a failed try must leave
        // the panel usable without opening the tab again.
        game::RegisterEventsTemplates();
        Press(panel->m_BoxBtn.Get());
        Wait(0.5f);
        EXPECT_TRUE(Open<game::QuestRewardDialog>(game::UIPath::QuestRewardDialog));
        EXPECT_TRUE(game::StoredPrefsUtil::GetBool("TaskTodayIsReward"));
        EXPECT_EQ(m_Grants.size(), 1u);
        m_Manager->CloseUI(game::UIPath::QuestRewardDialog);
        engine::Object::Destroy(events->GetObject()->Parent());
        Wait(1.0f);
        // Makes the box claimable for the next case, which would otherwise find it used up.
        game::StoredPrefsUtil::SetBool("TaskTodayIsReward", false);
        m_Grants.clear();
    }
}

TEST_F(Quests, ABoxTappedAfterMidnightOnYesterdaysListShowsTheNewDay)
{
    struct Case {
        const char* name;
        bool storeRolledFirst; // a play event after midnight has already brought the new day's quests
    };
    for (const Case& c : {Case{"the store still holds yesterday", false}, Case{"the store has rolled over", true}}) {
        SCOPED_TRACE(c.name);
        // The second case turns the clock back from the 16th to the 15th.
        engine::Clock::Set(engine::DateTime(2026, 6, 15, 23, 58, 0, engine::DateTimeKind::Utc));
        // Has to follow the clock, since the quests are loaded for the current day. The first case
        // also ends with its box claimed, and this load must clear that for the assertion below to
        // hold.
        m_Data->LoadEvent();
        CompleteAllQuests();
        game::EventsUI* events = OpenEvents();
        game::TaskPanel* panel = Panel(events);
        ASSERT_TRUE(panel->CanClaimBox());

        // Seven minutes later the date has changed while the panel still shows the old list as
        // complete.
        engine::Clock::Set(engine::DateTime(2026, 6, 16, 0, 5, 0, engine::DateTimeKind::Utc));
        // Progress on the new day makes the store change sets before the box is pressed. One tile
        // completes no quest, so the counter still starts with 0.
        if (c.storeRolledFirst)
            m_Data->UpdateTask(TaskType::MatchTileA);
        // This press must redraw the list and not claim, whether or not the store has already
        // moved to the new day.
        Press(panel->m_BoxBtn.Get());
        Wait(0.1f);
        EXPECT_FALSE(m_Manager->GetUI(game::UIPath::QuestRewardDialog));
        EXPECT_TRUE(m_Grants.empty());
        EXPECT_FALSE(game::StoredPrefsUtil::GetBool("TaskTodayIsReward")) << "the new day's box is still closed";
        EXPECT_FALSE(panel->CanClaimBox());
        EXPECT_FALSE(panel->m_Ani.IsActive());
        // Only the start is compared, because the number of quests in the new day's set is not
        // fixed here.
        EXPECT_EQ(panel->m_ProgressText->GetText().substr(0, 2), "0/") << "the list shows the new day's quests";

        CompleteAllQuests();
        // The records changed behind the open panel, so it has to be redrawn before its box can be
        // claimed.
        panel->InitTask();
        Press(panel->m_BoxBtn.Get());
        Wait(0.5f);
        EXPECT_TRUE(Open<game::QuestRewardDialog>(game::UIPath::QuestRewardDialog)) << "the new day's box opens";
        EXPECT_EQ(m_Grants.size(), 1u);
        m_Manager->CloseUI(game::UIPath::QuestRewardDialog);
        engine::Object::Destroy(events->GetObject()->Parent());
        Wait(1.0f);
        m_Grants.clear();
    }
}

TEST_F(Quests, AFixedQuestWithoutItsRecordIsNamedInAWarning)
{
    // A first visit with the full set proves that opening the tab logs no warning by itself.
    engine::Object::Destroy(OpenEvents()->GetObject()->Parent());
    Wait(kStep);
    EXPECT_EQ(m_Quiet.Count(engine::LogLevel::Warning), 0u) << "rotating quests missing on a day are no fault";

    m_Data->TaskDict.Remove(TaskType::MatchTileB);
    game::TaskPanel* panel = Panel(OpenEvents());
    EXPECT_FALSE(panel->TileBTask->GetObject()->ActiveSelf());
    EXPECT_TRUE(m_Quiet.Contains("MatchTileB"));

    // Emptied so that the next match can come only from the row's own Init and not from the
    // panel's warning.
    m_Quiet.Clear();
    panel->TileBTask->Init(TaskType::MatchTileB);
    EXPECT_FALSE(panel->TileBTask->GetObject()->ActiveSelf());
    EXPECT_TRUE(m_Quiet.Contains("MatchTileB")) << "a row drawn on its own says so too";
}

TEST_F(Quests, TheRewardDialogListsSeveralPropsWithTheirSum)
{
    using game::PropType;
    // Three kinds with 1 + 2 + 1 = 4 props. With more than one kind the text gives the sum and the
    // word Props, not the name of a single prop.
    const std::vector<game::RewardInfo> rewards{{PropType::Bomb, 1}, {PropType::Hint, 2}, {PropType::Shuffle, 1}};
    // Opens the dialog directly with its list as the only parameter, so neither the box nor the
    // quest records play a part.
    ASSERT_TRUE(m_Manager->ShowUI(game::UIPath::QuestRewardDialog, true, game::UIParams{rewards}));
    auto* dialog = Open<game::QuestRewardDialog>(game::UIPath::QuestRewardDialog);
    EXPECT_TRUE(dialog->m_BombObj->ActiveSelf());
    EXPECT_TRUE(dialog->m_HintObj->ActiveSelf());
    EXPECT_FALSE(dialog->m_HighlightObj->ActiveSelf());
    EXPECT_EQ(dialog->m_HintText->GetText(), "2");
    EXPECT_FLOAT_EQ(dialog->m_PropLayout->Spacing(), 75);
    EXPECT_EQ(dialog->m_RewardText->GetText(), "You get <color=#FFB518> 4 </color> Props");
    // One grant for each entry, in the order of the list, with its own amount and not the sum.
    EXPECT_EQ(m_Grants, (std::vector<std::string>{"Bomb 1 Reward Quest", "Hint 2 Reward Quest",
                                                  "Shuffle 1 Reward Quest"}));
}

TEST_F(Quests, TheFirstShowOpensTheFeatsWhenAFeatWaitsAndTheHighlightSlides)
{
    {
        game::EventsUI* events = OpenEvents();
        EXPECT_EQ(events->m_CheckedIndex, 0) << "nothing to claim: the quests";
        EXPECT_FALSE(events->m_FeatsPointObj->ActiveSelf());
        engine::Object::Destroy(events->GetObject()->Parent());
        Wait(kStep);
    }
    // Progress of 10 makes this feat claimable. The tab above was destroyed because only the first
    // show of a new one picks the page by itself.
    Feat(game::FeatType::RelaxLevel).progress = 10;
    game::EventsUI* events = OpenEvents();
    EXPECT_EQ(events->m_CheckedIndex, 1);
    EXPECT_TRUE(events->m_FeatsObj->ActiveSelf());
    EXPECT_FALSE(events->m_DailyObj->ActiveSelf());
    EXPECT_FALSE(events->m_FeatsPointObj->ActiveSelf()) << "hidden while the feats are shown";

    Press(events->m_DailyItemBtn.Get());
    // The position is read through this pointer again after the wait, so it gives the value of
    // that moment.
    auto* highlight = engine::RectTransform::Of(events->m_CheckedRect.Get());
    EXPECT_TRUE(events->m_DailyObj->ActiveSelf());
    EXPECT_TRUE(events->m_FeatsPointObj->ActiveSelf()) << "a claimable feat marks the feats button";
    EXPECT_EQ(events->m_DailyText->GetColor(), game::EventsUI::UnCheckedColor) << "labels change when it lands";
    // The slide needs 412 / 3000 = 0.137 s, so 0.14 s is just enough for the highlight to land and
    // the labels to swap colours.
    Wait(0.14f); // 412 units at 3000 a second
    EXPECT_FLOAT_EQ(highlight->AnchoredPosition().x, game::EventsUI::QuestsX);
    EXPECT_EQ(events->m_DailyText->GetColor(), engine::Color::White());
    EXPECT_EQ(events->m_FeatsText->GetColor(), game::EventsUI::UnCheckedColor);
}

} // namespace
