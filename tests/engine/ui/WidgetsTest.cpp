/*
 * Drives the widgets through simulated pointer and text input and checks their state, their
 * visuals and the events they send. Input is queued first and takes effect in the next engine
 * step, so a Step or a Tap comes between an action and its check. Setters called directly on a
 * widget are checked without a step. Positions are offsets from the screen centre, turned into
 * pointer positions by At.
 */
#include "UITestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::PointerInput;
using engine::Vector2;

class WidgetsTest : public uitest::UITest {
protected:
    WidgetsTest() : m_Canvas(MakeCanvas("canvas")) {}

    engine::Canvas* m_Canvas;
};

TEST_F(WidgetsTest, ButtonTintsThroughItsStates)
{
    auto* image = MakeImage("button", m_Canvas->GetObject(), {0, 0}, {200, 100});
    auto* button = image->GetObject()->AddComponent<engine::Button>();
    engine::ColorBlock colors;
    // With no fade, the tint reaches its target at once and can be compared exactly.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    using State = engine::Selectable::SelectionState;

    PointerInput::MoveAtReference(At({0, 0}));
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), State::Highlighted);
    EXPECT_EQ(image->TintColor(), colors.highlightedColor);
    PointerInput::PressAtReference(At({0, 0}));
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), State::Pressed);
    EXPECT_EQ(image->TintColor(), colors.pressedColor);
    // Disabling takes effect while the pointer is still down, without waiting for a step.
    button->SetInteractable(false);
    EXPECT_EQ(image->TintColor(), colors.disabledColor);
    PointerInput::ReleaseAtReference(At({0, 0}));
    Step();
    button->SetInteractable(true);
    // The press selected the button, and that outlasts being disabled. Selected also wins over
    // highlighted, although the pointer is still on the button.
    EXPECT_EQ(button->CurrentSelectionState(), State::Selected);
}

TEST_F(WidgetsTest, TogglesInAGroupExcludeEachOther)
{
    auto* group = m_Canvas->GetObject()->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // The toggles are 100 wide and 200 apart, so a tap hits one of them only.
        auto* image = MakeImage("toggle", m_Canvas->GetObject(), {i * 200.0f, 0}, {100, 100});
        auto* toggle = image->GetObject()->AddComponent<engine::Toggle>();
        // Set silently, and before the listener is added, so the record starts empty.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        // The index is captured by value because it changes with each turn of the loop; the record
        // is shared by reference.
        toggle->OnValueChanged().AddListener([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    Tap({200, 0});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    // The toggle that goes off reports before the one that was tapped.
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));

    // The last toggle that is on stays on unless the group allows switching off.
    heard.clear();
    Tap({200, 0});
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(heard.empty());
    group->SetAllowSwitchOff(true);
    Tap({200, 0});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndDrivesItsFill)
{
    auto* track = MakeImage("track", m_Canvas->GetObject(), {0, 0}, {400, 40});
    auto* slider = track->GetObject()->AddComponent<engine::Slider>();
    auto* fill = RectOf(MakeImage("fill", track->GetObject(), {0, 0}, {0, 0}));
    // With anchors at the corners and no size of its own, the fill takes its extent from the
    // anchors alone, and those are what the slider moves.
    fill->SetAnchors({0, 0}, {1, 1});
    auto* handle = RectOf(MakeImage("handle", track->GetObject(), {0, 0}, {20, 0}));
    handle->SetAnchors({0, 0}, {0, 1});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> heard;
    slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });

    // The track runs from -200 to 200, so -100 is 100 / 400 = 0.25 of the way, or 2.5 on a range
    // of 10.
    PointerInput::PressAtReference(At({-100, 0})); // a quarter along
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 3); // 2.5 rounded to whole numbers
    // The move and the release are handled in one step, and the move must still count: 300 / 400
    // gives 7.5, rounded to 8. The listener hears one call for each new value.
    PointerInput::MoveAtReference(At({100, 0}));
    PointerInput::ReleaseAtReference(At({100, 0}));
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    EXPECT_EQ(heard, (std::vector<float>{3, 8}));
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.8f);

    slider->SetDirection(engine::Slider::Direction::RightToLeft);
    // The fill now grows from the right, so it covers 0.2 to 1 for the same value of 8.
    EXPECT_FLOAT_EQ(fill->AnchorMin().x, 0.2f);
    // The value is clamped to the maximum of 10, and the listener stays at two calls.
    slider->SetValueWithoutNotify(42);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextWhileFocused)
{
    auto* box = MakeImage("field", m_Canvas->GetObject(), {0, 0}, {400, 80});
    auto* field = box->GetObject()->AddComponent<engine::InputField>();
    auto* label = engine::CreateUIObject("label", box->GetObject())->AddComponent<engine::Text>();
    auto* placeholder = engine::CreateUIObject("hint", box->GetObject())->AddComponent<engine::Text>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    field->OnValueChanged().AddListener([&](const std::string& s) { changes.push_back(s); });
    field->OnEndEdit().AddListener([&](const std::string& s) { ends.push_back(s); });

    // Text typed while no field has focus is dropped. It must not turn up later, when the field
    // gains focus.
    engine::TextInput::Type("ignored");
    Step();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(engine::TextInput::IsActive());

    Tap({0, 0});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(engine::TextInput::IsActive());
    // The escapes are the two UTF-8 bytes of one accented letter. The limit of 5 counts
    // characters, so the result is five characters in six bytes, and the rest of the typed text is
    // cut.
    engine::TextInput::Type("h\xC3\xA9");
    engine::TextInput::Type("llo world");
    Step();
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo"); // five characters
    EXPECT_EQ(label->GetText(), "h\xC3\xA9llo");
    EXPECT_FALSE(placeholder->Enabled());
    // One call for each accepted character, none for those over the limit, and never with half of
    // the two-byte letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"h", "h\xC3\xA9", "h\xC3\xA9l", "h\xC3\xA9ll", "h\xC3\xA9llo"}));

    // Four characters go, one for each call, and the accented letter goes as a whole, which leaves
    // the first letter.
    engine::TextInput::Backspace();
    engine::TextInput::Backspace();
    engine::TextInput::Backspace();
    engine::TextInput::Backspace();
    Step();
    EXPECT_EQ(field->GetText(), "h");
    engine::TextInput::Submit();
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h"}));

    // A tap elsewhere ends the edit too.
    Tap({0, 0});
    // The field is only 80 high, so this tap lands outside it.
    Tap({0, 600});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 2u);

    field->SetContentType(engine::InputField::ContentType::IntegerNumber);
    field->SetText("");
    Tap({0, 0});
    // The letter and the point are filtered out one by one instead of the whole text being
    // refused. The four characters left fit the limit of 5, which still applies.
    engine::TextInput::Type("-1a2.3");
    Step();
    EXPECT_EQ(field->GetText(), "-123");
    field->DeactivateInputField(); // before the listeners' vectors go
    EXPECT_EQ(ends.back(), "-123");
}

