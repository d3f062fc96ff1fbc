/*
 * Checks the helper functions for transforms, colours, dates, lists and text. The shake and tween
 * tests build a small scene, start an animation and advance the engine in fixed 25 ms steps,
 * comparing the transform at known moments. Animations move only when the engine is stepped, so
 * the step counts in the tables are exact times. The remaining tests call a helper and compare its
 * result directly, apart from those on active state and child removal, which also need an engine.
 */
#include "game/core/ExtensionMethod.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::ExtensionMethod;

// Steps of 25 ms hit every leg end of the shakes below exactly.
constexpr float kStep = 0.025f;

class ShakeTest : public ::testing::Test {
protected:
    // Declared first because the initialisers below create an object and need a running engine.
    engine::Engine m_Engine;
    engine::Object* m_Tile = engine::Object::Create("tile");
    engine::Transform* m_Transform = m_Tile->GetTransform();
};

// Where the shake is at the end of each leg, and when it is back at rest.
struct LegEnd {
    // Counted from the start of the animation, not from the previous leg.
    int step;
    float value;
};

TEST_F(ShakeTest, BlockedTileShakeSwingsToTheGivenLegsAndEndsInTime)
{
    // With rest at x = 10, the swings give 10 + 30 = 40, 10 - 7.5 = 2.5, 11.875 and 9.53125. Each
    // swing is a quarter of the last with its sign turned. The y value of 5 must not move.
    m_Transform->SetLocalPosition({10, 5, 0});
    bool done = false;
    engine::Sequence shake = ExtensionMethod::DoShakeLocalPosX(m_Transform, 0.6f, 30, 0.25f, [&] { done = true; });
    EXPECT_FLOAT_EQ(shake.Duration(), 0.6f);
    // +30 over 0.075 s, -7.5, +1.875 and -0.46875 over 0.15 s each, back to rest over 0.075 s.
    const LegEnd legs[] = {{3, 40}, {9, 2.5f}, {15, 11.875f}, {21, 9.53125f}, {24, 10}};
    // Carries over from leg to leg because the table is cumulative: the first leg runs 3 steps,
    // the second runs 6 to reach 9.
    int step = 0;
    for (const LegEnd& leg : legs) {
        for (; step < leg.step; ++step) {
            // Read before each step, so completion may come with the 24th step (0.6 s) and no
            // earlier.
            EXPECT_FALSE(done) << "step " << step;
            m_Engine.Step(kStep);
        }
        EXPECT_NEAR(m_Transform->LocalPosition().x, leg.value, 1e-4f) << "after step " << leg.step;
        EXPECT_EQ(m_Transform->LocalPosition().y, 5);
    }
    EXPECT_TRUE(done);
}

TEST_F(ShakeTest, VerticalShakeWaitsWhenNotAskedToPlay)
{
    m_Transform->SetLocalPosition({0, 2, 0});
    // The last argument keeps the sequence from starting by itself, and the empty callback shows
    // that completion needs no handler.
    engine::Sequence shake = ExtensionMethod::DoShakeLocalPosY(m_Transform, 0.6f, 30, 0.25f, {}, false);
    // Ten steps are 0.25 s, well past the first swing, so a sequence that had started would have
    // moved y.
    for (int i = 0; i < 10; ++i)
        m_Engine.Step(kStep);
    EXPECT_EQ(m_Transform->LocalPosition().y, 2);
    shake.Play();
    // Three steps cover the first leg of 0.075 s, which takes y from 2 to 2 + 30 = 32.
    for (int i = 0; i < 3; ++i)
        m_Engine.Step(kStep);
    EXPECT_NEAR(m_Transform->LocalPosition().y, 32, 1e-4f);
    EXPECT_EQ(m_Transform->LocalPosition().x, 0);
}

struct ScaleCase {
    const char* name;
    float duration, range, weaken;
    // The time the pulse really takes, which may be shorter than the requested duration: 0.4 s for
    // 0.8 s, and 0.8 s for 1.0 s.
    float total;
    std::vector<LegEnd> legs; // steps of 25 ms, value as a factor of the rest scale
};

