/*
 * Checks the rules of the panel manager: which panels are open and in what order, which messages
 * it raises, and how animations, sounds, hooks and taps fit around them. Panels are registered as
 * templates under a path, shown by path and closed by path or pointer, and time passes only in
 * Wait. The fixture records messages and counts panel objects, while hooks go to a global list
 * that has to be cleared between cases. A scenario table covers the order of messages and of the
 * open list; the tests after it look at instances, styles, input, errors and screen fit.
 */
#include "tests/game/core/PanelFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/ScreenAdapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game::PanelShowType;
using game::UIBase;
using game::UIParams;
using game::UIType;
using paneltest::PanelTest;
using paneltest::RegisterPanel;

// Paths of the scenario table: a faded dialog (0.4 s each way), a second one, a faded message, a full panel that
// slides (1 s), and a dialog and a message without content.
const std::string kDialog = RegisterPanel("Dialog", PanelShowType::Fade);
const std::string kOther = RegisterPanel("Other", PanelShowType::Fade);
const std::string kToast = RegisterPanel("Toast", PanelShowType::Fade, UIType::Message);
const std::string kFull = RegisterPanel("Full", PanelShowType::InOutBack, UIType::Panel);
const std::string kBare = RegisterPanel("Bare", PanelShowType::Fade, UIType::Dailog, false);
const std::string kBareToast = RegisterPanel("BareToast", PanelShowType::Fade, UIType::Message, false);

struct Action {
    enum Kind { Show, ShowWithoutAnim, Close, Wait } kind;
    // Points at one of the path constants above, which live as long as the program; null for a
    // wait.
    const std::string* path = nullptr;
    float seconds = 0;
};
Action Show(const std::string& path) { return {Action::Show, &path}; }
Action ShowWithoutAnim(const std::string& path) { return {Action::ShowWithoutAnim, &path}; }
Action Close(const std::string& path) { return {Action::Close, &path}; }
// A wait shows in the message record as "~".
Action Wait(float seconds) { return {Action::Wait, nullptr, seconds}; }

// One row of the rule table: actions to run in turn, then the state expected after the last of
// them.
struct Scenario {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> messages;
    // Open paths with the latest shown first; showing an open path again moves it to the front.
    std::vector<std::string> list;
    // The panel path of GetLastOpenUI, or "" for nothing.
    std::string lastOpen;
    // Panel objects expected after the last action, so a closed or replaced panel that was left
    // behind is noticed.
    size_t panelObjects;
};

