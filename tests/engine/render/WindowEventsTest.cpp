/*
 * Feeds hand-made SDL events into the queue and checks what the engine makes of them: pause and
 * resume calls, a button click and a quit request. Each test pushes its events first and then
 * steps the engine, which is when they take effect. SetUp opens a real Presenter window on SDL's
 * dummy driver, so the events travel the same way as in the window build.
 */
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Presenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// Keeps the pause calls in order, so a test sees repeated calls as well as the final state.
class PauseRecorder : public Component {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The window build's event mapping, on a window of SDL's dummy video driver.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL's dummy video driver with its software renderer keeps the GPU drivers, and the memory they hold at
        // exit, out of the test.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // Both hints must be set before OpenWindow, since SDL reads them while starting video and
        // creating the renderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (!Engine::Get<Presenter>().OpenWindow(108, 192, "test"))
            GTEST_SKIP() << "no video driver for a window";
    }
    // Runs after a skipped SetUp too, so the shared screen size is restored either way.
    void TearDown() override { Screen::SetSize(1080, 1920); }

    static void PushWindowEvent(Uint8 type)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = type;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&event);
    }
    static void PushButton(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    Engine m_Engine;
};

TEST_F(WindowEventsTest, LosingAndRegainingFocusPausesAndResumesOnce)
{
    auto* recorder = Object::Create("recorder")->AddComponent<PauseRecorder>();
    // Two reasons to pause arrive in one step, yet the recorder must hear a single true. The same
    // goes for the two resuming events below.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    m_Engine.Step(1 / 60.0f);
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true}));
    EXPECT_TRUE(m_Engine.ApplicationPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    m_Engine.Step(1 / 60.0f);
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowEventsTest, MouseClickReachesAButtonAndClosingQuits)
{
    EXPECT_EQ(Screen::Width(), 108);
    Object* root = CreateUIObject("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
    Object* object = CreateUIObject("Button", root);
    RectTransform::Of(object)->SetSizeDelta({400, 400});
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    m_Engine.Step(1 / 60.0f);

    // 54, 96 is the middle of the 108 by 192 window. Press and release share the point, so
    // together they make one click on the button.
    PushButton(SDL_MOUSEBUTTONDOWN, 54, 96);
    PushButton(SDL_MOUSEBUTTONUP, 54, 96);
    m_Engine.Step(1 / 60.0f);
    // Nothing new is queued for this step, so the count of one below also shows that the click
    // isn't repeated.
    m_Engine.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    m_Engine.Step(1 / 60.0f);
    EXPECT_TRUE(m_Engine.QuitRequested());
}

} // namespace
