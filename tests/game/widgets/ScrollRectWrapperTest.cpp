/*
 * Flings a scroll view by hand and counts the callbacks given to Init for a drag's start, its end
 * and the content coming to rest. A stop is due once the drag has ended and the speed has fallen
 * to kRestSpeed. The tests move time on with Step and read the counters between the steps, so the
 * moment of a stop is checked as well as its number.
 */
#include "game/widgets/ScrollRectWrapper.h"

#include "ListFixture.h"

#include "engine/ui/PointerEventData.h"

#include <cmath>

namespace {

using game::ScrollRectWrapper;

// A wrapper over a tall content, flung by hand: the drag's end hands the scroll view a release velocity.
class ScrollRectWrapperTest : public widgettest::ListTest {
protected:
    ScrollRectWrapperTest()
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        auto* view = MakeImage("view", canvas->GetObject(), {0, 0}, {600, 600});
        m_Wrapper = view->GetObject()->AddComponent<ScrollRectWrapper>();
        m_Content = RectOf(MakeImage("content", view->GetObject(), {0, 0}, {600, 100000}));
        m_Content->SetAnchors({0.5f, 1}, {0.5f, 1});
        m_Content->SetPivot({0.5f, 1});
        m_Wrapper->SetContent(m_Content);
        m_Wrapper->SetHorizontal(false);
        m_Wrapper->Init([this] { ++m_Begins; }, [this] { ++m_Ends; }, [this] { ++m_Stops; });
        Step();
    }
    void Fling(float speed)
    {
        engine::PointerEventData data;
        m_Wrapper->OnBeginDrag(data);
        m_Wrapper->OnEndDrag(data);
        // Set last, so the release speed is the test's own, whatever the end of the drag left
        // behind.
        m_Wrapper->SetVelocity({0, speed});
    }
    // Frames until the content's speed falls to `speed` units per second.
    int FramesUntilSpeed(float speed)
    {
        int frames = 0;
        for (float v = m_Wrapper->Velocity().y; v > speed; v *= std::pow(m_Wrapper->DecelerationRate(), kFrame))
            ++frames;
        return frames;
    }

    ScrollRectWrapper* m_Wrapper;
    int m_Begins = 0, m_Ends = 0, m_Stops = 0;
};

TEST_F(ScrollRectWrapperTest, AFlingThatSlowsDownReportsItsStopOnce)
{
    Fling(3000);
    EXPECT_EQ(m_Begins, 1);
    EXPECT_EQ(m_Ends, 1);
    // Checks five frames before the computed crossing, then ten frames later, which leaves a
    // margin of five frames on either side.
    const int slow = FramesUntilSpeed(ScrollRectWrapper::kRestSpeed);
    Step(slow - 5);
    EXPECT_EQ(m_Stops, 0) << "still faster than 10 units per second";
    Step(10);
    EXPECT_EQ(m_Stops, 1);
    Step(120);
    EXPECT_EQ(m_Stops, 1);
}

TEST_F(ScrollRectWrapperTest, ANewDragCancelsThePendingStop)
{
    Fling(3000);
    Step(10);
    engine::PointerEventData data;
    m_Wrapper->OnBeginDrag(data);
    // With the speed at zero, only the open drag holds the stop back.
    m_Wrapper->StopMovement();
    Step(600);
    EXPECT_EQ(m_Begins, 2);
    EXPECT_EQ(m_Stops, 0) << "the drag has not ended, so no rest is reported";
    m_Wrapper->OnEndDrag(data);
    Step(2);
    EXPECT_EQ(m_Stops, 1);
}

} // namespace