// The screen size and the area are in pixels with y up from the bottom edge. The three expected
// heights are in reference units on a 1080 wide layout.
struct SafeAreaCase {
    const char* name;
    int width, height;
    engine::Rect area;
    float screenHeight, bottom, top;
};

// On the half-resolution screen one pixel is 1080 / 540 = 2 units: the height is 1200 * 2 = 2400
// and the bottom inset 45 * 2 = 90. The top inset is 1200 - (45 + 1110) = 45 pixels, again 90
// units.
const SafeAreaCase kSafeAreas[] = {
    {"no insets", 1080, 1920, {0, 0, 1080, 1920}, 1920, 0, 0},
    {"notch and home bar", 1080, 2400, {0, 90, 1080, 2220}, 2400, 90, 90},
    {"half-resolution screen", 540, 1200, {0, 45, 540, 1110}, 2400, 90, 90},
};

TEST_F(WidgetsTest, SafeAreaFitsItsRectAndReportsReferenceUnits)
{
    Object* panel = engine::CreateUIObject("safe", m_Canvas->GetObject());
    auto* safe = panel->AddComponent<engine::SafeArea>();
    for (const auto& c : kSafeAreas) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetSafeArea(c.area);
        // The panel outlives each case, so this step is where it picks up the new screen and area.
        Step();
        EXPECT_FLOAT_EQ(engine::SafeArea::GetScreenHeight(), c.screenHeight);
        EXPECT_FLOAT_EQ(engine::SafeArea::GetBottomHeight(), c.bottom);
        EXPECT_FLOAT_EQ(engine::SafeArea::GetTopHeight(), c.top);
        EXPECT_EQ(safe->LastSafeArea(), c.area);
        // The panel covers exactly the safe area on screen.
        const auto corners = engine::RectTransform::Of(panel)->WorldCorners();
        // Corner 0 is the lower-left and corner 2 the upper-right, both in screen pixels with y
        // up, so they compare directly with the area.
        EXPECT_NEAR(corners[0].y, c.area.y, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.area.YMax(), 1e-3f);
        EXPECT_NEAR(corners[2].x, c.area.XMax(), 1e-3f);
    }
}

} // namespace