// Has to stay below the path constants, because static initialisation follows the order in the
// file and the rows copy their values. An animated show raises "exist" at once, then "change" and
// "effect:n" when its animation ends; without animation the pair comes before "exist". A close
// raises the pair at once and "closeall" after its animation, provided nothing else is open by
// then. So show, wait, close, wait for one dialog reads exist, ~, change, effect:0, change,
// effect:0, ~, closeall. The effect number is 1 while a full panel is shown.
const Scenario kScenarios[] = {
    {"a dialog shows, closes, and the close-all comes after its close animation",
     {Show(kDialog), Wait(0.4f), Close(kDialog), Wait(0.38f), Wait(0.02f)},
     {"exist", "~", "change", "effect:0", "change", "effect:0", "~", "~", "closeall"}, {}, "", 0},
    {"a second show keeps the panel, raises the show message again, and one close empties the list",
     {Show(kDialog), Wait(0.4f), Show(kDialog), Close(kDialog), Wait(0.4f)},
     {"exist", "~", "change", "effect:0", "exist", "change", "effect:0", "~", "closeall"}, {}, "", 0},
    {"a second show moves the path to the head",
     {Show(kDialog), Show(kOther), Show(kDialog), Wait(0.4f)},
     {"exist", "exist", "exist", "~", "change", "effect:0", "change", "effect:0"}, {kDialog, kOther}, kDialog, 2},
    {"closing the head leaves the one before it as the last open panel",
     {Show(kDialog), Show(kOther), Wait(0.4f), Close(kOther), Wait(0.4f)},
     {"exist", "exist", "~", "change", "effect:0", "change", "effect:0", "change", "effect:0", "~"}, {kDialog},
     kDialog, 1},
    {"a show during the close animation holds the close-all back",
     {Show(kDialog), Wait(0.4f), Close(kDialog), Wait(0.2f), Show(kOther), Wait(0.4f)},
     {"exist", "~", "change", "effect:0", "change", "effect:0", "~", "exist", "~", "change", "effect:0"}, {kOther},
     kOther, 1},
    {"showing an open message replaces it with a new one",
     {Show(kToast), Wait(0.4f), Show(kToast), Wait(0.4f)},
     {"exist", "~", "change", "effect:0", "change", "effect:0", "exist", "~", "change", "effect:0"}, {kToast}, kToast,
     1},
    {"a message replaced by itself raises no close-all, also when its close is immediate",
     {ShowWithoutAnim(kBareToast), Show(kBareToast), Wait(0.4f)},
     {"change", "effect:0", "exist", "change", "effect:0", "change", "effect:0", "exist", "~"}, {kBareToast},
     kBareToast, 1},
    {"a panel without content shows and closes at once",
     {Show(kBare), Close(kBare)},
     {"change", "effect:0", "exist", "change", "effect:0", "closeall"}, {}, "", 0},
    {"a full panel turns the effect layer off once its show has ended",
     {Show(kFull), Wait(0.98f), Wait(0.02f), Show(kDialog)},
     {"exist", "~", "~", "change", "effect:1", "exist"}, {kDialog, kFull}, kDialog, 2},
    {"a full panel shown without animation counts at once",
     {ShowWithoutAnim(kFull)},
     {"change", "effect:1", "exist"}, {kFull}, kFull, 1},
    {"the effect layer comes back when the full panel closes",
     {ShowWithoutAnim(kFull), Close(kFull), Wait(1.0f)},
     {"change", "effect:1", "exist", "change", "effect:0", "~", "closeall"}, {}, "", 0},
    {"closing a path that is not open does nothing",
     {Show(kDialog), Close(kOther), Wait(0.4f)},
     {"exist", "~", "change", "effect:0"}, {kDialog}, kDialog, 1},
};

TEST_F(PanelTest, PanelManagerRules)
{
    // All rows run against the same manager, so each has to end with an empty scene and an empty
    // message record.
    for (const auto& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        for (const Action& action : scenario.actions) {
            switch (action.kind) {
            case Action::Show:
                EXPECT_TRUE(m_Manager->ShowUI(*action.path, true, UIParams{}));
                break;
            case Action::ShowWithoutAnim:
                EXPECT_TRUE(m_Manager->ShowUIWithoutAnim(*action.path, true, UIParams{}));
                break;
            case Action::Close:
                m_Manager->CloseUI(*action.path);
                break;
            case Action::Wait:
                // Recorded before time moves: messages ahead of the mark came straight from a
                // call, and those behind it were raised while waiting.
                m_Messages.push_back("~");
                // Inside a fixture test this name finds the fixture's member, which steps the
                // engine, and not the table helper above, which only builds an Action.
                Wait(action.seconds);
                break;
            }
        }
        EXPECT_EQ(m_Messages, scenario.messages);
        EXPECT_EQ(m_Manager->OpenPaths(), scenario.list);
        // Null when nothing is open, which the table writes as an empty path.
        UIBase* last = m_Manager->GetLastOpenUI();
        EXPECT_EQ(last ? last->PanelPath : "", scenario.lastOpen);
        for (const std::string& path : scenario.list)
            EXPECT_TRUE(m_Manager->GetUI(path)) << path;
        EXPECT_EQ(PanelObjects(), scenario.panelObjects);

        // A copy, because each CloseUI below takes a path out of the manager's list.
        const std::vector<std::string> open = m_Manager->OpenPaths();
        for (const std::string& path : open)
            m_Manager->CloseUI(path);
        // Outlasts the longest close animation, the 1 s slide of the full panel.
        Wait(1.2f);
        ASSERT_EQ(PanelObjects(), 0u);
        // Drops the messages that the clean-up itself raised, which would otherwise open the next
        // row's record.
        m_Messages.clear();
    }
}

