/*
 * Presses the play button of a quest row while a level is running and checks which mode is current
 * afterwards. Each case loads a level, gives the same row another quest and steps a frame after
 * both the load and the press. The level files are written before the scene opens, so they are
 * there for the first load.
 */
#include "game/screens/TaskItem.h"
#include "tests/game/board/LevelControllerFixture.h"

#include <gtest/gtest.h>

namespace {

using game::GameMode;
using game::TaskType;

class QuestsPlay : public leveltest::LevelControllerFixture {
protected:
    void WriteLevels()
    {
        for (const char* folder : {"Relax", "Hero"})
            testsupport::WriteFile(m_Root / ("Levels/" + std::string(folder) + "/level_0.json"),
                                   leveltest::RowLevel(0, 4, 60));
    }
};

TEST_F(QuestsPlay, AQuestsPlayButtonLoadsItsModeOrResumesTheLevel)
{
    struct Case {
        const char* name;
        GameMode playing;
        TaskType quest;
        GameMode after;
    };
    const Case cases[] = {
        {"the Combo quest during a Relax level", GameMode::Relax, TaskType::Combo, GameMode::Combo},
        {"the Hero quest during a Combo level", GameMode::Combo, TaskType::HeroLevel, GameMode::Hero},
        {"the Relax quest during a Combo level resumes it", GameMode::Combo, TaskType::Relax, GameMode::Combo},
        {"the Combo quest during a Combo level resumes it", GameMode::Combo, TaskType::Combo, GameMode::Combo},
        {"a tile quest during a Hero level resumes it", GameMode::Hero, TaskType::MatchTileA, GameMode::Hero},
    };
    WriteLevels();
    game::GameController* controller = OpenScene();
    // The row sits on a bare object without any of its widgets, so the test may use only taskType
    // and OnPlayClick.
    auto* row = engine::Object::Create("Row")->AddComponent<game::TaskItem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->Load(c.playing, -100);
        Step();
        row->taskType = c.quest;
        row->OnPlayClick();
        Step();
        EXPECT_EQ(game::PlayerDataModule::Instance().CurrentGameMode(), c.after);
        // Neither outcome, switching or resuming, may end in a daily level.
        EXPECT_FALSE(controller->IsDailyLevel());
    }
    engine::Object::Destroy(row->GetObject());
}

} // namespace
