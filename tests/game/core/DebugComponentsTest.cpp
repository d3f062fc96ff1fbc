/*
 * Two small display components are stepped by hand at fixed frame lengths: a label that reports
 * the frames of the last full second, and a fade that takes every image below its object to zero
 * alpha.
 */
#include "game/core/FrameRateShow.h"
#include "game/core/ParticleSystemFade.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameRateShow, CountsTheFramesOfEachSecond)
{
    engine::Engine engine;
    auto* label = engine::Object::Create("fps")->AddComponent<game::FrameRateShow>();
    // 1/64 is exact in binary floating point, so 63 steps give 63/64 with no rounding and the 64th
    // reaches exactly one second. A length such as 1/60 could tip over a frame early or late.
    for (int i = 0; i < 63; ++i)
        engine.Step(1.0f / 64);
    EXPECT_EQ(label->Label(), "");
    engine.Step(1.0f / 64);
    EXPECT_EQ(label->Label(), "frame rate: 64");
    for (int i = 0; i < 32; ++i)
        engine.Step(1.0f / 32);
    EXPECT_EQ(label->Label(), "frame rate: 32");
}

TEST(ParticleSystemFade, FadesEveryGraphicBelowIt)
{
    engine::Engine engine;
    engine::Object* effect = engine::Object::Create("effect");
    effect->UseTransform<engine::RectTransform>();
    engine::Image* images[2];
    for (auto*& image : images) {
        engine::Object* child = engine::Object::Create("spark", effect);
        child->UseTransform<engine::RectTransform>();
        image = child->AddComponent<engine::Image>();
    }
    auto* fade = effect->AddComponent<game::ParticleSystemFade>();
    engine::LogCapture log;
    fade->FadeOut(0, 0.5f);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"1111", "1111"}));
    // Thirty steps of 0.02 make 0.6 seconds, just past the half-second fade.
    for (int i = 0; i < 30; ++i)
        engine.Step(0.02f);
    for (engine::Image* image : images)
        EXPECT_EQ(image->TintColor().a, 0);
}

} // namespace
