/*
 * Runs small visual components in a test scene and checks what they leave in sprites, meshes,
 * texts and scales. The fixture steps the engine by a fixed 1/64 s, so the tests count updates
 * instead of waiting. For the flip-book, the sprite after each update becomes one digit, and a
 * whole run compares as a string. The gradient tests read an image's mesh after the component has
 * worked on it, and the text filter is tried both directly and through typing into an input field.
 */
#include "game/widgets/ColorGradualChange.h"
#include "game/widgets/EffectAniEvent.h"
#include "game/widgets/FrameAnimator.h"
#include "game/widgets/InputFieldNoEmoji.h"
#include "game/widgets/JellyAnimition.h"

#include "tests/engine/ui/UITestScene.h"

#include "engine/ui/InputField.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector2;

// 1/64 s is exact in binary, so the frame animator's sums land on known updates.
constexpr float kStep = 1.0f / 64;

class EffectsTest : public uitest::UITest {
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_Engine.Step(kStep);
    }
    // Built on first use, then shared by the images of one test.
    engine::Canvas* Canvas()
    {
        if (!m_Canvas)
            m_Canvas = MakeCanvas("canvas");
        return m_Canvas;
    }
    engine::Canvas* m_Canvas = nullptr;
};

// --- flip-book ---

class FrameAnimatorTest : public EffectsTest {
protected:
    // The speed is the number of seconds a frame stays, not a rate; the delay comes on top of it
    // before the first change.
    game::FrameAnimator* MakeAnimator(float speed, float delay = 0, int actionFrame = -1)
    {
        engine::Image* image = MakeImage("flip", Canvas()->GetObject(), {0, 0}, {10, 10});
        // The object is off while the fields are set, so the animator becomes active with its
        // frames, timing and PlayOnCreate already in place.
        image->GetObject()->SetActive(false);
        auto* animator = image->GetObject()->AddComponent<game::FrameAnimator>();
        for (const char* name : {"f0", "f1", "f2"}) {
            // The tests tell sprites apart by name alone, so a single pixel of four bytes is
            // enough.
            auto texture = std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>(4));
            animator->Frames.push_back(std::make_shared<engine::Sprite>(name, texture));
        }
        animator->Speed = speed;
        animator->Delay = delay;
        animator->ActionFrame = actionFrame;
        animator->PlayOnCreate = true;
        animator->FrameEvent.AddListener([this] { ++m_Events; });
        image->GetObject()->SetActive(true);
        m_Image = image;
        return animator;
    }
    // The sprite shown after each of `n` updates, as frame numbers.
    std::string Shown(int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            // The last character of the names f0 to f2 is the frame number.
            out += m_Image->GetSprite()->Name().back();
        }
        return out;
    }

    engine::Image* m_Image = nullptr;
    int m_Events = 0;
};

// The changes fall on updates 7, 14, 21, 22 and 29. Ordinary changes start the time again from
// zero, but after the wrap at 21 the kept time makes the next change due at once.
TEST_F(FrameAnimatorTest, ThreeFramesLoopWithFrameZeroShownOnceAtTheWrap)
{
    MakeAnimator(0.1f);
    // Seven updates of 1/64 s pass 0.1 s; at the wrap the time is kept, so frame 0 lasts one update.
    EXPECT_EQ(Shown(29), "00000011111112222222011111112");
}

// Frame 2 comes up at updates 14 and 29. The second round takes 15 updates: seven for frame 2, one
// for frame 0 and seven for frame 1.
TEST_F(FrameAnimatorTest, TheActionFrameFiresEachTimeItComesUp)
{
    MakeAnimator(0.1f, 0, 2);
    Shown(14);
    EXPECT_EQ(m_Events, 1);
    Shown(15);
    EXPECT_EQ(m_Events, 2);
}

TEST_F(FrameAnimatorTest, TheDelayIsSpentOnce)
{
    game::FrameAnimator* animator = MakeAnimator(0.1f, 1);
    // Delay and first frame take 1.1 s together: 70 updates make 1.09375 s, and the 71st brings
    // 1.109375 s.
    EXPECT_EQ(Shown(70).back(), '0') << "1.1 s have not passed yet";
    EXPECT_EQ(Shown(1), "1");
    animator->Stop();
    EXPECT_EQ(m_Image->GetSprite()->Name(), "f0");
    EXPECT_EQ(Shown(3), "000") << "stopped";
    animator->Play();
    EXPECT_EQ(Shown(7), "0000001") << "no delay the second time";
    animator->Pause();
    // The 20 paused updates last 0.3125 s, three frame times, yet they do not count: after Resume
    // frame 1 still needs its seven updates.
    EXPECT_EQ(Shown(20), std::string(20, '1'));
    animator->Resume();
    EXPECT_EQ(Shown(7), "1111112");
}

