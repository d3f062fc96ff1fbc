/*
 * Records the path of a transform under shakes, jumps and punches, then checks the shape of that
 * path: its limits, its end point and the sides it swings to. Record steps the engine and keeps
 * one value per step, usually over the whole length of the motion, so the last entry is the
 * resting place. Shakes draw on the shared random generator, so tests that depend on a particular
 * path seed it just before they start one.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

class MotionTest : public ::testing::Test {
protected:
    Engine m_Engine;
    Transform* m_T = Object::Create("x")->GetTransform();

    // The values `read` gives after each of `n` steps.
    std::vector<Vector3> Record(int n, Vector3 (Transform::*read)() const, float dt = 0.02f)
    {
        // Entry i holds the value after i + 1 steps, so with the usual 0.02 s entry 24 is at 0.5
        // s. The member pointer lets one loop read position, rotation or scale.
        std::vector<Vector3> out;
        for (int i = 0; i < n; ++i) {
            m_Engine.Step(dt);
            out.push_back((m_T->*read)());
        }
        return out;
    }
};

TEST_F(MotionTest, AShakeWithAFixedSeedRepeatsExactly)
{
    m_T->SetLocalPosition({10, 20, 0});
    Random::Seed(42);
    DOShakePosition(m_T, 0.5f, 30.0f);
    // 30 steps are 0.6 s, longer than the 0.5 s shake. It is over and the transform is back at its
    // start before the next one begins from there.
    const auto first = Record(30, &Transform::LocalPosition);
    Random::Seed(42);
    DOShakePosition(m_T, 0.5f, 30.0f);
    const auto second = Record(30, &Transform::LocalPosition);
    EXPECT_EQ(first, second);
    Random::Seed(43);
    DOShakePosition(m_T, 0.5f, 30.0f);
    EXPECT_NE(Record(30, &Transform::LocalPosition), first);
}

// The strength is a limit per axis, and an axis with 0 must not move at all.
struct ShakeCase {
    const char* name;
    Vector3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
};
const ShakeCase kShakeCases[] = {
    {"plane", {30, 10, 0}, 10, 90, true},
    {"one axis", {0, 0.3f, 0}, 8, 90, true},
    {"three axes, no fade", {5, 5, 5}, 20, 180, false},
    {"no randomness", {0, 0, 10}, 30, 0, true},
};

TEST_F(MotionTest, ShakesStayWithinTheirStrengthAndEndExactlyWhereTheyStarted)
{
    for (const auto& c : kShakeCases) {
        SCOPED_TRACE(c.name);
        const Vector3 rest{1, 2, 3};
        m_T->SetLocalPosition(rest);
        Random::Seed(7);
        Tween shake = DOShakePosition(m_T, 1.0f, c.strength, c.vibrato, c.randomness, false, c.fadeOut);
        // 50 steps of 0.02 s are exactly the shake's one second, so the last entry must be the
        // rest position itself and the tween must be gone.
        const auto path = Record(50, &Transform::LocalPosition);
        float peak = 0;
        for (const Vector3& p : path) {
            const Vector3 d = p - rest;
            EXPECT_LE(std::fabs(d.x), c.strength.x + 1e-4f);
            EXPECT_LE(std::fabs(d.y), c.strength.y + 1e-4f);
            EXPECT_LE(std::fabs(d.z), c.strength.z + 1e-4f);
            peak = std::max(peak, d.Length());
        }
        // Guards against a shake that passes the limits by hardly moving. For {30, 10, 0} the
        // length is about 31.6, so the peak must exceed about 6.3.
        EXPECT_GT(peak, c.strength.Length() * 0.2f) << "it does shake";
        EXPECT_EQ(path.back(), rest);
        EXPECT_FALSE(shake.IsActive());
    }
}

TEST_F(MotionTest, AFadingShakeDiesDownTowardsTheEnd)
{
    Random::Seed(3);
    DOShakeRotation(m_T, 1.0f, Vector3{0, 0, 10}, 10, 90);
    const auto path = Record(50, &Transform::LocalEulerAngles);
    // Entry 38 is at 0.78 s of the one second.
    for (size_t i = 38; i < path.size(); ++i) // the last quarter: at most a third of the strength
        EXPECT_LE(std::fabs(path[i].z), 10.0f / 3 + 1e-4f);
    for (const Vector3& p : path) {
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
    }
}

TEST_F(MotionTest, AOneAxisShakeSwingsToBothSides)
{
    Random::Seed(11);
    DOShakeScale(m_T, 1.0f, Vector3{0, 0.3f, 0}, 8, 90);
    const auto path = Record(50, &Transform::LocalScale);
    int above = 0, below = 0;
    for (const Vector3& s : path) {
        // Each comparison adds 0 or 1. Values within 0.01 of the resting scale 1 count for neither
        // side, so rounding can't pass for a swing.
        above += s.y > 1.01f;
        below += s.y < 0.99f;
        EXPECT_EQ(s.x, 1);
    }
    EXPECT_GT(above, 5);
    EXPECT_GT(below, 5);
}

TEST_F(MotionTest, SnappedShakesMoveInWholeUnits)
{
    m_T->SetLocalPosition({0.25f, 0, 0});
    DOShakePosition(m_T, 0.5f, 20.0f, 10, 90, true);
    // Ten steps stop at 0.2 s of the 0.5 s, while the shake is still running. The start, 0.25, is
    // not a whole number, so the return to it is kept out of the check.
    for (const Vector3& p : Record(10, &Transform::LocalPosition)) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(MotionTest, AJumpPeaksAtItsPowerAndLandsExactlyOnTheEnd)
{
    m_T->SetLocalPosition({0, 0, 0});
    Tween jump = DOLocalJump(m_T, {100, 20, 0}, 50, 1, 1.0f).SetEase(Ease::Linear);
    const auto path = Record(50, &Transform::LocalPosition);
    EXPECT_FLOAT_EQ(path[24].x, 50);
    EXPECT_FLOAT_EQ(path[24].y, 10 + 50) << "half way up the slope plus the full hop";
    for (size_t i = 0; i < path.size(); ++i) {
        // Height of the straight slope from start to end at this time: entry 24 gives 20 * 25 / 50
        // = 10. The path must stay between this line and the jump power of 50 above it.
        const float line = 20 * (i + 1) / 50.0f;
        EXPECT_LE(path[i].y, line + 50 + 1e-3f);
        EXPECT_GE(path[i].y, line - 1e-3f);
    }
    EXPECT_EQ(path.back(), (Vector3{100, 20, 0}));
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(MotionTest, SeveralJumpsTouchDownBetweenHops)
{
    // Three hops share 0.3 s, so each takes 0.1 s, or ten steps of 0.01 s.
    DOLocalJump(m_T, {90, 0, 0}, 10, 3, 0.3f).SetEase(Ease::Linear);
    const auto path = Record(30, &Transform::LocalPosition, 0.01f);
    EXPECT_NEAR(path[4].y, 10, 1e-4f);   // 0.05 s: top of the first hop
    EXPECT_NEAR(path[9].y, 0, 1e-4f);    // 0.1 s: down
    EXPECT_NEAR(path[14].y, 10, 1e-4f);  // 0.15 s: top of the second
    EXPECT_NEAR(path[19].y, 0, 1e-4f);
    EXPECT_EQ(path.back(), (Vector3{90, 0, 0}));
}

TEST_F(MotionTest, AWorldJumpUnderAParentLandsOnTheWorldEnd)
{
    Object* parent = Object::Create("parent");
    parent->GetTransform()->SetLocalPosition({500, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    Object* child = Object::Create("child", parent);
    Transform* t = child->GetTransform();
    // The end is given in world space while the parent is moved by 500 and scaled by 2. World 600
    // is therefore local (600 - 500) / 2 = 50.
    DOJump(t, {600, 40, 0}, 1, 1, 0.25f);
    for (int i = 0; i < 5; ++i)
        m_Engine.Step(0.05f);
    EXPECT_NEAR(t->Position().x, 600, 1e-3f);
    EXPECT_NEAR(t->Position().y, 40, 1e-3f);
    EXPECT_NEAR(t->LocalPosition().x, 50, 1e-3f);
}

TEST_F(MotionTest, APunchSpringsTowardsItsDirectionAndSettlesBack)
{
    m_T->SetLocalScale({1, 1, 1});
    DOPunchScale(m_T, {0.5f, 0.5f, 0}, 0.5f, 6, 0.5f);
    const auto path = Record(25, &Transform::LocalScale);
    // Entry 1 is at 0.04 s. The punch goes towards its direction first and must already be more
    // than 0.2 above the start.
    EXPECT_GT(path[1].x, 1.2f);
    float lowest = 1;
    for (const Vector3& s : path)
        lowest = std::min(lowest, s.x);
    EXPECT_LT(lowest, 1);
    // The punch of 0.5 times the elasticity of 0.5 allows 0.25 below the starting scale of 1.
    EXPECT_GT(lowest, 1 - 0.25f - 1e-4f) << "elasticity 0.5 halves the swings past the start";
    EXPECT_EQ(path.back(), (Vector3{1, 1, 1}));
}

TEST_F(MotionTest, AShakeInASequenceShakesAroundWhereItStarts)
{
    Random::Seed(5);
    m_T->SetLocalScale({1, 1, 1});
    Sequence s = Tweens::NewSequence();
    // The shake is created while the scale is 1 but begins once the first tween has brought it to
    // 2. It has to swing around 2 and come back to 2, not to the scale at its creation.
    s.Append(DOScale(m_T, 2, 0.2f)).Append(DOShakeScale(m_T, 0.4f, Vector3{0, 0.3f, 0}, 8));
    const auto path = Record(30, &Transform::LocalScale);
    // The growth takes 0.2 s, which is entries 0 to 9, so the shake's own values begin at entry
    // 10.
    for (size_t i = 10; i < path.size(); ++i) {
        EXPECT_EQ(path[i].x, 2);
        EXPECT_NEAR(path[i].y, 2, 0.3f + 1e-4f);
    }
    EXPECT_EQ(path.back(), (Vector3{2, 2, 2}));
}

} // namespace
