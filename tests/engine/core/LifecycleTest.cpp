/*
 * Pins down when the engine calls a component's lifecycle callbacks, and how objects are found,
 * ordered, reparented, built from templates and destroyed. Most tests attach recorders that append
 * to one shared list, trigger something, and compare the list with the exact expected order. Some
 * effects are immediate, such as Awake on adding a component, while others need a call to Step,
 * such as Start or a deferred destroy. Raw object pointers are valid only until the object is
 * destroyed; tests that look afterwards hold a Ref, which then reads as null.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/assets/Resources.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Engine;
using engine::Object;
using engine::Ref;

// Kept outside the recorders so that calls made during their destruction can still be read after
// they are gone.
std::vector<std::string> g_Calls;

// Records every lifecycle call as "name:Callback".
class Recorder : public Component {
public:
    explicit Recorder(std::string name) : m_Name(std::move(name)) {}
    std::string m_Name;
    int m_Updates = 0;

protected:
    void Awake() override { g_Calls.push_back(m_Name + ":Awake"); }
    void OnEnable() override { g_Calls.push_back(m_Name + ":OnEnable"); }
    void Start() override { g_Calls.push_back(m_Name + ":Start"); }
    void Update() override
    {
        ++m_Updates;
        g_Calls.push_back(m_Name + ":Update");
    }
    void LateUpdate() override { g_Calls.push_back(m_Name + ":LateUpdate"); }
    void OnDisable() override { g_Calls.push_back(m_Name + ":OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(m_Name + ":OnDestroy"); }
    void OnApplicationPause(bool paused) override { g_Calls.push_back(m_Name + (paused ? ":Pause" : ":Resume")); }
};

// Each test gets its own engine, so objects left by one test are not seen by the next. The call
// list outlives the fixture and has to be cleared by hand.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
    Engine m_Engine;
};

TEST_F(LifecycleTest, CallsFollowTheDocumentedOrder)
{
    Object* a = Object::Create("a");
    a->AddComponent<Recorder>("a");
    Object* b = Object::Create("b");
    b->AddComponent<Recorder>("b");
    // No Step has run yet: both callbacks come from inside AddComponent, so each component is
    // awake before the next one is added.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

    g_Calls.clear();
    m_Engine.Step(0.02f);
    // Each phase goes through all components before the next begins. A component can thus rely on
    // the Start of its neighbours having run by its first Update.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                                 "b:LateUpdate"}));

    g_Calls.clear();
    // Pause and resume reach the components straight from this call, without a frame in between.
    m_Engine.SetApplicationPaused(true);
    m_Engine.SetApplicationPaused(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a:Pause", "b:Pause", "a:Resume", "b:Resume"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    Object* spawner = Object::Create("s");
    // The new component is added in the middle of a frame. It wakes at once, but its Start and
    // first Update wait for the next frame.
    spawner->AddComponent<testsupport::FrameCaller>()->action = [spawner] { spawner->AddComponent<Recorder>("late"); };
    m_Engine.Step(0.02f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    g_Calls.clear();
    m_Engine.Step(0.02f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndWakesOnFirstActivation)
{
    Object* parent = Object::Create("p");
    Object* child = Object::Create("c", parent);
    // Only the parent is switched off, yet the child counts as inactive through it, so a component
    // added to the child stays asleep.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_Calls.empty()) << "an inactive object does not wake its components";
    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_Calls.clear();
    parent->SetActive(false);
    m_Engine.Step(0.02f);
    // No Start is recorded: the component was active only between two frames, and Start is called
    // from within a frame.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Switching off a parent leaves the child's own flag alone, which is why switching the parent
    // on again is enough to bring the child back.
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndGoesChildrenFirst)
{
    Object* root = Object::Create("root");
    root->AddComponent<Recorder>("root");
    Object* first = Object::Create("first", root);
    first->AddComponent<Recorder>("first");
    Object* second = Object::Create("second", root);
    second->AddComponent<Recorder>("second");
    Ref<Object> rootRef(root), secondRef(second);
    // Lets Start run now, so the calls recorded after the clear belong to the destroy and its
    // frame only.
    m_Engine.Step(0.02f);
    g_Calls.clear();

    Object::Destroy(root);
    EXPECT_TRUE(rootRef) << "still there until the frame ends";
    m_Engine.Step(0.02f);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(secondRef);
    // Only the last six entries matter, two for each of three objects; whatever the frame recorded
    // earlier is skipped. Siblings go last to first, and the parent follows its children.
    const std::vector<std::string> tail(g_Calls.end() - 6, g_Calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"second:OnDisable", "second:OnDestroy", "first:OnDisable",
                                              "first:OnDestroy", "root:OnDisable", "root:OnDestroy"}));
    EXPECT_EQ(m_Engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentMayDestroyItsOwnObjectFromUpdate)
{
    class SelfDestroyer : public Component {
    protected:
        // Destroy only marks the object here, so the component is still valid while its own Update
        // is running. It is gone by the time the same Step returns.
        void Update() override { Object::Destroy(GetObject()); }
    };
    Object* o = Object::Create("o");
    auto* c = o->AddComponent<SelfDestroyer>();
    Ref<Component> ref(c);
    m_Engine.Step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefReadsNothingOnceDestroyed)
{
    Object* o = Object::Create("o");
    Ref<Recorder> rec(o->AddComponent<Recorder>("r"));
    // A Ref to a base type made from a Ref to the derived one follows the same component, so both
    // must become empty together.
    Ref<Component> base = rec;
    EXPECT_EQ(base.Get(), rec.Get());
    // Takes effect inside the call, unlike Destroy, so no Step is needed before the checks.
    Object::DestroyImmediate(o);
    EXPECT_FALSE(rec);
    EXPECT_EQ(base, nullptr);
}

TEST_F(LifecycleTest, FindsByNameTypeAndHierarchy)
{
    Object* root = Object::Create("root");
    Object* mid = Object::Create("mid", root);
    Object* leaf = Object::Create("leaf", mid);
    auto* rec = leaf->AddComponent<Recorder>("leaf");
    EXPECT_EQ(Object::Find("leaf"), leaf);
    // The path is relative to the object asked and leaves out its own name.
    EXPECT_EQ(root->FindChild("mid/leaf"), leaf);
    EXPECT_EQ(root->FindChild("mid/none"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(Object::FindObjectOfType<Recorder>(), rec);
    // The leaf's own flag stays on, but searches go by the state of the whole chain of parents.
    // Passing true, as in the last check, includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(Object::Find("leaf"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
}

TEST_F(LifecycleTest, SiblingOrderCanBeChanged)
{
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object* b = Object::Create("b", root);
    Object* c = Object::Create("c", root);
    // Starting from a, b, c: moving c to the front gives c, a, b, and moving a to the back gives
    // c, b, a.
    c->SetAsFirstSibling();
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(root->Child(1), b);
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2);
}

TEST_F(LifecycleTest, TemplateIsCompleteBeforeItsComponentsWake)
{
    class Panel : public Component {
    public:
        Object* m_Content = nullptr;
        bool m_SawContent = false;

    protected:
        void Awake() override { m_SawContent = m_Content != nullptr; }
    };
    // The builder sets m_Content after adding the panel. With the usual wake inside AddComponent,
    // Awake would see null, so Instantiate has to hold it back until the builder has returned.
    engine::Resources::RegisterTemplate("Prefabs/TestPanel", [] {
        Object* root = Object::Create("TestPanel");
        root->GetTransform()->SetLocalPosition({5, 6, 0});
        auto* panel = root->AddComponent<Panel>();
        panel->m_Content = Object::Create("Content", root);
        return root;
    });
    Object* canvas = Object::Create("canvas");
    canvas->GetTransform()->SetLocalPosition({100, 0, 0});
    Object* made = engine::Resources::Instantiate("Prefabs/TestPanel", canvas);
    EXPECT_EQ(made->Parent(), canvas);
    EXPECT_TRUE(made->GetComponent<Panel>()->m_SawContent);
    EXPECT_EQ(made->GetTransform()->LocalPosition(), (engine::Vector3{5, 6, 0})) << "local placement kept";
    // The local offset is applied on top of the canvas: 100 + 5 = 105.
    EXPECT_EQ(made->GetTransform()->Position(), (engine::Vector3{105, 6, 0}));
    EXPECT_THROW(engine::Resources::Instantiate("Prefabs/Missing"), std::runtime_error);

    auto request = engine::Resources::LoadTemplateAsync("Prefabs/TestPanel");
    EXPECT_FALSE(request->IsDone());
    m_Engine.Step(0.02f);
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(request->Asset());
    Object* second = engine::Resources::Instantiate(*request->Asset(), canvas);
    EXPECT_NE(second, made);
    EXPECT_TRUE(second->GetComponent<Panel>()->m_SawContent);
    engine::LogCapture capture;
    // Loading a missing template returns null and logs its path, whereas Instantiate by path
    // throws.
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(capture.Contains("Prefabs/Missing"));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionWhenAsked)
{
    Object* a = Object::Create("a");
    a->GetTransform()->SetLocalPosition({10, 0, 0});
    a->GetTransform()->SetLocalScale({2, 2, 1});
    Object* b = Object::Create("b");
    b->GetTransform()->SetLocalPosition({4, 4, 0});
    b->SetParent(a, true);
    EXPECT_EQ(b->GetTransform()->Position(), (engine::Vector3{4, 4, 0}));
    // The local position undoes the parent's placement and scale: (4 - 10) / 2 = -3 and (4 - 0) /
    // 2 = 2.
    EXPECT_EQ(b->GetTransform()->LocalPosition(), (engine::Vector3{-3, 2, 0}));
    // Without keeping the world position the local numbers stay, so (-3, 2, 0) now becomes the
    // world position.
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->GetTransform()->Position(), (engine::Vector3{-3, 2, 0}));
}

} // namespace