// A frame time of zero or less is over at each update, but just one frame is taken, the wrap
// included. A comparison with NaN is false, so the change never falls due and the frame holds.
TEST_F(FrameAnimatorTest, SpeedsThatNeverSettleStepAtMostOneFramePerUpdate)
{
    game::FrameAnimator* animator = MakeAnimator(0);
    EXPECT_EQ(Shown(4), "1201");
    animator->Speed = -5;
    EXPECT_EQ(Shown(3), "201");
    animator->Speed = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Shown(3), "111");
    animator->Frames.clear();
    Frames(3); // nothing to show: no step at all
    // The frame number keeps its last value even though Frames is now empty.
    EXPECT_EQ(animator->CurrentFrame(), 1);
}

// --- colour gradient ---

TEST_F(EffectsTest, TheMiddleGradientSplitsEachQuadAlongItsVerticalMiddle)
{
    engine::Image* image = MakeImage("bar", Canvas()->GetObject(), {0, 0}, {100, 200});
    image->SetColor({0, 0, 1, 1});
    // isMid is left untouched here, so this test also relies on the middle gradient being the
    // default.
    auto* gradient = image->GetObject()->AddComponent<game::ColorGradualChange>();
    gradient->color = {1, 0, 0, 1};
    const engine::UIMesh& mesh = image->GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 6);
    // Vertices 2 and 5 are the added top and bottom middles. The first six indices draw the left
    // half from 0, 1, 2 and 5, the last six the right half from 2, 3, 4 and 5.
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 0, 2, 5, 2, 3, 4, 2, 4, 5}));
    const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    struct Expect {
        Vector2 position;
        Color color;
    };
    const Expect kVertices[] = {
        {{-50, -100}, blue}, {{-50, 100}, blue}, {{0, 100}, red}, {{50, 100}, blue}, {{50, -100}, blue}, {{0, -100}, red},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i)].position.XY(), kVertices[i].position);
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i)].color, kVertices[i].color);
    }
    // The added vertex takes the halfway texture coordinate, so the split does not shift the
    // picture.
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.5f);
}

TEST_F(EffectsTest, TheLinearGradientRunsFromTheBaseColourToItsColour)
{
    using Direction = game::ColorGradualChange::Direction;
    struct Case {
        const char* name;
        Direction direction;
        Vector2 size;
        bool flat; // no extent along the direction
    };
    const Case kCases[] = {
        {"vertical: bottom to top", Direction::Vertical, {100, 200}, false},
        {"horizontal: left to right", Direction::Horizontal, {100, 200}, false},
        {"no height: all base colour", Direction::Vertical, {100, 0}, true},
        {"no width: all base colour", Direction::Horizontal, {0, 100}, true},
    };
    const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Image* image = MakeImage(c.name, Canvas()->GetObject(), {0, 0}, c.size);
        image->SetColor(blue);
        auto* gradient = image->GetObject()->AddComponent<game::ColorGradualChange>();
        gradient->isMid = false;
        gradient->mDirection = c.direction;
        gradient->color = red;
        // One quad drawn as two triangles gives six vertices, two of the four corners being
        // repeated.
        const std::vector<engine::UIVertex> stream = image->GetMesh().TriangleStream();
        ASSERT_EQ(stream.size(), 6u);
        for (const engine::UIVertex& v : stream) {
            const float along = c.direction == Direction::Vertical ? v.position.y : v.position.x;
            // The image is centred on the origin, so its far edge has the positive coordinate: in
            // a bar 200 high the top at y = 100 is red and the bottom at -100 blue. Without extent
            // there is no range to spread the colours over, and the base colour has to stay.
            EXPECT_EQ(v.color, !c.flat && along > 0 ? red : blue) << v.position.x << ", " << v.position.y;
        }
    }
}

// --- text filter ---

