/*
 * Exercises the event bus, which keeps a list of listeners under each string name and calls them
 * synchronously when that name is raised. Most tests register callbacks, raise a message and
 * compare the calls recorded in a vector, so both the order and the number of calls are checked.
 * Removal finds a registration by comparing callbacks, so the equality tests near the end cover
 * the rule that removal rests on. The bus is one shared instance, and the fixture destroys it
 * after each test so that no registration carries over.
 */
#include "game/core/EventManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/EventName.h"
#include "game/core/GameMode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::EventCallback;
using game::EventInfo;
using game::EventManager;
using game::EventName;

constexpr const char* kName = "EVENT_TEST";

// A subscriber whose method is the listener, as the game's components subscribe.
struct Listener {
    std::string tag;
    // Not owned. The vector must outlive the listener, and several listeners may share one so that
    // their relative order is recorded.
    std::vector<std::string>* calls;
    void OnEvent(const EventInfo& info) { calls->push_back(tag + ":" + info.Name); }
    // Builds a new callback on each call. It equals the earlier ones because object and method are
    // the same, and that is how a later RemoveEvent with a fresh Callback() finds the
    // registration.
    EventCallback Callback() { return EventCallback(this, &Listener::OnEvent); }
};

class EventManagerTest : public ::testing::Test {
protected:
    // Registered callbacks point into this fixture's members, so they must leave the bus before
    // the members die and before the next test raises the same name.
    void TearDown() override { EventManager::Instance().Destroy(); }

    // Asks for the instance each time instead of keeping a reference, so after a Destroy it
    // returns the new bus.
    EventManager& Bus() { return EventManager::Instance(); }

    // Declared before the listeners that point to it, so it is destroyed after them.
    std::vector<std::string> m_Calls;
    Listener m_A{"A", &m_Calls};
    Listener m_B{"B", &m_Calls};
};

TEST_F(EventManagerTest, RaiseWithoutListenersDoesNothingAndAddsNoName)
{
    // Raising must not create an entry for the name as a side effect of looking it up.
    Bus().TriggerEvent(kName, 3);
    EXPECT_FALSE(Bus().HasEvent(kName));
    // An empty name and an empty callback are each refused without leaving an entry behind.
    Bus().RegisterEvent("", m_A.Callback());
    Bus().RegisterEvent(kName, EventCallback());
    EXPECT_FALSE(Bus().HasEvent(""));
    EXPECT_FALSE(Bus().HasEvent(kName));
    // Removing from a name that has no listeners must be harmless.
    Bus().RemoveEvent(kName, m_A.Callback());
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(EventManagerTest, ListenersRunInRegistrationOrderAndDuplicatesRunTwice)
{
    Bus().RegisterEvent(kName, m_A.Callback());
    Bus().RegisterEvent(kName, m_B.Callback());
    // The list is not a set: a second registration of A adds a second call, after B.
    Bus().RegisterEvent(kName, m_A.Callback());
    Bus().TriggerEvent(kName);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"A:EVENT_TEST", "B:EVENT_TEST", "A:EVENT_TEST"}));
}

TEST_F(EventManagerTest, RemovalTakesTheLastOccurrenceAndTheNameGoesWithItsLastListener)
{
    Bus().RegisterEvent(kName, m_A.Callback());
    Bus().RegisterEvent(kName, m_B.Callback());
    Bus().RegisterEvent(kName, m_A.Callback());
    // The list is A, B, A and the match is taken from the end, leaving A, B. Taking the first
    // match would leave B, A and change the order of the calls.
    Bus().RemoveEvent(kName, m_A.Callback());
    Bus().TriggerEvent(kName);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"A:EVENT_TEST", "B:EVENT_TEST"})) << "the later A went";

    // Uses the same method on a different object, so it matches neither entry and the count stays
    // at 2.
    Listener stranger{"C", &m_Calls};
    Bus().RemoveEvent(kName, stranger.Callback());
    EXPECT_EQ(Bus().ListenerCount(kName), 2u);

    // A's remaining entry goes first, then B's. The list is then empty and the name itself must
    // disappear.
    Bus().RemoveEvent(kName, m_A.Callback());
    Bus().RemoveEvent(kName, m_B.Callback());
    EXPECT_FALSE(Bus().HasEvent(kName));
    m_Calls.clear();
    Bus().TriggerEvent(kName);
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(EventManagerTest, ARaiseCallsTheListenersItStartedWith)
{
    std::vector<std::string> calls;
    Listener late{"late", &calls};
    // Declared before it is assigned because the lambda captures it by reference. By the time of
    // the raise it holds the finished callback, which equals the copy stored in the bus.
    EventCallback self;
    // First: removes itself and adds `late`. Second: removes the third. Third: still called in this raise.
    self = EventCallback(this, "self", [&](const EventInfo&) {
        calls.push_back("self");
        Bus().RemoveEvent(kName, self);
        Bus().RegisterEvent(kName, late.Callback());
    });
    Bus().RegisterEvent(kName, self);
    Bus().RegisterEvent(kName, EventCallback(this, "remover", [&](const EventInfo&) {
        calls.push_back("remover");
        Bus().RemoveEvent(kName, m_B.Callback());
    }));
    // Registered after the remover, so it is taken off the list while its own turn is still to
    // come.
    Bus().RegisterEvent(kName, m_B.Callback());

    // The raise works through self, remover, B as they stood at its start. Changes made meanwhile
    // neither skip B nor bring in `late`.
    Bus().TriggerEvent(kName);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"B:EVENT_TEST"})) << "removed during the raise, still called";

    calls.clear();
    m_Calls.clear();
    // The second raise sees the changed list: `self` and B are gone, and `late` stands at the end,
    // behind the remover.
    Bus().TriggerEvent(kName);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "late:EVENT_TEST"}));
    EXPECT_TRUE(m_Calls.empty());
}

