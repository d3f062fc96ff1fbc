/*
 * Runs one progress dot through a table of levels and states and checks its label and its three
 * marks. The same dot serves all cases, so Init has to switch off marks the case before left on as
 * well as set new ones.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/LevelProgressItem.h"
#include "game/templates/EndScreenTemplates.h"

#include <gtest/gtest.h>

namespace {

using game::GameMode;

TEST(EndProgressDot, MarksFollowTheLevelAndItsState)
{
    struct Case {
        const char* name;
        int level;
        GameMode mode;
        bool complete, selected, old;
        const char* label;
        bool showsSelected, showsComplete, showsSpecial;
    };
    // The label is the id plus one within a chapter of 50: id 27 gives 28, id 51 gives 51 - 50 + 1
    // = 2. A finished level shows its done mark at once unless it was just won for the first time.
    const Case cases[] = {
        {"plain level with stars", 0, GameMode::Relax, true, false, false, "1", false, true, false},
        {"just won, new: marked later", 0, GameMode::Relax, true, true, false, "1", true, false, false},
        {"just won, replayed", 0, GameMode::Relax, true, true, true, "1", true, true, false},
        {"no stars yet", 1, GameMode::Hero, false, false, false, "2", false, false, false},
        {"face-down tiles every fifth level", 4, GameMode::Relax, false, false, false, "5", false, false, true},
        {"lucky tiles (id mod 25 is 2)", 27, GameMode::Relax, false, false, false, "28", false, false, true},
        {"label counts within the chapter", 51, GameMode::Combo, false, false, false, "2", false, false, false},
        {"daily levels are special", 0, GameMode::Daily, false, false, false, "1", false, false, true},
    };
    // Declared before the canvas is made, and still alive when the canvas is destroyed at the end.
    engine::Engine engine;
    engine::Object* canvas = engine::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    game::LevelProgressItem* dot = game::EndScreenTemplates::BuildLevelProgressItem(canvas, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dot->Init(c.level, c.mode, c.complete, c.selected, c.old);
        EXPECT_EQ(dot->LevelText->GetText(), c.label);
        EXPECT_EQ(dot->SelectedObj->ActiveSelf(), c.showsSelected);
        EXPECT_EQ(dot->CompleteObj->ActiveSelf(), c.showsComplete);
        EXPECT_EQ(dot->SpecialObj->ActiveSelf(), c.showsSpecial);
    }
    engine::Object::Destroy(canvas);
}

} // namespace
