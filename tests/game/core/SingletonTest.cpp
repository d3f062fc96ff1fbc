/*
 * Pins down the life cycle of the two singleton bases: a plain object made on first use, and a
 * component living on a persistent engine object. Both answer CheckInstance without creating
 * anything, initialise once and can be made anew after Destroy. The tests count constructions and
 * OnInit calls in static or per-object counters, so those have to be reset or read with care
 * between tests.
 */
#include "game/core/ComponentSingleton.h"
#include "game/core/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace {

// made counts constructions over all instances, while inits belongs to one object. Together they
// tell a repeated Init from a second instance.
struct Counter : game::Singleton<Counter> {
    static inline int made = 0;
    int inits = 0;
    Counter() { ++made; }
    void OnInit() override { ++inits; }
};

TEST(Singleton, MadeOnFirstUseInitialisedOnceAndRemadeAfterDestroy)
{
    // The counter is static and another test also makes instances, so it starts from zero here.
    Counter::made = 0;
    EXPECT_FALSE(Counter::CheckInstance());
    EXPECT_FALSE(Counter::CheckInstance()) << "asking does not create";
    EXPECT_EQ(Counter::made, 0);

    Counter& first = Counter::Instance();
    EXPECT_TRUE(Counter::CheckInstance());
    EXPECT_TRUE(first.IsInited());
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(&Counter::Instance(), &first);
    first.Init();
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(Counter::made, 1);

    first.Destroy();
    EXPECT_FALSE(Counter::CheckInstance());
    // A fresh object starts with inits at 0, so 1 means that the new instance was initialised in
    // its turn.
    EXPECT_EQ(Counter::Instance().inits, 1);
    EXPECT_EQ(Counter::made, 2);
    // Leaves no current instance behind, as the process-wide instance would otherwise outlive this
    // test.
    Counter::Instance().Destroy();
}

TEST(Singleton, AForgottenInstanceStaysUsableForWhoeverHoldsIt)
{
    Counter& first = Counter::Instance();
    first.Destroy();
    EXPECT_FALSE(Counter::CheckInstance());
    EXPECT_EQ(first.inits, 1) << "still readable";
    Counter& second = Counter::Instance();
    // The first object is still alive here, so its address cannot have been reused for the second.
    EXPECT_NE(&second, &first);
    first.Destroy();
    EXPECT_TRUE(Counter::CheckInstance()) << "destroying the old one again leaves the new one";
    EXPECT_EQ(&Counter::Instance(), &second);
    second.Destroy();
}

// Unlike in Counter, inits is static here and adds up over all copies, so SetUp sets it back to
// zero.
class ProbeManager : public game::ComponentSingleton<ProbeManager> {
public:
    static inline int inits = 0;
    void OnInit() override { ++inits; }
};

class ComponentSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { ProbeManager::inits = 0; }
    engine::Engine m_Engine;
};

TEST_F(ComponentSingletonTest, FirstUseMakesOnePersistentObjectNamedAfterTheType)
{
    EXPECT_FALSE(ProbeManager::CheckInstance());
    const size_t objectsBefore = m_Engine.ObjectCount();
    ProbeManager* manager = ProbeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(m_Engine.ObjectCount(), objectsBefore + 1);
    EXPECT_EQ(manager->GetObject()->Name(), "ProbeManager");
    EXPECT_TRUE(manager->GetObject()->IsPersistent());
    EXPECT_EQ(ProbeManager::inits, 1);
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_EQ(ProbeManager::inits, 1);
    EXPECT_EQ(m_Engine.ObjectCount(), objectsBefore + 1);
}

TEST_F(ComponentSingletonTest, ALaterCopyInASceneDestroysItsOwnObject)
{
    ProbeManager* manager = ProbeManager::Instance();
    engine::Object* placed = engine::Object::Create("placed");
    // The reference turns false once the object is gone, which a raw pointer could not show.
    engine::Ref<engine::Object> placedRef(placed);
    placed->AddComponent<ProbeManager>();
    m_Engine.Step(0.02f);
    EXPECT_FALSE(placedRef) << "the duplicate removed its object";
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_EQ(ProbeManager::inits, 1);
}

TEST_F(ComponentSingletonTest, AFirstCopyPlacedInASceneBecomesTheInstance)
{
    engine::Object* placed = engine::Object::Create("placed");
    auto* copy = placed->AddComponent<ProbeManager>();
    EXPECT_TRUE(ProbeManager::CheckInstance());
    EXPECT_TRUE(placed->IsPersistent());
    EXPECT_EQ(ProbeManager::Instance(), copy);
    EXPECT_EQ(ProbeManager::inits, 0) << "only a made instance is initialised by Instance()";
    copy->Init();
    copy->Init();
    EXPECT_EQ(ProbeManager::inits, 1);
}

TEST_F(ComponentSingletonTest, DestroyForgetsTheInstanceAndRemovesItsObject)
{
    ProbeManager* manager = ProbeManager::Instance();
    engine::Ref<engine::Object> object(manager->GetObject());
    manager->Destroy();
    EXPECT_FALSE(ProbeManager::CheckInstance());
    // The instance is forgotten at once, but its object is checked after an engine step.
    m_Engine.Step(0.02f);
    EXPECT_FALSE(object);
    ProbeManager* again = ProbeManager::Instance();
    EXPECT_NE(again, nullptr);
    // One call for each of the two instances, as the static counter is not reset within the test.
    EXPECT_EQ(ProbeManager::inits, 2) << "a new instance initialises anew";
}

TEST_F(ComponentSingletonTest, SurvivesASceneChange)
{
    ProbeManager* manager = ProbeManager::Instance();
    // An ordinary object for contrast: its disappearance proves that the scene really changed
    // while the manager stayed.
    engine::Ref<engine::Object> sceneObject(engine::Object::Create("of the first scene"));
    engine::SceneManager::Register("SingletonTestNext", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("SingletonTestNext"));
    m_Engine.Step(0.02f);
    EXPECT_FALSE(sceneObject);
    EXPECT_TRUE(ProbeManager::CheckInstance());
    EXPECT_EQ(ProbeManager::Instance(), manager);
}

} // namespace