TEST_F(EventManagerTest, NestedRaisesCompleteBeforeTheOuterOneContinues)
{
    std::vector<std::string> calls;
    Bus().RegisterEvent(EventName::UI_UIMANAGER_UI_CHANGE, EventCallback(this, "outer1", [&](const EventInfo&) {
        calls.push_back("outer1");
        // The inner raise returns only after its listener has run, so "inner true" falls between
        // the two entries of outer1, and outer2 waits for both.
        Bus().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, true);
        calls.push_back("outer1 end");
    }));
    Bus().RegisterEvent(EventName::UI_UIMANAGER_UI_CHANGE,
        EventCallback(this, "outer2", [&](const EventInfo&) { calls.push_back("outer2"); }));
    Bus().RegisterEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, EventCallback(this, "inner", [&](const EventInfo& e) {
        calls.push_back(std::string("inner ") + (e.GetBool() ? "true" : "false"));
    }));
    Bus().TriggerEvent(EventName::UI_UIMANAGER_UI_CHANGE);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner true", "outer1 end", "outer2"}));
}

TEST_F(EventManagerTest, EveryListenerGetsTheSameInfoWithTheValue)
{
    // Addresses are kept only to be compared. The info they point to belongs to the raise and must
    // not be read afterwards.
    std::vector<const EventInfo*> seen;
    int pairs = 0;
    auto record = [&](const EventInfo& e) {
        seen.push_back(&e);
        // Two calls with 17 make 34. The fallback of -1 would lower the sum if a listener got no
        // integer.
        pairs += e.GetInt(-1);
    };
    Bus().RegisterEvent(EventName::EVENT_FIND_MATCH_PAIR, EventCallback(this, "one", record));
    Bus().RegisterEvent(EventName::EVENT_FIND_MATCH_PAIR, EventCallback(this, "two", record));
    Bus().TriggerEvent(EventName::EVENT_FIND_MATCH_PAIR, 17);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(pairs, 34);
}

TEST_F(EventManagerTest, ValuesReadBackByKind)
{
    // Holds a copy of the info, since the reference passed to the listener is not to be used once
    // the raise is over.
    std::optional<EventInfo> last;
    Bus().RegisterEvent(kName, EventCallback(this, "keep", [&](const EventInfo& e) { last = e; }));

    Bus().TriggerEvent(kName, true);
    EXPECT_TRUE(last->GetBool());
    EXPECT_EQ(last->GetInt(-1), -1) << "a boolean is not an integer";
    EXPECT_FALSE(last->ValueList);

    Bus().TriggerEvent(kName, game::GameMode::Hero);
    EXPECT_EQ(last->GetEnum<game::GameMode>(), game::GameMode::Hero);
    // The value keeps its enum type, so asking for another enum yields nothing instead of a
    // converted number.
    EXPECT_FALSE(last->GetEnum<game::PropType>());

    Bus().TriggerEvent(kName);
    EXPECT_FALSE(last->HasValue());
    EXPECT_FALSE(last->GetEnum<game::GameMode>());

    // A vector of std::any travels in ValueList, not as the single value, so HasValue stays false
    // while the list holds both elements.
    Bus().TriggerEvent(kName, std::vector<std::any>{1, std::string("two")});
    EXPECT_FALSE(last->HasValue());
    ASSERT_TRUE(last->ValueList);
    ASSERT_EQ(last->ValueList->size(), 2u);
    EXPECT_EQ(std::any_cast<int>((*last->ValueList)[0]), 1);
    EXPECT_EQ(std::any_cast<std::string>((*last->ValueList)[1]), "two");
}

TEST_F(EventManagerTest, AFailingListenerEndsTheRaiseAndReachesTheRaiser)
{
    Bus().RegisterEvent(kName, m_A.Callback());
    Bus().RegisterEvent(kName, EventCallback(this, "throw", [](const EventInfo&) { throw std::runtime_error("x"); }));
    Bus().RegisterEvent(kName, m_B.Callback());
    // The exception passes through TriggerEvent. A ran before the throw and is recorded; B stood
    // behind it and is not reached.
    EXPECT_THROW(Bus().TriggerEvent(kName), std::runtime_error);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"A:EVENT_TEST"}));
}

