/*
 * Checks where the success screen puts its card, quest rows and hint when the list holds one,
 * three or five rows. WinWithRows books a Relax win, swaps the rows the screen made for the wanted
 * number, and sets the card to the height the list asks for. The test then compares screen
 * rectangles in which y grows upwards, so a thing lies under another when its top is below the
 * other's bottom.
 */
#include "tests/game/screens/EndFixture.h"
#include "tests/game/screens/ScreenSpan.h"

#include "game/core/StoredPrefsUtil.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/CompleteEventItem.h"

namespace {

using endtest::EndFixture;
using game::GameController;
using game::GameMode;
using game::NewCompletePanel;
using screentest::Span;
using screentest::SpanOf;

class EndLayout : public EndFixture, public testing::WithParamInterface<size_t> {
protected:
    // The success screen after a win, its rows rebuilt as `count` copies of the first and the card raised for them.
    NewCompletePanel* WinWithRows(size_t count)
    {
        WriteLevels("Relax", 2);
        GameController* controller = OpenGame();
        // An empty history makes Load deal the level anew instead of resuming a stored board.
        game::StoredPrefsUtil::SetString(GameController::GetHistoryPrefs(GameMode::Relax), "");
        controller->Load(GameMode::Relax, 0);
        StepSeconds(1.5f);
        controller->GameOver(true);
        StepSeconds(4.5f);
        NewCompletePanel* panel = Screen<NewCompletePanel>();
        game::CompleteEvent* events = panel->EventObj.Get();
        EXPECT_TRUE(events->hasEvents()) << "a fresh day has unfinished quests";
        if (!events->hasEvents())
            return panel;
        for (const auto& item : events->eventItemList)
            if (item)
                engine::Object::Destroy(item->GetObject());
        // The destroyed rows leave the list before ShowEvents runs, so they do not count toward
        // the size the test asserts.
        events->eventItemList.clear();
        // If the day has more quests than count, resize cuts the tail; if fewer, it keeps them and
        // pads with copies of the first.
        events->eventList.resize(count, events->eventList.front());
        Step();
        events->ShowEvents(nullptr);
        // The win raised the card for the old rows, so its height is worked out again from the
        // panel's width and set directly, without a slide.
        const float offset = events->OffsetY(engine::RectTransform::Of(panel->GetObject())->Size().x);
        auto position = panel->SuccessObj->GetTransform()->LocalPosition();
        position.y = offset;
        panel->SuccessObj->GetTransform()->SetLocalPosition(position);
        Step();
        return panel;
    }
};

// At the reference screen the raised card, its rows and the hint never cover one another and stay on screen.
TEST_P(EndLayout, RaisedCardEndsAboveTheRowsAndEverythingStaysOnScreen)
{
    {
        const size_t rows = GetParam();
        NewCompletePanel* panel = WinWithRows(rows);
        game::CompleteEvent* events = panel->EventObj.Get();
        ASSERT_EQ(events->eventItemList.size(), rows);

        const Span card = SpanOf(panel->SuccessObj.Get());
        EXPECT_LE(card.top, 1920.0f) << "the card stays on screen";
        const Span first = SpanOf(events->eventItemList.front()->GetObject());
        EXPECT_GT(card.bottom, first.top) << "the card ends above the first row";
        for (const auto& item : events->eventItemList) {
            const Span row = SpanOf(item->GetObject());
            EXPECT_GE(row.bottom, 0.0f);
            EXPECT_LE(row.top, card.bottom);
            EXPECT_GE(row.left, 0.0f);
            EXPECT_LE(row.right, 1080.0f);
        }
        const Span frame = SpanOf(events->EventParent.Get());
        const Span last = SpanOf(events->eventItemList.back()->GetObject());
        EXPECT_GE(last.bottom, frame.bottom) << "the last row is inside the rows' frame, not cut by it";
        const Span hint = SpanOf(panel->ContinueText->GetObject());
        EXPECT_GE(hint.bottom, 0.0f);
        EXPECT_LT(hint.top, last.bottom) << "the hint is under the rows";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EndLayout, testing::Values(size_t{1}, size_t{3}, size_t{5}));

} // namespace
