// The toast that announces completed quests and feats on the game screen: one notice per completion, begun 5 s
// apart, and bad values dropped with a log line.
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/data/MahFeat.h"
#include "game/data/MahTask.h"
#include "game/screens/EventsNotice.h"
#include "game/templates/EventTemplates.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using game::EventsNotice;
using game::FeatType;
using game::MahFeat;
using game::MahTask;
using game::TaskType;

// At 0.02 s a frame there are 50 frames to a second, so the 5 s between two notices is 250 frames.
constexpr float kFrame = 0.02f;

class EventsNoticeToast : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The in-memory store goes in before the notice is built, so no preference carries over
        // from one test to the next.
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        m_Canvas = engine::Canvas::CreateScreenCanvas("Canvas")->GetObject();
        m_Notice = game::BuildEventsNotice(m_Canvas)->GetComponent<EventsNotice>();
        Step();
    }
    void TearDown() override
    {
        // The event manager is a singleton that outlives the test, so its listeners are removed
        // here, while the engine and the notice they point into still exist.
        game::EventManager::Instance().RemoveAllEvent();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_Engine.Step(kFrame);
    }
    static void Raise(std::any value)
    {
        // The event carries a std::any, so a quest, a feat and a value of the wrong type all take
        // the same path into the notice.
        game::EventManager::Instance().TriggerEvent(game::EventName::EVENTS_NOTICE_COMPLETE, std::move(value));
    }
    static MahTask Task(TaskType type, int limit, int tile = 0)
    {
        MahTask task(type, limit, tile);
        // Progress equal to the limit makes the quest a finished one. The tile only matters to the
        // tile-matching quests, so the others leave it at 0.
        task.progress = limit;
        return task;
    }
    // The label keeps its last message after the toast has hidden. The timing test relies on this,
    // as a cleared label would count there as a sixth message.
    std::string Message() const { return m_Notice->m_EventsText->GetText(); }
    bool ToastShown() const { return m_Notice->m_Obj->ActiveSelf(); }

    engine::Engine m_Engine;
    engine::LogCapture m_Log;
    engine::Object* m_Canvas = nullptr;
    EventsNotice* m_Notice = nullptr;
};

TEST_F(EventsNoticeToast, FiveCompletionsGiveFiveToastsFiveSecondsApart)
{
    MahFeat feat(FeatType::RelaxLevel, MahFeat::LimitsOf(FeatType::RelaxLevel));
    feat.progress = 10;
    Raise(Task(TaskType::MatchTileA, 10, 5));
    Raise(Task(TaskType::LuckyTile, 8));
    Raise(Task(TaskType::Combo, 10));
    Raise(feat);
    // All five are raised before a frame is stepped. The first is on screen at once, which is why
    // its message can be read at frame 0, and the other four wait in the queue.
    Raise(Task(TaskType::MatchTileB, 12, 9));
    const std::vector<std::string> expected = {"Match this tile 10 times", "Match 8 Lucky Tiles", "Combo x10 10 times",
        "Win 10 Relax levels", "Match this tile 12 times"};

    // When each message first appears, in frames from the first raise.
    std::vector<std::string> seen{Message()};
    std::vector<int> starts{0};
    // Five notices of 250 frames start at 0, 250, 500, 750 and 1000 and end at 1250. The run of
    // 1500 frames leaves 5 s to show that nothing follows.
    for (int frame = 1; frame <= 30 * 50; ++frame) {
        Step();
        // A new notice is noticed only by its changed text, so neighbouring messages must differ.
        if (Message() != seen.back()) {
            seen.push_back(Message());
            starts.push_back(frame);
        }
        // Frame 1200 is 200 frames into the fifth notice, which has to be still on screen.
        if (frame == 24 * 50) {
            EXPECT_TRUE(ToastShown());
        }
    }
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(starts.size(), 5u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], 250) << "notice " << i;
    EXPECT_FALSE(ToastShown());
    EXPECT_TRUE(m_Notice->m_ShowQueue.empty());
}

TEST_F(EventsNoticeToast, ANoticeGrowsHoldsAndShrinksWithItsIcon)
{
    Raise(Task(TaskType::Combo, 10));
    auto* rect = engine::RectTransform::Of(m_Notice->m_Rect.Get());
    // The icon list is indexed by the numeric value of FeatType, so a combo quest borrows the icon
    // of the ComboX10 feat.
    const engine::Object* icon = m_Notice->m_EventsUIList.at(static_cast<size_t>(FeatType::ComboX10)).Get();
    EXPECT_TRUE(ToastShown());
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_FALSE(m_Notice->m_TaskBGImage->GetObject()->ActiveSelf());
    // The full width follows the message: the preferred width of its text plus a fixed 219. It has
    // to be read after the raise has set the text.
    const float width = m_Notice->m_EventsText->PreferredWidth() + 219;
    // Two seconds in, the growth is over and the notice holds at full size and opacity.
    Step(50 * 2);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, width);
    EXPECT_FLOAT_EQ(m_Notice->m_CanvasGroup->Alpha(), 1);
    // This brings the total to 250 frames, the end of the notice. Scale and width must be back at
    // their starting values, ready for the next one.
    Step(50 * 3);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, EventsNotice::StartSize.x);
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_FALSE(ToastShown());

    // A lucky-tile quest shows its card without a face; a tile quest shows the face.
    Raise(Task(TaskType::LuckyTile, 8));
    EXPECT_TRUE(m_Notice->m_TaskBGImage->GetObject()->ActiveSelf());
    EXPECT_FALSE(m_Notice->m_TaskIconImage->GetObject()->ActiveSelf());
    // The lucky-tile notice has to run out first, or the next quest would be queued instead of
    // shown at once.
    Step(50 * 5);
    Raise(Task(TaskType::MatchTileA, 10, 3));
    EXPECT_TRUE(m_Notice->m_TaskIconImage->GetObject()->ActiveSelf());
}

TEST_F(EventsNoticeToast, BadValuesAreLoggedAndDropped)
{
    struct Case {
        const char* name;
        std::any value;
        const char* log;
    };
    // The text of typeid(int).name() differs between compilers, so the expected log entry is asked
    // for in the same way and not spelled out.
    const Case cases[] = {
        {"no value", std::any{}, "Null"},
        {"not a task or feat", std::any{42}, typeid(int).name()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a line logged by the previous case could satisfy the check.
        m_Log.Clear();
        Raise(c.value);
        EXPECT_TRUE(m_Log.Contains(c.log));
        EXPECT_TRUE(m_Notice->m_ShowQueue.empty());
        EXPECT_FALSE(ToastShown());
    }
}

TEST_F(EventsNoticeToast, ARemovedToastStopsListening)
{
    // The count is compared with its earlier value, so the test does not depend on who else
    // listens to this event.
    const size_t before = game::EventManager::Instance().ListenerCount(game::EventName::EVENTS_NOTICE_COMPLETE);
    engine::Object::Destroy(m_Notice->GetObject());
    Step();
    EXPECT_EQ(game::EventManager::Instance().ListenerCount(game::EventName::EVENTS_NOTICE_COMPLETE), before - 1);
    // There is nothing to compare here: the raise and the frames after it must simply run without
    // reaching the destroyed notice. m_Notice must not be used from here on.
    Raise(Task(TaskType::Combo, 10));
    Step(10);
}

} // namespace
