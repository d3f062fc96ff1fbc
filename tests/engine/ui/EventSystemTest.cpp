/*
 * Feeds pointer input through the event system and checks which objects are hit and which events
 * they get, in what order. PointerInput queues presses, moves and releases, and Step handles all
 * that is queued, in order, so several may go into one frame. Recorder components write what they
 * receive into one global list, which the fixture empties for each test. Positions are given from
 * the centre of the canvas and turned by At into reference units, which PointerInput takes as they
 * are and raycasts need scaled to screen pixels.
 */
#include "UITestScene.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Canvas;
using engine::Object;
using engine::PointerEventData;
using engine::PointerInput;
using engine::Vector2;

// One list for all recorders, so that the order of events between different objects shows as well.
std::vector<std::string> g_Events;

// Records every pointer event it gets as "name:Event".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
public:
    // Enter and exit are recorded only on request, since any tap causes them and they would
    // clutter the logs of tests about presses and clicks.
    explicit Recorder(std::string name, bool hover = false) : m_Name(std::move(name)), m_Hover(hover) {}
    void OnPointerDown(PointerEventData&) override { g_Events.push_back(m_Name + ":Down"); }
    void OnPointerUp(PointerEventData&) override { g_Events.push_back(m_Name + ":Up"); }
    void OnPointerClick(PointerEventData& e) override
    {
        // The count is added from the second click on: "icon:Click", then "icon:Click2".
        g_Events.push_back(m_Name + ":Click" + (e.clickCount > 1 ? std::to_string(e.clickCount) : ""));
    }
    void OnPointerEnter(PointerEventData&) override
    {
        if (m_Hover)
            g_Events.push_back(m_Name + ":Enter");
    }
    void OnPointerExit(PointerEventData&) override
    {
        if (m_Hover)
            g_Events.push_back(m_Name + ":Exit");
    }

private:
    std::string m_Name;
    bool m_Hover;
};

// Logs the stages of a drag and keeps the positions where it began and ended and the last
// movement, for tests to compare distances.
class DragRecorder : public engine::Component,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    explicit DragRecorder(std::string name) : m_Name(std::move(name)) {}
    void OnInitializePotentialDrag(PointerEventData&) override { g_Events.push_back(m_Name + ":Potential"); }
    void OnBeginDrag(PointerEventData& e) override
    {
        g_Events.push_back(m_Name + ":BeginDrag");
        m_Begin = e.position;
    }
    void OnDrag(PointerEventData& e) override
    {
        g_Events.push_back(m_Name + ":Drag");
        m_LastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData& e) override
    {
        g_Events.push_back(m_Name + ":EndDrag");
        m_End = e.position;
    }
    Vector2 m_Begin, m_End, m_LastDelta;

private:
    std::string m_Name;
};

class EventSystemTest : public uitest::UITest {
protected:
    // GoogleTest builds a new fixture object for every test, so each one starts with an empty
    // list.
    EventSystemTest() { g_Events.clear(); }

    // Names the frontmost object at a point given from the canvas centre, or "" when nothing is
    // hit. It asks the raycaster directly, so no pointer event is sent and no step is needed.
    std::string TopHit(Vector2 anchored)
    {
        const float s = Canvas::ReferenceScale();
        const Vector2 p = At(anchored);
        auto hits = engine::EventSystem::Current()->RaycastAll({p.x * s, p.y * s});
        return hits.empty() ? "" : hits.front().gameObject->Name();
    }
};

TEST_F(EventSystemTest, RaycastsTopmostCanvasThenLaterSiblingsFirst)
{
    Canvas* low = MakeCanvas("low", 0);
    Canvas* high = MakeCanvas("high", 3);
    MakeImage("low-image", low->GetObject(), {0, 0}, {200, 200});
    MakeImage("high-image", high->GetObject(), {100, 0}, {200, 200});
    auto* parent = MakeImage("parent", low->GetObject(), {-300, 0}, {200, 200});
    MakeImage("child", parent->GetObject(), {50, 0}, {50, 50});
    MakeImage("first", low->GetObject(), {0, 500}, {200, 200});
    MakeImage("second", low->GetObject(), {50, 500}, {200, 200});

    struct Probe {
        Vector2 at;
        const char* top;
    };
    // Each probe follows from the extents. The low image spans x -100 to 100 and the high one 0 to
    // 200, so 50 lies in both and the higher canvas wins. The child spans -275 to -225 inside its
    // parent, so -250 hits the child and -350 the parent. At y = 500, x = 0 lies in both siblings
    // and the later one wins, while -80 is in the first alone.
    const Probe probes[] = {
        {{-50, 0}, "low-image"}, {{50, 0}, "high-image"}, {{150, 0}, "high-image"}, {{-250, 0}, "child"},
        {{-350, 0}, "parent"},   {{0, 500}, "second"},    {{-80, 500}, "first"},    {{0, -700}, ""},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.top);
        EXPECT_EQ(TopHit(p.at), p.top);
    }

    // Raising the low canvas above the high one swaps them where they overlap.
    low->SetSortingOrder(5);
    EXPECT_EQ(TopHit({50, 0}), "low-image");
}