TEST_F(PanelTest, AReplacedMessageIsANewInstanceWhileTheOldOneClosesWithItsAnimation)
{
    UIBase* first = m_Manager->ShowUI(kToast, true, UIParams{});
    Wait(0.4f);
    // Turns false once the panel is destroyed, so it can still be tested then; the plain pointer
    // could not.
    engine::Ref<UIBase> old = first;
    UIBase* second = m_Manager->ShowUI(kToast, true, UIParams{});
    ASSERT_TRUE(second);
    // Both panels are alive at this point, so different addresses do prove different instances.
    EXPECT_NE(second, old.Get());
    EXPECT_EQ(m_Manager->GetUI(kToast), second);
    Wait(0.2f);
    EXPECT_TRUE(old) << "still closing";
    Wait(0.2f);
    // The two waits before this add up to the 0.4 s fade; the extra time lets the destruction take
    // place.
    Wait(0.02f);
    EXPECT_FALSE(old);
}

TEST_F(PanelTest, ShowAndCloseFollowTheHookOrderWithTheirSounds)
{
    struct Case {
        const char* name;
        PanelShowType style;
        bool content;
        std::vector<std::string> closeSounds;
        std::vector<std::string> hooks;
    };
    // Style None and a panel without content have no close animation. They skip OnClose and the
    // close sound, but still run OnCloseOver and then the added handler.
    const Case cases[] = {
        {"animated", PanelShowType::Largen, true, {"dialog_show", "dialog_close"},
         {"OnShow:1", "OnShowOver", "OnClose", "OnCloseOver", "handler"}},
        {"style None", PanelShowType::None, true, {"dialog_show"},
         {"OnShow:1", "OnShowOver", "OnCloseOver", "handler"}},
        {"no content", PanelShowType::Largen, false, {"dialog_show"},
         {"OnShow:1", "OnShowOver", "OnCloseOver", "handler"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paneltest::g_Hooks.clear();
        // Stops what the previous case played, so that Sounds() lists only the sounds of this one.
        game::AudioManager::Instance->StopAudioEffect();
        const std::string path = RegisterPanel(std::string("Hooks") + c.name, c.style, UIType::Dailog, c.content);
        // The number in "OnShow:1" is how many parameters were passed, not the value 7.
        UIBase* panel = m_Manager->ShowUI(path, false, UIParams{7});
        ASSERT_TRUE(panel);
        panel->AddCloseOverHandler(game::Delegate<void()>([] { paneltest::g_Hooks.push_back("handler"); }));
        EXPECT_EQ(Sounds(), std::vector<std::string>{"dialog_show"});
        Wait(0.4f);
        m_Manager->CloseUI(panel);
        // Checked before any time passes, since the close sound starts within CloseUI.
        EXPECT_EQ(Sounds(), c.closeSounds);
        Wait(0.4f);
        EXPECT_EQ(paneltest::g_Hooks, c.hooks);
        EXPECT_FALSE(m_Manager->GetUI(path));
    }
}

TEST_F(PanelTest, NullParametersSkipOnShowAndAnEmptyArrayIsPassedOn)
{
    struct Case {
        const char* name;
        std::optional<UIParams> parm;
        std::vector<std::string> hooks;
    };
    // A missing parameter list and an empty one differ: the first skips OnShow, the second calls
    // it with a count of 0.
    const Case cases[] = {
        {"nothing", std::nullopt, {"OnShowOver"}},
        {"empty array", UIParams{}, {"OnShow:0", "OnShowOver"}},
        {"two values", UIParams{1, std::string("x")}, {"OnShow:2", "OnShowOver"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paneltest::g_Hooks.clear();
        // Without animation OnShowOver also runs inside this call, so the hooks can be compared
        // straight away.
        m_Manager->ShowUIWithoutAnim(kDialog, false, c.parm);
        EXPECT_EQ(paneltest::g_Hooks, c.hooks);
        m_Manager->CloseUI(kDialog);
        // Lets the 0.4 s fade finish before the next case shows the same path again.
        Wait(0.4f);
    }
}

TEST_F(PanelTest, EachStyleSetsItsStartAndEndsAfterItsDuration)
{
    struct Case {
        const char* name;
        PanelShowType style;
        float showSeconds;
        float closeSeconds;
        // Where the content stands right after ShowUI, before any frame has run. Each animation
        // ends at position 0, scale 1 and alpha 1.
        engine::Vector3 startPosition;
        engine::Vector3 startScale;
        float startAlpha;
    };
    const Case cases[] = {
        {"InOutBack", PanelShowType::InOutBack, 1.0f, 1.0f, {0, 2000, 0}, {1, 1, 1}, 1},
        {"Largen", PanelShowType::Largen, 0.3f, 0.3f, {0, 0, 0}, {0.3f, 0.3f, 0.3f}, 0},
        {"Spread", PanelShowType::Spread, 0.3f, 0.3f, {0, 0, 0}, {0, 1, 1}, 1},
        {"Fade", PanelShowType::Fade, 0.4f, 0.4f, {0, 0, 0}, {1, 1, 1}, 0},
    };
    // Compares each axis with a small tolerance, because animated floats need not land exactly on
    // their target.
    const auto near = [](engine::Vector3 a, engine::Vector3 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = RegisterPanel(std::string("Style") + c.name, c.style);
        UIBase* panel = m_Manager->ShowUI(path, false, UIParams{});
        engine::Transform* content = panel->m_Content->GetTransform();
        auto* group = panel->GetComponent<engine::CanvasGroup>();
        ASSERT_TRUE(group) << "a canvas group is added for the fades";
        EXPECT_TRUE(near(content->LocalPosition(), c.startPosition));
        EXPECT_TRUE(near(content->LocalScale(), c.startScale));
        EXPECT_FLOAT_EQ(group->Alpha(), c.startAlpha);

        // Drops the "exist" of the show, so the record stays empty until the animation ends.
        m_Messages.clear();
        // Stopping one step short and then taking that step ties the end of the animation to a
        // single frame.
        Wait(c.showSeconds - kStep);
        EXPECT_TRUE(m_Messages.empty()) << "still showing";
        Wait(kStep);
        EXPECT_EQ(m_Messages, (std::vector<std::string>{"change", "effect:0"}));
        EXPECT_TRUE(near(content->LocalPosition(), {0, 0, 0}));
        EXPECT_TRUE(near(content->LocalScale(), {1, 1, 1}));
        EXPECT_FLOAT_EQ(group->Alpha(), 1);

        // The panel is destroyed during the waits below, so its end has to be watched through a
        // reference that notices it.
        engine::Ref<UIBase> closing = panel;
        m_Manager->CloseUI(panel);
        Wait(c.closeSeconds - kStep);
        EXPECT_TRUE(closing);
        // The close has already raised "change" and "effect:0", so the record is not empty and its
        // last entry can be read.
        EXPECT_NE(m_Messages.back(), "closeall");
        Wait(kStep);
        EXPECT_EQ(m_Messages.back(), "closeall");
        EXPECT_FALSE(closing) << "destroyed at the end of the frame its close ended in";
    }
}

TEST_F(PanelTest, APanelClosedWhileItShowsEndsItsShowFirst)
{
    UIBase* panel = m_Manager->ShowUI(kFull, false, UIParams{});
    // A fifth of the way into the 1 s slide, so the content is still far from its place when the
    // close comes.
    Wait(0.2f);
    m_Manager->CloseUI(panel);
    // The unfinished show is completed first: OnShowOver runs before OnClose, and the content
    // jumps to its end position. OnCloseOver is still to come, after the full second of the close.
    EXPECT_EQ(paneltest::g_Hooks, (std::vector<std::string>{"OnShow:0", "OnShowOver", "OnClose"}));
    EXPECT_NEAR(panel->m_Content->GetTransform()->LocalPosition().y, 0, 1e-3f) << "the close starts from the end";
    Wait(1.0f);
    EXPECT_EQ(m_Messages.back(), "closeall");
}

TEST_F(PanelTest, AClosingPanelTakesNoMoreTaps)
{
    struct Case {
        const char* name;
        const std::string* path;
        float showFor, closeFor;
    };
    const Case cases[] = {
        {"a fading dialog", &kDialog, 0.4f, 0.4f},
        {"a sliding full panel", &kFull, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBase* panel = m_Manager->ShowUI(*c.path, true, UIParams{});
        ASSERT_TRUE(panel);
        int taps = 0;
        auto* button = panel->m_Content->AddComponent<engine::Button>();
        // The listener holds a reference to a local of this pass. The panel is gone before the
        // pass ends, so the listener never outlives it.
        button->OnClick().AddListener([&taps] { ++taps; });
        const auto tap = [&] {
            // Read anew for each tap, because a sliding panel moves and the tap has to land where
            // the content is now.
            const engine::Vector3 at = panel->m_Content->GetTransform()->Position();
            engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Press, {at.x, at.y});
            engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Release, {at.x, at.y});
            // Queued pointer events are handled in a later step, so the tap has no effect until
            // time moves.
            Wait(kStep);
        };
        Wait(c.showFor);
        tap();
        ASSERT_EQ(taps, 1) << "an open panel takes taps";

        m_Manager->CloseUI(*c.path);
        tap();
        // Presses the button directly, without a pointer, so blocking pointer input alone would
        // not be enough to keep the count at 1.
        button->Press();
        EXPECT_EQ(taps, 1) << "nothing acts a second time while the panel goes";
        // The tap above has already used up one step of the close, so this wait reaches past its
        // end.
        Wait(c.closeFor);
        EXPECT_EQ(PanelObjects(), 0u);
    }
}

TEST_F(PanelTest, APathWithoutATemplateIsAnErrorAndChangesNothing)
{
    // An open message serves as the state that the failing shows below must leave untouched.
    m_Manager->ShowUI(kToast, true, UIParams{});
    Wait(0.4f);
    m_Messages.clear();
    // A template that does build an object, but one without a panel component. The other path in
    // the loop has no template at all.
    engine::Resources::RegisterTemplate("Tests/NotAPanel", [] { return engine::CreateUIObject("Plain"); });
    for (const char* path : {"Tests/NoSuchPanel", "Tests/NotAPanel"}) {
        SCOPED_TRACE(path);
        engine::LogCapture capture;
        EXPECT_EQ(m_Manager->ShowUI(path, true, UIParams{}), nullptr);
        EXPECT_EQ(m_Manager->ShowUIWithoutAnim(path, true, UIParams{}), nullptr);
        // One error for each of the two show calls.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
        EXPECT_FALSE(m_Manager->GetUI(path));
        // Gives a rejected object the step it may need to disappear before the objects are
        // counted.
        Wait(kStep);
        EXPECT_EQ(m_Manager->OpenPaths(), std::vector<std::string>{kToast});
        EXPECT_EQ(PanelObjects(), 1u) << "no half-made panel stays";
        EXPECT_TRUE(m_Messages.empty());
    }
}

TEST_F(PanelTest, ClosingByPanelFindsItsPathAndIgnoresStrangers)
{
    UIBase* dialog = m_Manager->ShowUI(kDialog, true, UIParams{});
    UIBase* other = m_Manager->ShowUI(kOther, true, UIParams{});
    // The cast selects the overload that takes a panel rather than a path.
    m_Manager->CloseUI(static_cast<UIBase*>(nullptr));
    EXPECT_EQ(m_Manager->OpenPaths().size(), 2u);
    m_Manager->CloseUI(dialog);
    EXPECT_EQ(m_Manager->OpenPaths(), std::vector<std::string>{kOther});
    // No time has passed since the first close, so the panel is still fading and the pointer is
    // valid, but its path is no longer open. The call must not close the other panel instead.
    m_Manager->CloseUI(dialog);
    EXPECT_EQ(m_Manager->GetLastOpenUI(), other);
    EXPECT_TRUE(m_Manager->IsOpenDailogOrPanel());
    m_Manager->ShowUI(kToast, true, UIParams{});
    // Leaves only the message open, so the next check depends on the panel's type and not on an
    // empty list.
    m_Manager->CloseUI(other);
    EXPECT_FALSE(m_Manager->IsOpenDailogOrPanel()) << "a message alone does not count";
}

TEST_F(PanelTest, CallbacksReachANewPanelAndLeaveTheFitAlone)
{
    // A show without the fit would set this to 0, so a value of 1 tells whether this kind of show
    // touches it.
    m_Manager->Scaler()->SetMatchWidthOrHeight(1);
    // Two entries of different types, a function and a number, which the panel has to receive as a
    // count of 2.
    const game::UICallbacks callbacks{std::function<void()>{}, 2};
    UIBase* panel = m_Manager->ShowUIAndResiterCallback(kDialog, callbacks, UIParams{});
    ASSERT_TRUE(panel);
    EXPECT_EQ(static_cast<paneltest::TestPanel*>(panel)->CallbackCount, 2u);
    EXPECT_FLOAT_EQ(m_Manager->Scaler()->MatchWidthOrHeight(), 1);
    EXPECT_EQ(m_Manager->OpenPaths(), std::vector<std::string>{kDialog});
}

TEST_F(PanelTest, TheScreenFitFollowsTheScreensShape)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool isAdapt;
        float match;
        // What a ScreenAdapter on a canvas of the scene sets on that screen.
        float adapted;
    };
    // The limit is 9/16 = 0.5625: 1080/2400 is 0.45 and matches width (0), 1536/2048 is 0.75 and
    // matches height (1), and the exact ratio goes to height. Without the fit the manager sets 0
    // whatever the shape, while a ScreenAdapter still goes by the screen.
    const Case cases[] = {
        {"taller than 9:16 matches width", 1080, 2400, true, 0, 0},
        {"wider than 9:16 matches height", 1536, 2048, true, 1, 1},
        {"exactly 9:16 matches height", 1080, 1920, true, 1, 1},
        {"without the fit, width", 1536, 2048, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.width, c.height);
        // Neither of the possible results, so the check fails if the show leaves the value alone.
        m_Manager->Scaler()->SetMatchWidthOrHeight(0.5f);
        m_Manager->ShowUI(kDialog, c.isAdapt, UIParams{});
        EXPECT_FLOAT_EQ(m_Manager->Scaler()->MatchWidthOrHeight(), c.match);

        engine::Object* canvas = engine::CreateUIObject("SceneCanvas");
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->SetMatchWidthOrHeight(0.5f);
        canvas->AddComponent<game::ScreenAdapter>();
        // The adapter sets its scaler on its first frame, not when it is added, so one step is
        // needed before the check.
        Wait(kStep);
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.adapted) << "on its first frame";
        engine::Object::Destroy(canvas);
        m_Manager->CloseUI(kDialog);
        // Lets the dialog fade out, so the next case opens a fresh one on its own screen size.
        Wait(0.4f);
    }
}

} // namespace
