#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tweentest {

// An engine with one object to tween, a log of callbacks, and a fixed step.
class TweenFixture : public ::testing::Test {
protected:
    engine::Engine m_Engine;
    engine::Object* m_Object = engine::Object::Create("x");
    engine::Transform* m_T = m_Object->GetTransform();
    std::vector<std::string> m_Log;

    void Steps(int n, float dt = 0.05f) { testsupport::StepFrames(m_Engine, n, dt); }
    float X() const { return m_T->LocalPosition().x; }
    engine::TweenCallback Note(std::string what)
    {
        return [this, what] { m_Log.push_back(what); };
    }
};

} // namespace tweentest
