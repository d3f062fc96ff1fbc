/*
 * Checks that pointer input reaches the callbacks of a touch listener in the right order, and that
 * positions of characters in a text are computed correctly. The first test drives simulated
 * presses, moves and releases through PointerInput and records each callback as a word in a list.
 * The second works out the expected centres from the text's own layout and compares them with what
 * the position helper returns.
 */
#include "game/widgets/TextCalPositionUtil.h"
#include "game/widgets/TouchEventListener.h"

#include "tests/engine/ui/UITestScene.h"

#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

using engine::PointerInput;
using engine::Vector2;
using game::TouchEventListener;

class TouchEventListenerTest : public uitest::UITest {};

TEST_F(TouchEventListenerTest, ATapAndADragReachTheCallbacksWithTheObject)
{
    engine::Canvas* canvas = MakeCanvas("canvas");
    engine::Image* image = MakeImage("target", canvas->GetObject(), {0, 0}, {400, 400});
    engine::Object* object = image->GetObject();
    TouchEventListener* listener = TouchEventListener::Get(object);
    EXPECT_EQ(TouchEventListener::Get(object), listener) << "one listener per object";
    EXPECT_EQ(TouchEventListener::Get(nullptr), nullptr);

    std::vector<std::string> heard;
    // Makes a callback that writes its name only if it is handed the pressed object, so a wrong
    // argument shows up in the list as "someone else".
    const auto record = [&heard, object](const char* name) {
        return [&heard, object, name](engine::Object* o) { heard.push_back(o == object ? name : "someone else"); };
    };
    listener->onDown = record("down");
    listener->onUp = record("up");
    listener->onClick = record("click");
    listener->onEnter = record("enter");
    listener->onDragBengin = [&heard](engine::Object*, engine::PointerEventData&) { heard.push_back("begin"); };
    listener->onDragEnd = [&heard](engine::Object*, engine::PointerEventData&) { heard.push_back("end"); };
    // onDrag, onExit and the rest are left unset: those events are simply not forwarded.

    PointerInput::PressAtReference({540, 960});
    PointerInput::ReleaseAtReference({540, 960});
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "click"}));

    // The pointer has stayed on the object since the tap, so no second "enter" is expected. The
    // move of 100 units keeps it inside the image, which reaches 200 from its centre, and the
    // drag's end is heard after the click.
    heard.clear();
    PointerInput::PressAtReference({540, 960});
    Step();
    PointerInput::MoveAtReference({540, 1060});
    Step();
    PointerInput::ReleaseAtReference({540, 1060});
    Step();
    // The object dragged is the one pressed, so the release still counts as its click.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "begin", "up", "click", "end"}));
}

TEST_F(TouchEventListenerTest, TextPositionsAreTheCentresOfLaidOutCharacters)
{
    engine::Canvas* canvas = MakeCanvas("canvas");
    engine::Object* object = engine::CreateUIObject("text", canvas->GetObject());
    RectOf(object->AddComponent<engine::Text>())->SetSizeDelta({800, 100});
    auto* text = object->GetComponent<engine::Text>();
    text->SetFontSize(40);
    text->SetText("Read the terms");
    const engine::TextGenerator& gen = text->CachedTextGenerator();
    const auto centre = [&](int index) {
        const engine::UICharInfo& c = gen.Characters()[static_cast<size_t>(index)];
        return RectOf(text)->TransformPoint({c.cursorPos.x + c.charWidth / 2, c.cursorPos.y - gen.Lines()[0].height / 2});
    };
    const engine::Vector3 origin = RectOf(text)->Position();
    // Positions count from 1, so 1 is character 0 and 14 is the last of the 14 characters. Both 0
    // and 15 are out of range and fall back to the text's own position.
    EXPECT_EQ(game::TextCalPositionUtil::GetPosAtText(canvas, text, 1), centre(0));
    EXPECT_EQ(game::TextCalPositionUtil::GetPosAtText(canvas, text, 14), centre(13));
    EXPECT_EQ(game::TextCalPositionUtil::GetPosAtText(canvas, text, 0), origin);
    EXPECT_EQ(game::TextCalPositionUtil::GetPosAtText(canvas, text, 15), origin);
    // The word covers characters 9 to 13, and its expected position is halfway between the centres
    // of 10 and 11. A word that does not occur falls back like an index out of range.
    const engine::Vector3 terms = (centre(10) + centre(11)) * 0.5f;
    EXPECT_EQ(game::TextCalPositionUtil::GetPosAtText(canvas, text, "terms"), terms);
    EXPECT_EQ(game::TextCalPositionUtil::GetPosAtText(canvas, text, "absent"), origin);
}

} // namespace