TEST_F(ShakeTest, ScalePulseLegsAndDurations)
{
    const ScaleCase cases[] = {
        // n = 2: out to 1.5 over 0.2 s and back over 0.2 s.
        {"end screen stars", 0.8f, 1.5f, 1.5f, 0.4f, {{8, 1.5f}, {16, 1}}},
        // n = 5, legs of 0.2 s: 2, mirrored and damped to 0.3, 1.4, 0.9, then back.
        {"damped pulse", 1.0f, 2.0f, 0.3f, 0.8f, {{4, 2}, {12, 0.3f}, {20, 1.4f}, {28, 0.9f}, {32, 1}}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Unequal axes show that each is scaled from its own rest value: a factor of 1.5 must give
        // x = 3 and z = 1.5.
        m_Transform->SetLocalScale({2, 2, 1});
        bool done = false;
        engine::Sequence pulse =
            ExtensionMethod::DoShakeScale(m_Transform, c.duration, c.range, c.weaken, [&] { done = true; }, true);
        EXPECT_NEAR(pulse.Duration(), c.total, 1e-5f);
        int step = 0;
        for (const LegEnd& leg : c.legs) {
            for (; step < leg.step; ++step) {
                EXPECT_FALSE(done);
                m_Engine.Step(kStep);
            }
            const engine::Vector3 scale = m_Transform->LocalScale();
            EXPECT_NEAR(scale.x, 2 * leg.value, 1e-4f) << "after step " << leg.step;
            EXPECT_NEAR(scale.z, leg.value, 1e-4f);
        }
        EXPECT_TRUE(done);
    }
}

TEST_F(ShakeTest, ShakesStopWithTheirObject)
{
    // Running the completion handler fails the test, so the destroyed tile must silence the
    // callback as well as the movement.
    ExtensionMethod::DoShakeLocalPosX(m_Transform, 0.6f, 30, 0.25f, [] { FAIL() << "completed after destruction"; });
    m_Engine.Step(kStep);
    engine::Object::Destroy(m_Tile);
    // Thirty more steps are 0.75 s, longer than the whole shake, so a surviving sequence would
    // have completed by then.
    for (int i = 0; i < 30; ++i)
        m_Engine.Step(kStep);
}

TEST_F(ShakeTest, AWeakenThatCannotSettleShakesOnce)
{
    // Must exist before the call, since the warning is logged while the shake is being built.
    engine::LogCapture log;
    // A factor of 1.0 never makes the swings smaller. The shake still keeps its full duration and
    // warns once.
    engine::Sequence shake = ExtensionMethod::DoShakeLocalPosX(m_Transform, 0.6f, 30, 1.0f);
    EXPECT_FLOAT_EQ(shake.Duration(), 0.6f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(DOAnchorSize, TweensTheRectSizeToTheTarget)
{
    engine::Engine engine;
    engine::Object* notice = engine::Object::Create("notice");
    auto* rect = notice->UseTransform<engine::RectTransform>();
    rect->SetSizeDelta({100, 100});
    engine::Tween grow = ExtensionMethod::DOAnchorSize(rect, {300, 40}, 0.5f);
    // Ten steps are 0.25 s, half the tween. Only a width between start and target is required,
    // which leaves the easing curve open.
    for (int i = 0; i < 10; ++i)
        engine.Step(0.025f);
    const engine::Vector2 half = rect->SizeDelta();
    EXPECT_GT(half.x, 100);
    EXPECT_LT(half.x, 300);
    for (int i = 0; i < 10; ++i)
        engine.Step(0.025f);
    // Exact comparison: the tween must finish on the target itself, not merely close to it.
    EXPECT_EQ(rect->SizeDelta(), (engine::Vector2{300, 40}));
    EXPECT_FALSE(grow.IsActive());
}

struct Watcher : engine::Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST(SafeSetActive, ChangesOnlyWhatDiffers)
{
    engine::Engine engine;
    engine::Object* object = engine::Object::Create("panel");
    auto* watcher = object->AddComponent<Watcher>();
    ExtensionMethod::SafeSetActive(object, true);
    EXPECT_EQ(watcher->enables, 1);
    ExtensionMethod::SafeSetActive(object, false);
    // The repeated request must not run OnDisable a second time.
    ExtensionMethod::SafeSetActive(object, false);
    EXPECT_EQ(watcher->disables, 1);
    EXPECT_FALSE(object->ActiveSelf());
    // A null object is accepted and ignored.
    ExtensionMethod::SafeSetActive(nullptr, true);
}

TEST(ClearTransformChild, DestroysChildrenOrOnlyTheActiveOnes)
{
    engine::Engine engine;
    engine::Object* list = engine::Object::Create("list");
    // Even indices are active, so item0 and item2 go in the first pass while item1 and item3 stay.
    for (int i = 0; i < 4; ++i)
        engine::Object::Create("item" + std::to_string(i), list)->SetActive(i % 2 == 0);
    ExtensionMethod::ClearTransformChild(list->GetTransform(), true);
    // The children are counted only after a step, which lets pending destruction finish.
    engine.Step(0.02f);
    ASSERT_EQ(list->ChildCount(), 2u);
    EXPECT_EQ(list->Child(0)->Name(), "item1");
    EXPECT_EQ(list->Child(1)->Name(), "item3");
    // Without the flag the inactive children are destroyed too.
    ExtensionMethod::ClearTransformChild(list->GetTransform());
    engine.Step(0.02f);
    EXPECT_EQ(list->ChildCount(), 0u);
}

TEST(ToMonthString, FullAndShortEnglishNames)
{
    const char* full[] = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
        "October", "November", "December"};
    const char* shortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month, so the same date pattern works for all twelve.
        const engine::DateTime date(2026, month, 28, 23, 59, 59);
        EXPECT_EQ(ExtensionMethod::ToMonthString(date), full[month - 1]);
        EXPECT_EQ(ExtensionMethod::ToMonthString(date, true), shortNames[month - 1]);
    }
}

struct Card {
    int face = 0;
    // A pointer, so that the const Clone can count and all copies share one counter.
    int* clones = nullptr;
    Card Clone() const
    {
        ++*clones;
        return *this;
    }
};

TEST(Clone, MakesANewElementForEachInOrder)
{
    int clones = 0;
    const std::vector<Card> cards{{1, &clones}, {2, &clones}, {3, &clones}};
    const std::vector<Card> copy = ExtensionMethod::Clone(cards);
    // Copying the vector alone would leave this at 0; three shows that each element's own Clone
    // was used once.
    EXPECT_EQ(clones, 3);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[2].face, 3);

    // For shared pointers the pointed-to value is copied into a new object, and a null entry stays
    // null.
    const std::vector<std::shared_ptr<int>> shared{std::make_shared<int>(5), nullptr};
    const auto deep = ExtensionMethod::Clone(shared);
    ASSERT_TRUE(deep[0]);
    EXPECT_NE(deep[0], shared[0]);
    EXPECT_EQ(*deep[0], 5);
    EXPECT_FALSE(deep[1]);
}

