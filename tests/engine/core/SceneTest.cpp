/*
 * Drives scene loads, posted actions and the clocks by hand through Engine::Step and checks when
 * each takes effect. Both registered scenes create one named object, so a lookup by name shows
 * which scene's content is alive. An Engine exists before a test uses the static SceneManager,
 * Object and MainThread functions. A load requested between frames is active when LoadScene
 * returns, one requested inside a frame waits for the frame's end, and an asynchronous one needs
 * both a Step and permission to activate.
 */
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine;

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SceneManager::Register("First", [] { Object::Create("first-scene-object"); });
        SceneManager::Register("Second", [] { Object::Create("second-scene-object"); });
    }
    Engine m_Engine;
};

TEST_F(SceneTest, ActivationKeepsOnlyPersistentObjects)
{
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    Object* keeper = Object::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    // The child is not marked itself; it survives the load because its parent is persistent.
    Object* child = Object::Create("keeper-child", keeper);
    // A Ref turns false once its object is destroyed, so these can be tested after the load, when
    // a raw pointer could dangle.
    Ref<Object> keeperRef(keeper), childRef(child);
    Ref<Object> firstRef(Object::Find("first-scene-object"));
    ASSERT_TRUE(firstRef);

    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_NE(Object::Find("second-scene-object"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed)
{
    SceneManager::LoadScene("First");
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before the first Step, so no frame can activate the scene before the hold is in place.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    for (int i = 0; i < 10; ++i)
        m_Engine.Step(0.02f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");

    op->SetAllowSceneActivation(true);
    m_Engine.Step(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_EQ(Object::Find("first-scene-object"), nullptr);
}

TEST_F(SceneTest, LoadInsideAFrameActivatesAtItsEnd)
{
    SceneManager::LoadScene("First");
    Object* keeper = Object::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    std::string seenDuringFrame;
    keeper->AddComponent<testsupport::FrameCaller>()->action = [&] {
        SceneManager::LoadScene("Second");
        seenDuringFrame = SceneManager::ActiveSceneName();
    };
    m_Engine.Step(0.02f);
    EXPECT_EQ(seenDuringFrame, "First");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
}

TEST(MainThread, PostFromAnotherThreadRunsAtTheNextFrameInOrder)
{
    Engine engine;
    std::vector<int> ran;
    std::atomic<bool> posted = false;
    std::thread worker([&] {
        EXPECT_FALSE(MainThread::IsMainThread());
        for (int i = 0; i < 100; ++i)
            MainThread::Post([&ran, i] { ran.push_back(i); });
        posted = true;
    });
    // The posted closures fill the vector inside Step on this thread, not on the worker, so it
    // needs no lock.
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_TRUE(ran.empty()) << "never run inline";
    EXPECT_TRUE(MainThread::IsMainThread());
    engine.Step(0.02f);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[i], i);
}

TEST(MainThread, ActionPostedWhileDrainingWaitsForTheNextFrame)
{
    Engine engine;
    int outer = 0, inner = 0;
    MainThread::Post([&] {
        ++outer;
        MainThread::Post([&] { ++inner; });
    });
    engine.Step(0.02f);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    engine.Step(0.02f);
    EXPECT_EQ(inner, 1);
}

TEST(EngineTime, ClocksAdvanceByTheStep)
{
    Engine engine;
    engine.Step(0.02f);
    engine.SetTimeScale(0.5f);
    engine.Step(0.02f);
    EXPECT_EQ(engine.FrameCount(), 2u);
    // Game time sums the scaled steps, 0.02 + 0.02 * 0.5 = 0.03, while real time ignores the scale
    // and reaches 0.04.
    EXPECT_NEAR(engine.GameTime(), 0.03, 1e-9);
    EXPECT_NEAR(engine.RealtimeSinceStartup(), 0.04, 1e-9);
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(engine.UnscaledDeltaTime(), 0.02f);
    // The step is capped before the 0.5 scale applies, so five seconds yield half of
    // MaximumDeltaTime.
    engine.Step(5.0f);
    EXPECT_NEAR(engine.DeltaTime(), Engine::MaximumDeltaTime * 0.5f, 1e-6) << "a stall does not jump the game";
}

} // namespace