TEST_F(EventSystemTest, RaycastsSkipWhatCannotBeHit)
{
    Canvas* canvas = MakeCanvas("canvas");
    MakeImage("back", canvas->GetObject(), {0, 0}, {1000, 1000});
    auto* front = MakeImage("front", canvas->GetObject(), {0, 0}, {200, 200});

    struct Case {
        const char* name;
        std::function<void()> change, undo;
    };
    // Lives outside the cases because one lambda creates the group and another destroys it.
    engine::CanvasGroup* group = nullptr;
    const Case cases[] = {
        {"not a raycast target", [&] { front->SetRaycastTarget(false); }, [&] { front->SetRaycastTarget(true); }},
        {"inactive", [&] { front->GetObject()->SetActive(false); }, [&] { front->GetObject()->SetActive(true); }},
        {"disabled", [&] { front->SetEnabled(false); }, [&] { front->SetEnabled(true); }},
        {"group lets raycasts through",
         [&] {
             group = front->GetObject()->AddComponent<engine::CanvasGroup>();
             group->SetBlocksRaycasts(false);
         },
         [&] { Object::DestroyImmediate(group); }},
        {"canvas without raycaster",
         [&] { canvas->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false); },
         [&] { canvas->GetComponent<engine::GraphicRaycaster>()->SetEnabled(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also proves that the undo of the case before worked; the check after the loop does so
        // for the last one.
        EXPECT_EQ(TopHit({0, 0}), "front");
        c.change();
        // Not compared with "back", because disabling the canvas's raycaster takes that image away
        // too and leaves no hit at all.
        EXPECT_NE(TopHit({0, 0}), "front");
        c.undo();
    }
    EXPECT_EQ(TopHit({0, 0}), "front");
}

TEST_F(EventSystemTest, RectMaskClipsRaycastsOfItsChildren)
{
    Canvas* canvas = MakeCanvas("canvas");
    auto* viewport = MakeImage("viewport", canvas->GetObject(), {0, 0}, {200, 200});
    // Leaves the content as the only thing that can answer, so a miss outside the mask is a plain
    // "".
    viewport->SetRaycastTarget(false);
    viewport->GetObject()->AddComponent<engine::RectMask2D>();
    MakeImage("content", viewport->GetObject(), {0, 0}, {600, 600});
    EXPECT_EQ(TopHit({50, 50}), "content");
    // Inside the content, which reaches x = 300, but outside the viewport, which ends at 100.
    EXPECT_EQ(TopHit({150, 0}), "");
}

TEST_F(EventSystemTest, TapClicksTheObjectThatTookThePress)
{
    Canvas* canvas = MakeCanvas("canvas");
    auto* panel = MakeImage("panel", canvas->GetObject(), {0, 0}, {600, 600});
    panel->GetObject()->AddComponent<Recorder>("panel");
    auto* icon = MakeImage("icon", panel->GetObject(), {0, 0}, {100, 100});
    Tap({0, 0});
    // The icon has no handler: its parent takes the events.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"panel:Down", "panel:Up", "panel:Click"}));

    g_Events.clear();
    icon->GetObject()->AddComponent<Recorder>("icon");
    Tap({0, 0});
    Tap({0, 0});
    // Once the icon handles events itself the panel gets none. The panel's earlier click does not
    // count towards the icon's, whose first tap is a single click.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"icon:Down", "icon:Up", "icon:Click", "icon:Down", "icon:Up",
                                                  "icon:Click2"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereGivesNoClick)
{
    Canvas* canvas = MakeCanvas("canvas");
    MakeImage("a", canvas->GetObject(), {0, 0}, {100, 100})->GetObject()->AddComponent<Recorder>("a", true);
    MakeImage("b", canvas->GetObject(), {300, 0}, {100, 100})->GetObject()->AddComponent<Recorder>("b", true);

    PointerInput::PressAtReference(At({0, 0}));
    PointerInput::MoveAtReference(At({300, 0}));
    PointerInput::ReleaseAtReference(At({300, 0}));
    Step();
    // The release goes to the object that took the press, even with the pointer over b by then. b
    // gets neither an up nor a click, as the press was not its own.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"a:Enter", "a:Down", "a:Exit", "b:Enter", "a:Up"}));

    // Sliding off and back on still clicks (half a second later, so it is not a second click).
    Step(30);
    g_Events.clear();
    PointerInput::PressAtReference(At({0, 0}));
    PointerInput::MoveAtReference(At({0, 300}));
    Step();
    PointerInput::MoveAtReference(At({10, 0}));
    PointerInput::ReleaseAtReference(At({10, 0}));
    Step();
    // The pointer was still over b from the first half, hence the exit that comes first. Leaving a
    // does not cancel its press: a click needs only the release to be over it again.
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{"b:Exit", "a:Enter", "a:Down", "a:Exit", "a:Enter", "a:Up", "a:Click"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease)
{
    Canvas* canvas = MakeCanvas("canvas");
    // Wide enough, -200 to 200, for the whole drag to stay over it, which is why a click still
    // comes at the end.
    auto* image = MakeImage("handle", canvas->GetObject(), {0, 0}, {400, 400});
    image->GetObject()->AddComponent<Recorder>("h");
    auto* drag = image->GetObject()->AddComponent<DragRecorder>("h");

    PointerInput::PressAtReference(At({0, 0}));
    PointerInput::MoveAtReference(At({6, 0})); // under the 10-pixel threshold
    Step();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"h:Down", "h:Potential"}));

    PointerInput::MoveAtReference(At({30, 0}));
    Step();
    PointerInput::MoveAtReference(At({50, 10}));
    PointerInput::ReleaseAtReference(At({50, 10}));
    Step();
    // The move to 30 passes the threshold and gives both BeginDrag and the first Drag. The same
    // object handles press and drag, so the press is kept: the release brings Up and Click before
    // EndDrag.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"h:Down", "h:Potential", "h:BeginDrag", "h:Drag", "h:Drag", "h:Up",
                                                  "h:Click", "h:EndDrag"}));
    // The delta is from the move before, 50 - 30, not from the press. The drag likewise begins at
    // 30, where the threshold was passed, so it ends 20 further on.
    EXPECT_FLOAT_EQ(drag->m_LastDelta.x, 20);
    EXPECT_FLOAT_EQ(drag->m_LastDelta.y, 10);
    EXPECT_FLOAT_EQ(drag->m_End.x - drag->m_Begin.x, 20);
}