TEST(InputFilter, SpecialCharactersGoAndEverythingElseStays)
{
    // A plain TEST has no fixture behind it, so it brings its own engine.
    engine::Engine engine;
    engine::Object* object = engine::CreateUIObject("field");
    auto* filter = object->AddComponent<game::InputFieldNoEmoji>();
    struct Case {
        const char* name;
        std::string text, clean;
    };
    // Some literals are split before a "b" because a hex escape takes in all the hex digits that
    // follow, and b is one. The compiler joins the pieces again.
    const Case kCases[] = {
        {"letters and digits", "Player 123", "Player 123"},
        {"an emoji beyond the basic plane", "Hi \xF0\x9F\x98\x80!", "Hi !"},
        {"a flag of two characters", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7go", "go"},
        {"private use", "a\xEE\x80\x80" "b", "ab"},
        {"unassigned", "a\xCD\xB8" "b", "ab"},
        {"the dingbat block, both ends", "\xE2\x9C\x82x\xE2\x9E\xB0", "x"},
        {"just past the dingbats", "\xE2\x9E\xB1", "\xE2\x9E\xB1"},
        {"other scripts", "中文 straße", "中文 straße"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filter->Clean(c.text), c.clean);
    }
}

TEST_F(EffectsTest, TypingAnEmojiIntoTheFieldLeavesTheTextWithoutIt)
{
    engine::Image* box = MakeImage("field", Canvas()->GetObject(), {0, 0}, {400, 80});
    auto* field = box->GetObject()->AddComponent<engine::InputField>();
    engine::Object* labelObject = engine::CreateUIObject("label", box->GetObject());
    auto* label = labelObject->AddComponent<engine::Text>();
    field->SetTextComponent(label);
    auto* filter = box->GetObject()->AddComponent<game::InputFieldNoEmoji>();
    filter->m_Text = label;
    // One update lets the field and the filter start before text arrives.
    Frames(1);

    field->ActivateInputField();
    field->OnTextInput("ok\xF0\x9F\x98\x80");
    EXPECT_EQ(label->GetText(), "ok");
    EXPECT_EQ(field->GetText(), "ok") << "the field's value is cleaned with its label";
    // A second input shows that the character has left the field's own value too; otherwise the
    // label would get it back with the next key.
    field->OnTextInput("7");
    EXPECT_EQ(label->GetText(), "ok7");

    // A separate text is cleaned on its own.
    engine::Object* other = engine::CreateUIObject("echo", box->GetObject());
    auto* echo = other->AddComponent<engine::Text>();
    echo->SetText("x\xE2\x9C\x82y");
    filter->m_Text = echo;
    // The 8 goes into the field and merely sets the filter off; the text cleaned is echo's.
    field->OnTextInput("8");
    EXPECT_EQ(echo->GetText(), "xy");
}

// --- jelly wobble and effect events ---

TEST_F(EffectsTest, TheJellyWobblesWhileEnabledAndDisablingRestoresTheScale)
{
    engine::Object* object = engine::CreateUIObject("jelly", Canvas()->GetObject());
    object->AddComponent<game::JellyAnimition>();
    bool moved = false;
    // The first change has up to 64 updates, one second, to appear, and the loop ends as soon as
    // it does.
    for (int i = 0; i < 64 && !moved; ++i) {
        Frames(1);
        moved = object->GetTransform()->LocalScale() != engine::Vector3(1, 1, 1);
    }
    EXPECT_TRUE(moved);
    object->SetActive(false);
    EXPECT_EQ(object->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
    // A tween still running would move the restored scale again during the ten updates below.
    EXPECT_FALSE(engine::Tweens::IsTweening(object->GetTransform()));
    Frames(10);
    EXPECT_EQ(object->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
}

TEST_F(EffectsTest, AStoppedParticleSystemIsRelayedWithItsObject)
{
    engine::Object* object = engine::CreateUIObject("sparkle", Canvas()->GetObject());
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->SetStopAction(engine::ParticleStopAction::Callback);
    particles->SetStartLifetime(0.1f);
    auto* relay = object->AddComponent<game::EffectAniEvent>();
    std::vector<engine::Object*> heard;
    relay->HandleParticleSystemStoppedEvent.AddListener([&](engine::Object* o) { heard.push_back(o); });
    particles->Play();
    particles->Emit(3);
    // Stop ends the emission while the three particles live out their 0.1 s, about seven updates,
    // and the 20 updates below leave room for that. One stop gives one event, not one per
    // particle.
    particles->Stop();
    Frames(20);
    EXPECT_EQ(heard, std::vector<engine::Object*>{object});
}

} // namespace
