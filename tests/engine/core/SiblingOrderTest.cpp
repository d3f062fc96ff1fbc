/*
 * Checks that the order of siblings and the index each one reports stay in agreement through
 * moves, destruction and reparenting. A table of actions runs against a fresh parent with children
 * a to f, and the children's joined names are compared with the expected string. Separate tests
 * cover the destruction order of a reordered parent and root objects whose components are in the
 * frame loop. Object::Destroy is deferred, so the tests run a Step before they look at its result,
 * while DestroyImmediate needs none.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Engine;
using engine::Object;

// The children's names in order, read by position.
std::string Order(const Object* parent)
{
    std::string names;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        names += parent->Child(i)->Name();
    return names;
}

// Every child reports its own position.
bool IndicesAgree(const Object* parent)
{
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->SiblingIndex() != static_cast<int>(i))
            return false;
    return true;
}

struct OrderCase {
    const char* name;
    // Acts on children a..f of `parent` (found by name); `engine` can run frames for deferred destruction.
    std::function<void(Engine& engine, Object* parent)> act;
    // Also gives the number of surviving children: one letter each, which the object count relies
    // on.
    const char* order;
};

Object* C(Object* parent, const char* name) { return parent->FindChild(name); }

// An index names the final position, so b moved to 4 gives acdebf. Indices out of range are
// clamped: 99 puts the child last and -3 puts it first.
const OrderCase kCases[] = {
    {"untouched", [](Engine&, Object*) {}, "abcdef"},
    {"last to the front", [](Engine&, Object* p) { C(p, "f")->SetAsFirstSibling(); }, "fabcde"},
    {"first to the end", [](Engine&, Object* p) { C(p, "a")->SetAsLastSibling(); }, "bcdefa"},
    {"forward by index", [](Engine&, Object* p) { C(p, "b")->SetSiblingIndex(4); }, "acdebf"},
    {"backward by index", [](Engine&, Object* p) { C(p, "e")->SetSiblingIndex(1); }, "aebcdf"},
    {"index past the end", [](Engine&, Object* p) { C(p, "c")->SetSiblingIndex(99); }, "abdefc"},
    {"negative index", [](Engine&, Object* p) { C(p, "d")->SetSiblingIndex(-3); }, "dabcef"},
    {"same place", [](Engine&, Object* p) { C(p, "c")->SetSiblingIndex(2); }, "abcdef"},
    {"every child to the end in reverse",
     [](Engine&, Object* p) {
         for (const char* n : {"f", "e", "d", "c", "b", "a"})
             C(p, n)->SetAsLastSibling();
     },
     "fedcba"},
    {"middle ones destroyed now",
     [](Engine&, Object* p) {
         Object::DestroyImmediate(C(p, "b"));
         Object::DestroyImmediate(C(p, "d"));
     },
     "acef"},
    {"front ones destroyed at frame end",
     [](Engine& e, Object* p) {
         for (const char* n : {"a", "b", "c"})
             Object::Destroy(C(p, n));
         e.Step(0.02f);
     },
     "def"},
    {"moves between removals",
     [](Engine&, Object* p) {
         // The order goes abcdef, bcdefa, bdefa, defab, defa and finally fdea, so each move has to
         // cope with the gap left by the removal before it.
         C(p, "a")->SetAsLastSibling();
         Object::DestroyImmediate(C(p, "c"));
         C(p, "b")->SetAsLastSibling();
         Object::DestroyImmediate(C(p, "b"));
         C(p, "f")->SetSiblingIndex(0);
     },
     "fdea"},
    {"reparented away and back",
     [](Engine&, Object* p) {
         // This root is left alive, which is why the object count below adds one when it can be
         // found. A child that returns is appended: cdefa becomes cdefab.
         Object* other = Object::Create("other");
         C(p, "b")->SetParent(other);
         C(p, "a")->SetAsLastSibling();
         other->FindChild("b")->SetParent(p);
     },
     "cdefab"},
    {"child added after holes",
     [](Engine&, Object* p) {
         C(p, "a")->SetAsLastSibling();
         Object::DestroyImmediate(C(p, "c"));
         Object::Create("g", p);
     },
     "bdefag"},
};

TEST(SiblingOrder, MovesAndRemovalsKeepTheOrderAndTheIndices)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps one row's objects out of the next row's count.
        Engine engine;
        Object* parent = Object::Create("parent");
        for (const char* n : {"a", "b", "c", "d", "e", "f"})
            Object::Create(n, parent);
        c.act(engine, parent);
        EXPECT_EQ(Order(parent), c.order);
        EXPECT_TRUE(IndicesAgree(parent));
        EXPECT_EQ(engine.ObjectCount(), 1 + std::string(c.order).size() + (Object::Find("other") ? 1 : 0));
    }
}

// Destruction still goes last to first after the children were reordered.
TEST(SiblingOrder, DestroyingAReorderedParentGoesLastToFirst)
{
    Engine engine;
    std::vector<std::string> destroyed;
    struct Probe : engine::Component {
        std::vector<std::string>* log = nullptr;
        void OnDestroy() override { log->push_back(GetObject()->Name()); }
    };
    Object* parent = Object::Create("parent");
    for (const char* n : {"a", "b", "c", "d"})
        Object::Create(n, parent)->AddComponent<Probe>()->log = &destroyed;
    // The moves turn abcd into bcda and then cbda; read from last to first, that is the expected
    // a, d, b, c.
    parent->FindChild("a")->SetAsLastSibling();
    parent->FindChild("c")->SetAsFirstSibling();
    Object::Destroy(parent);
    engine.Step(0.02f);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(engine.ComponentCount(), 0u);
}

// Roots keep their order too, and each destroyed component leaves the frame loop.
TEST(SiblingOrder, RootsAndComponentsLeaveCleanly)
{
    Engine engine;
    struct Counter : engine::Component {
        int* updates = nullptr;
        void Update() override { ++*updates; }
    };
    int updates = 0;
    std::vector<Object*> roots;
    for (int i = 0; i < 200; ++i) {
        roots.push_back(Object::Create("root"));
        roots.back()->AddComponent<Counter>()->updates = &updates;
    }
    for (int i = 0; i < 200; i += 2)
        Object::Destroy(roots[static_cast<size_t>(i)]);
    engine.Step(0.02f);
    // Objects destroyed in the previous step may still have been updated in it, so counting starts
    // again with only the 100 survivors.
    updates = 0;
    engine.Step(0.02f);
    EXPECT_EQ(updates, 100);
    EXPECT_EQ(engine.ComponentCount(), 100u);
    // The roots with odd numbers survive and close ranks: 1 takes index 0, 3 takes 1, and 199
    // takes 99.
    EXPECT_EQ(roots[3]->SiblingIndex(), 1);
    EXPECT_EQ(roots[199]->SiblingIndex(), 99);
}

} // namespace