TEST_F(EventManagerTest, TheFeatItemAliasNamesOneMessage)
{
    // Both constants hold the same text, so a listener registered through one is reached by a
    // raise through the other.
    EXPECT_STREQ(EventName::UI_UPDATE_COMPLETE_EVENT, "UI_UPDATE_FEAT_ITEM");
    Bus().RegisterEvent(EventName::UI_UPDATE_FEAT_ITEM, m_A.Callback());
    Bus().TriggerEvent(EventName::UI_UPDATE_COMPLETE_EVENT);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"A:UI_UPDATE_FEAT_ITEM"}));
}

TEST_F(EventManagerTest, RemoveAllEventForgetsEveryName)
{
    Bus().RegisterEvent(kName, m_A.Callback());
    Bus().RegisterEvent(EventName::EVENT_GAME_OVER, m_B.Callback());
    Bus().RemoveAllEvent();
    EXPECT_FALSE(Bus().HasEvent(kName));
    EXPECT_FALSE(Bus().HasEvent(EventName::EVENT_GAME_OVER));
}

// Identity of listeners: the same method on the same object, or copies of one callable.
TEST(EventCallback, EqualForTheSameMethodOnTheSameObject)
{
    std::vector<std::string> calls;
    Listener a{"A", &calls}, b{"B", &calls};
    // Two methods with one signature on one object, so only the method can tell the callbacks
    // apart.
    struct Other {
        void OnEvent(const EventInfo&) {}
        void OnOther(const EventInfo&) {}
    } other;
    EXPECT_EQ(EventCallback(&a, &Listener::OnEvent), EventCallback(&a, &Listener::OnEvent));
    EXPECT_FALSE(EventCallback(&a, &Listener::OnEvent) == EventCallback(&b, &Listener::OnEvent));
    EXPECT_FALSE(EventCallback(&other, &Other::OnEvent) == EventCallback(&other, &Other::OnOther));
    // With a key given, owner and key decide equality. The two lambdas here have different types,
    // yet the callbacks are equal.
    EXPECT_EQ(EventCallback(&a, "k", [](const EventInfo&) {}), EventCallback(&a, "k", [](const EventInfo&) {}));
    EXPECT_FALSE(EventCallback(&a, "k", [](const EventInfo&) {}) == EventCallback(&a, "j", [](const EventInfo&) {}));

    auto lambda = [](const EventInfo&) {};
    EventCallback anonymous(lambda);
    // A copy keeps the identity of its source, whereas wrapping the same lambda again makes a new
    // one. To remove an anonymous listener, keep the callback that was registered.
    EventCallback copy = anonymous;
    EXPECT_EQ(anonymous, copy);
    EXPECT_FALSE(anonymous == EventCallback(lambda)) << "each anonymous callable is its own listener";
    EXPECT_FALSE(EventCallback() == EventCallback());
}

// Counts into a place that outlives it, so a call after its destruction shows.
struct Subscriber : engine::Component {
    int* calls = nullptr;
    void OnEvent(const EventInfo&) { ++*calls; }
};

TEST(EventCallback, ADestroyedComponentIsNotCalled)
{
    engine::Engine engine;
    int calls = 0;
    auto* object = engine::Object::Create("subscriber");
    auto* subscriber = object->AddComponent<Subscriber>();
    subscriber->calls = &calls;
    EventCallback callback(subscriber, &Subscriber::OnEvent);
    // Shows that the callback works while its target lives; otherwise the unchanged count further
    // down would prove nothing.
    callback(EventInfo(kName, std::any{}));
    EXPECT_EQ(calls, 1);
    // Destroys at once instead of at a later step, so the very next line can expect the target to
    // be dead.
    engine::Object::DestroyImmediate(object);
    EXPECT_FALSE(callback.IsTargetAlive());
    callback(EventInfo(kName, std::any{}));
    EXPECT_EQ(calls, 1) << "the destroyed owner's listener was called";
}

TEST_F(EventManagerTest, AListenerMayDestroyTheBusWhileTheRaiserStillHoldsIt)
{
    // As a task that raises two messages through one reference to the bus.
    EventManager& bus = Bus();
    bus.RegisterEvent("FIRST", EventCallback([](const EventInfo&) { EventManager::Instance().Destroy(); }));
    bus.RegisterEvent("SECOND", m_A.Callback());
    bus.TriggerEvent("FIRST");
    // Has to come before the next use of Bus(), which would create a new instance.
    EXPECT_FALSE(EventManager::CheckInstance());
    bus.TriggerEvent("SECOND");
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"A:SECOND"})) << "the forgotten bus still works for its holder";
    // The old bus is still held through `bus`, so the new one must have another address and none
    // of the old registrations.
    EXPECT_NE(&Bus(), &bus);
    EXPECT_FALSE(Bus().HasEvent("SECOND")) << "the next bus starts empty";
}

} // namespace
