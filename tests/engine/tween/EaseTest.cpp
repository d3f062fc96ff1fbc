/*
 * Checks the easing curves as plain functions first and then through tweens that run on a stepped
 * engine. The curve tests call EaseValue directly for end points, known values and overshoot. The
 * later tests move a transform from 0 to 100 over one second, so its position reads as the eased
 * progress in percent and tells which curve was in use.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

// Ease::Unset is left out because it is no curve of its own: it stands for the current default.
const Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,      Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,     Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,      Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,      Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne)
{
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(EaseName(ease));
        // These compare exactly, without a tolerance, so a curve whose formula ends a rounding
        // error away from 0 or 1 fails.
        EXPECT_EQ(EaseValue(ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f);
        // Out of range clamps to the ends.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, CurvesPassThroughTheirKnownPoints)
{
    struct Point { Ease ease; float t; float value; };
    // Values come from the curve formulas. OutSine at 1/3 is the sine of 30 degrees, 0.5. InExpo
    // at 0.9 is 2 to the power 10 * (0.9 - 1) = -1, also 0.5. OutBounce at 1 / 2.75 is where its
    // first arc, 7.5625 * t * t, reaches 1.
    const Point kPoints[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::InExpo, 0.9f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        // Every in-out curve is half way at half time.
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const auto& p : kPoints) {
        SCOPED_TRACE(EaseName(p.ease));
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, 1e-5f);
    }
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInRange)
{
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    // The overshoot of OutBack peaks near 10 %, the mark of the 1.70158 constant.
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0f));
    // The true peak lies near t = 0.58, where the curve is flat, so sampling in steps of 0.001
    // misses it by far less than the tolerance.
    EXPECT_NEAR(peak, 1.1f, 0.001f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);

    const Ease kBounded[] = {Ease::InSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutExpo, Ease::InCirc,
                             Ease::OutBounce, Ease::InOutBounce};
    for (Ease ease : kBounded) {
        SCOPED_TRACE(EaseName(ease));
        for (int i = 0; i <= 100; ++i) {
            const float v = EaseValue(ease, i / 100.0f);
            // The small slack lets rounding pass at the ends, where the curves touch 0 and 1.
            EXPECT_GE(v, -1e-6f);
            EXPECT_LE(v, 1 + 1e-6f);
        }
    }
}

class DefaultEaseTest : public ::testing::Test {
protected:
    // Declared before the transform because members are initialised in this order, so the engine
    // exists when Object::Create runs.
    Engine m_Engine;
    Transform* m_T = Object::Create("x")->GetTransform();
    float X() const { return m_T->LocalPosition().x; }
};

TEST_F(DefaultEaseTest, TweensWithoutAnEaseUseOutQuadUntilTheDefaultChanges)
{
    DOLocalMoveX(m_T, 100, 1.0f);
    for (int i = 0; i < 5; ++i)
        m_Engine.Step(0.1f);
    // Five steps of 0.1 s are half the tween, and OutQuad gives 1 - 0.5 * 0.5 = 0.75 there.
    EXPECT_NEAR(X(), 75, 1e-3f) << "OutQuad at half time";

    // The first tween is only half done. Left alive, it would go on writing x beside the linear
    // one.
    Tweens::Kill(m_T);
    m_T->SetLocalPosition({});
    Tweens::SetDefaultEase(Ease::Linear);
    DOLocalMoveX(m_T, 100, 1.0f);
    DOLocalMoveY(m_T, 100, 1.0f).SetEase(Ease::Unset);
    for (int i = 0; i < 5; ++i)
        m_Engine.Step(0.1f);
    EXPECT_NEAR(X(), 50, 1e-3f);
    EXPECT_NEAR(m_T->LocalPosition().y, 50, 1e-3f) << "Unset means the default";
}

TEST(DefaultEase, AChangedDefaultDoesNotOutliveItsEngine)
{
    {
        // This engine is destroyed at the end of the block, before the second one is built. If its
        // linear default survived, x would be 50 below and not 75.
        Engine first;
        Tweens::SetDefaultEase(Ease::Linear);
        EXPECT_EQ(Tweens::DefaultEase(), Ease::Linear);
    }
    Engine second;
    Transform* t = Object::Create("x")->GetTransform();
    DOLocalMoveX(t, 100, 1.0f);
    for (int i = 0; i < 5; ++i)
        second.Step(0.1f);
    EXPECT_NEAR(t->LocalPosition().x, 75, 1e-3f);
}

TEST_F(DefaultEaseTest, ACustomCurveReplacesTheNamedEase)
{
    // The later SetEase wins. Four steps of 0.0625 s make 0.25 s, and the square root of 0.25 is
    // 0.5, hence 50. InQuad would have given 6.25.
    DOLocalMoveX(m_T, 100, 1.0f).SetEase(Ease::InQuad).SetEase([](float t) { return std::sqrt(t); });
    for (int i = 0; i < 4; ++i)
        m_Engine.Step(0.0625f);
    EXPECT_NEAR(X(), 50, 1e-3f);
}

} // namespace
