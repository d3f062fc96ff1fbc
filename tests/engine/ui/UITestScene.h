#pragma once

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "tests/support/Frames.h"
#include "tests/support/Pointer.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

// An engine on a 1080 x 1920 screen; the screen is put back afterwards.
class UITest : public ::testing::Test {
protected:
    UITest() { engine::Screen::SetSize(1080, 1920); }
    ~UITest() override
    {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::ResetSafeArea();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Step(int frames = 1) { testsupport::StepFrames(m_Engine, frames, kFrame); }

    // Reference point of an anchored position under a full-screen canvas.
    static engine::Vector2 At(engine::Vector2 anchored) { return testsupport::FromCentre(anchored); }
    void Tap(engine::Vector2 anchored) { testsupport::Tap(m_Engine, At(anchored), kFrame); }

    static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0)
    {
        return engine::Canvas::CreateScreenCanvas(name, sortingOrder, match);
    }

    // A white image centred at `center` (units from the parent's centre) with the given size.
    static engine::Image* MakeImage(const std::string& name, engine::Object* parent, engine::Vector2 center,
                                    engine::Vector2 size)
    {
        engine::Object* object = engine::CreateUIObject(name, parent);
        auto* rect = engine::RectTransform::Of(object);
        rect->SetAnchoredPosition(center);
        rect->SetSizeDelta(size);
        return object->AddComponent<engine::Image>();
    }

    static engine::RectTransform* RectOf(engine::Component* c) { return engine::RectTransform::Of(c->GetObject()); }

    engine::Engine m_Engine;
};

} // namespace uitest