TEST(Shuffle, PermutesWithTheSharedGenerator)
{
    std::vector<int> base(20);
    for (int i = 0; i < 20; ++i)
        base[i] = i;
    // The generator is shared, so seeding it again before the second shuffle is what makes the two
    // orders comparable.
    engine::Random::Seed(7);
    std::vector<int> a = base;
    ExtensionMethod::Shuffle(a);
    engine::Random::Seed(7);
    std::vector<int> b = base;
    ExtensionMethod::Shuffle(b);
    EXPECT_EQ(a, b) << "the same seed, the same order";
    EXPECT_NE(a, base);
    // Sorting back to the original list shows that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);
    std::vector<int> one{4};
    ExtensionMethod::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST(TextHelpers, CompareSortTotal)
{
    EXPECT_EQ(ExtensionMethod::Compare("abc", "ab"), 1) << "longer is greater";
    // Length decides before the letters do, so "b" comes before "ab".
    EXPECT_EQ(ExtensionMethod::Compare("b", "ab"), -1);
    EXPECT_EQ(ExtensionMethod::Compare("abd", "abc"), 1);
    EXPECT_EQ(ExtensionMethod::Compare("abc", "abc"), 0);
    EXPECT_EQ(ExtensionMethod::Compare("\xC3\xA9", "z"), 1) << "one character each; é has the higher code";

    std::vector<std::string> list{"ccc", "b", "aa", "a"};
    ExtensionMethod::Sort(list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "aa", "ccc"}));
    // Descending order reverses the whole ordering, so length still comes first.
    ExtensionMethod::Sort(list, false);
    EXPECT_EQ(list, (std::vector<std::string>{"ccc", "aa", "b", "a"}));

    // The lengths add up to 2 + 3 + 0 = 5; with the flag set, the same list counts two more.
    EXPECT_EQ(ExtensionMethod::Total({"ab", "cde", ""}, false), 5);
    EXPECT_EQ(ExtensionMethod::Total({"ab", "cde", ""}, true), 7);
}

TEST(IsSameColor, UnderTheThresholdOverAllFourChannels)
{
    const engine::Color c(0.5f, 0.5f, 0.5f, 1);
    EXPECT_TRUE(ExtensionMethod::IsSameColor(c, {0.502f, 0.5f, 0.5f, 1}));
    // Only alpha differs, by 0.005, so transparency counts as part of the colour.
    EXPECT_FALSE(ExtensionMethod::IsSameColor(c, {0.5f, 0.5f, 0.5f, 0.995f}));
    // Two channels are each off by 0.003, which makes 0.006 together.
    EXPECT_FALSE(ExtensionMethod::IsSameColor(c, {0.503f, 0.503f, 0.5f, 1}));
}

} // namespace