TEST_F(EventSystemTest, ScrollViewTakesTheDragFromItsButtons)
{
    Canvas* canvas = MakeCanvas("canvas");
    auto* viewport = MakeImage("view", canvas->GetObject(), {0, 0}, {600, 600});
    auto* scroll = viewport->GetObject()->AddComponent<engine::ScrollRect>();
    auto* content = RectOf(MakeImage("content", viewport->GetObject(), {0, 0}, {600, 2000}));
    // With pivot and anchors at the top, a position of 0 lines the content's top up with the
    // view's, and scrolling down the list raises y.
    content->SetPivot({0.5f, 1});
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    auto* item = MakeImage("item", content->GetObject(), {0, -300}, {500, 150});
    // Changing the anchors keeps the position of -300 but measures it from the content's top
    // instead of its centre.
    RectOf(item)->SetAnchors({0.5f, 1}, {0.5f, 1});
    auto* button = item->GetObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    item->GetObject()->AddComponent<Recorder>("item");

    // The item hangs 300 below the content's top, which is the view's top: the view's centre.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    g_Events.clear();
    PointerInput::PressAtReference(At({0, 0}));
    // Past the threshold, the drag goes to the scroll view, because the item has no drag handler.
    // As the drag's owner is not the press's, the item gets its Up early and no click follows.
    PointerInput::MoveAtReference(At({0, 40}));
    PointerInput::MoveAtReference(At({0, 100}));
    PointerInput::ReleaseAtReference(At({0, 100}));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"item:Down", "item:Up"}));
    // A lower bound is enough: even from 40, where the drag begins, the pointer travels 60.
    EXPECT_GT(content->AnchoredPosition().y, 50);
}

TEST_F(EventSystemTest, NonInteractableGroupSwallowsTaps)
{
    Canvas* back = MakeCanvas("back", 0);
    Canvas* front = MakeCanvas("front", 1);
    auto* behind = MakeImage("behind", back->GetObject(), {0, 0}, {300, 300});
    int behindClicks = 0, clicks = 0;
    behind->GetObject()->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++behindClicks; });
    auto* panel = engine::CreateUIObject("panel", front->GetObject());
    // The group sits on the parent, which draws nothing itself, so the test also shows that it
    // governs the button below.
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* image = MakeImage("button", panel, {0, 0}, {300, 300});
    image->GetObject()->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });

    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // A group that is not interactable still stops the raycast: the tap reaches neither its button
    // nor the one behind. Only turning off raycast blocking, below, lets it through.
    EXPECT_EQ(behindClicks, 0);
    group->SetBlocksRaycasts(false);
    Tap({0, 0});
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(EventSystemTest, HandlerThatThrowsIsLoggedAndInputGoesOn)
{
    // Shares its object with a Recorder added after it, so the test shows that an exception in one
    // handler holds back neither the next handler of the same event nor the up and click that
    // follow.
    class Thrower : public engine::Component, public engine::IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Canvas* canvas = MakeCanvas("canvas");
    auto* image = MakeImage("x", canvas->GetObject(), {0, 0}, {100, 100});
    image->GetObject()->AddComponent<Thrower>();
    image->GetObject()->AddComponent<Recorder>("x");
    engine::LogCapture log;
    Tap({0, 0});
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(g_Events, (std::vector<std::string>{"x:Down", "x:Up", "x:Click"}));
}

} // namespace
