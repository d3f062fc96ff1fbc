// The play button of a quest row leads from the success card into the quest's mode, or into today's daily puzzle.
#include "tests/game/board/LevelControllerFixture.h"

#include "engine/app/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/CompleteEventItem.h"
#include "game/templates/EventTemplates.h"

namespace {

using game::GameMode;
using game::TaskType;

class EventsPlay : public leveltest::LevelControllerFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the level files are written under its m_Root. The
        // clock is fixed before the daily file is named from it.
        LevelControllerFixture::SetUp();
        engine::Clock::Set(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
        for (const char* folder : {"Relax", "Hero"})
            for (int id = 0; id < 3; ++id)
                testsupport::WriteFile(m_Root / ("Levels/" + std::string(folder) + "/level_" + std::to_string(id) + ".json"),
                                       leveltest::RowLevel(id, 4, 60));
        // The daily puzzle is found by the day of the year: 10 March 2026 is day 31 + 28 + 10 =
        // 69, which gives level_69.json.
        testsupport::WriteFile(m_Root / ("Levels/Daily/level_" + std::to_string(engine::Clock::Today().DayOfYear()) + ".json"),
                               leveltest::RowLevel(7, 4, 60));
    }
    void TearDown() override
    {
        // The base fixture is taken down while the clock is still fixed, and only then does system
        // time return.
        LevelControllerFixture::TearDown();
        engine::Clock::UseSystem();
    }
};

TEST_F(EventsPlay, APlayButtonLoadsTheQuestsModeOrTodaysPuzzle)
{
    struct Case {
        TaskType quest;
        GameMode mode;
        bool daily;
    };
    const Case cases[] = {
        {TaskType::HeroLevel, GameMode::Hero, false},
        {TaskType::Combo, GameMode::Combo, false},
        {TaskType::DailyPuzzle, GameMode::Daily, true},
    };
    game::GameController* controller = OpenScene();
    engine::Object* canvas = engine::Canvas::CreateScreenCanvas("Success")->GetObject();
    auto* list = game::BuildCompleteEvent(canvas)->GetComponent<game::CompleteEvent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.quest));
        // Each case starts again from a Relax level, so the mode found at the end comes from the
        // button and not from the case before.
        controller->Load(GameMode::Relax, -100);
        StepSeconds(1.5f);
        ASSERT_EQ(controller->CurGameMode(), GameMode::Relax);
        // With the chosen quest alone in the dictionary the card has exactly one row, and row 0 is
        // sure to be it.
        m_Data->TaskDict.Clear();
        game::MahTask task(c.quest, 5);
        m_Data->TaskDict.Set(c.quest, task);
        // The list is taken through level start, level completion and display in that order before
        // its rows are read.
        list->InitQuestOnLevelStart(true);
        list->InitEventOnLevelComplete();
        list->ShowEvents(nullptr);
        ASSERT_EQ(list->eventItemList.size(), 1u);
        game::CompleteEventItem* row = list->eventItemList[0].Get();
        ASSERT_TRUE(row->PlayBtn->GetObject()->ActiveSelf());
        // Clearing the record here makes the count of 1 below cover just the two taps of this
        // case.
        m_Analytics.clear();
        // A second tap before the level changes does nothing more.
        row->PlayBtn->OnClick().Invoke();
        row->PlayBtn->OnClick().Invoke();
        StepSeconds(1.5f);
        EXPECT_EQ(controller->IsDailyLevel(), c.daily);
        // For the daily puzzle IsDailyLevel is the whole check, and the current mode is left open.
        if (!c.daily) {
            EXPECT_EQ(controller->CurGameMode(), c.mode);
        }
        EXPECT_EQ(Sent("CompletePlayClick:" + game::EnumName(c.quest)), 1u);
    }
}

} // namespace
