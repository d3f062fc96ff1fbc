/*
 * Pins down how MemoryPrefsStore keeps values: a key holds one value of one kind, reading it as
 * another kind gives the caller's default, and only a real change of content makes the store
 * dirty. Two tables carry most of the cases, each row acting on a new store through the PrefsStore
 * interface. The other tests cover deletion and use from several threads at once.
 */
#include "engine/prefs/MemoryPrefsStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>

namespace {

using engine::MemoryPrefsStore;
using engine::PrefsKind;
using engine::PrefsStore;

// Compares floats by representation, because == treats 0.0 and -0.0 as equal and never matches a
// NaN with itself.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// Every case writes key "k" (or not) and reads it back in all three kinds with these defaults.
constexpr int32_t IntDefault = -7;
// None of the three defaults equals a value written by the cases, so a returned default can't be
// mistaken for a stored value.
constexpr float FloatDefault = 2.5f;
const std::string TextDefault = "def";

struct KindCase {
    const char* name;
    std::function<void(PrefsStore&)> write;
    int32_t asInt;
    float asFloat;
    std::string asText;
    // No value means the key must be absent, and the expected HasKey result is derived from that.
    std::optional<PrefsKind> kind;
};

// In "text replaces int", 5 is stored and then "x": the int read gives -7, the float read 2.5 and
// the text read "x", so nothing of the older kind survives. The last row shows that key names
// match exactly, with no case folding or trimming, and that an empty name is a key of its own.
const KindCase KindCases[] = {
    {"missing key gives every default", [](PrefsStore&) {}, IntDefault, FloatDefault, TextDefault, std::nullopt},
    {"int", [](PrefsStore& s) { s.SetInt("k", 5); }, 5, FloatDefault, TextDefault, PrefsKind::Int},
    {"int limits", [](PrefsStore& s) { s.SetInt("k", std::numeric_limits<int32_t>::min()); },
        std::numeric_limits<int32_t>::min(), FloatDefault, TextDefault, PrefsKind::Int},
    {"float", [](PrefsStore& s) { s.SetFloat("k", 0.25f); }, IntDefault, 0.25f, TextDefault, PrefsKind::Float},
    {"float that is a whole number is not an int", [](PrefsStore& s) { s.SetFloat("k", 3.0f); }, IntDefault, 3.0f,
        TextDefault, PrefsKind::Float},
    {"text of a number is not parsed", [](PrefsStore& s) { s.SetString("k", "12"); }, IntDefault, FloatDefault, "12",
        PrefsKind::Text},
    {"empty text is a value, not the default", [](PrefsStore& s) { s.SetString("k", ""); }, IntDefault,
        FloatDefault, "", PrefsKind::Text},
    {"text replaces int", [](PrefsStore& s) { s.SetInt("k", 5); s.SetString("k", "x"); }, IntDefault, FloatDefault,
        "x", PrefsKind::Text},
    {"float replaces text", [](PrefsStore& s) { s.SetString("k", "x"); s.SetFloat("k", 1.5f); }, IntDefault, 1.5f,
        TextDefault, PrefsKind::Float},
    {"int replaces float", [](PrefsStore& s) { s.SetFloat("k", 1.5f); s.SetInt("k", 0); }, 0, FloatDefault,
        TextDefault, PrefsKind::Int},
    {"same kind overwrites", [](PrefsStore& s) { s.SetInt("k", 1); s.SetInt("k", 2); }, 2, FloatDefault,
        TextDefault, PrefsKind::Int},
    {"deleted key reads as missing", [](PrefsStore& s) { s.SetInt("k", 1); s.DeleteKey("k"); }, IntDefault,
        FloatDefault, TextDefault, std::nullopt},
    {"other keys do not leak into k", [](PrefsStore& s) { s.SetInt("K", 1); s.SetInt("k ", 2); s.SetInt("", 3); },
        IntDefault, FloatDefault, TextDefault, std::nullopt},
};

TEST(PrefsStore, KindsAndDefaults)
{
    for (const auto& c : KindCases) {
        SCOPED_TRACE(c.name);
        MemoryPrefsStore store;
        c.write(store);
        EXPECT_EQ(store.GetInt("k", IntDefault), c.asInt);
        EXPECT_EQ(Bits(store.GetFloat("k", FloatDefault)), Bits(c.asFloat));
        EXPECT_EQ(store.GetString("k", TextDefault), c.asText);
        EXPECT_EQ(store.KindOf("k"), c.kind);
        EXPECT_EQ(store.HasKey("k"), c.kind.has_value());
    }
}

TEST(PrefsStore, DeleteKeyLeavesOthersAndDeleteAllEmpties)
{
    MemoryPrefsStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    store.DeleteKey("b");
    // Deleting a key that isn't there must leave the others as they are.
    store.DeleteKey("never set");
    // Vector equality checks the order too. Here "a", "c" is both the insertion order and the
    // sorted order, so either would pass.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_EQ(store.GetString("c", ""), "3");

    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
}

// Which calls count as a change, i.e. would make a file store write again.
struct ChangeCase {
    const char* name;
    std::function<void(PrefsStore&)> action;
    bool dirty;
};

// Every row starts from a saved store holding i = 1, f = 0.0 and t = "x". Writing 1.0f to "i"
// counts as a change although the number is equal, because the kind goes from int to float.
// Writing -0.0f over 0.0f counts as well, so a plain == on floats would not be enough to detect
// changes.
const ChangeCase ChangeCases[] = {
    {"new key", [](PrefsStore& s) { s.SetInt("new", 0); }, true},
    {"same int again", [](PrefsStore& s) { s.SetInt("i", 1); }, false},
    {"other int", [](PrefsStore& s) { s.SetInt("i", 2); }, true},
    {"same value as another kind", [](PrefsStore& s) { s.SetFloat("i", 1.0f); }, true},
    {"same float again", [](PrefsStore& s) { s.SetFloat("f", 0.0f); }, false},
    {"negative zero over zero", [](PrefsStore& s) { s.SetFloat("f", -0.0f); }, true},
    {"same text again", [](PrefsStore& s) { s.SetString("t", "x"); }, false},
    {"other text", [](PrefsStore& s) { s.SetString("t", "y"); }, true},
    {"delete of a missing key", [](PrefsStore& s) { s.DeleteKey("missing"); }, false},
    {"delete of a key", [](PrefsStore& s) { s.DeleteKey("t"); }, true},
    {"delete all", [](PrefsStore& s) { s.DeleteAll(); }, true},
    {"reads", [](PrefsStore& s) { s.GetInt("i", 0); s.GetString("missing", ""); s.HasKey("f"); }, false},
};

TEST(PrefsStore, OnlyRealChangesMakeItDirty)
{
    for (const auto& c : ChangeCases) {
        SCOPED_TRACE(c.name);
        MemoryPrefsStore store;
        store.SetInt("i", 1);
        store.SetFloat("f", 0.0f);
        store.SetString("t", "x");
        EXPECT_TRUE(store.IsDirty());
        // The setup writes have made the store dirty themselves. Saving clears that, so whatever
        // the flag says after the action comes from the action alone.
        ASSERT_TRUE(store.Save());
        ASSERT_FALSE(store.IsDirty());
        c.action(store);
        EXPECT_EQ(store.IsDirty(), c.dirty);
    }
}

TEST(PrefsStore, DeleteAllOfAnEmptyStoreIsNoChange)
{
    MemoryPrefsStore store;
    // The same call on a filled store does count as a change, as the "delete all" row above
    // expects; here there is nothing to remove.
    store.DeleteAll();
    EXPECT_FALSE(store.IsDirty());
}

// Two threads hammer their own keys and a shared one while a third saves. Each ends with its own last values;
// the shared key holds the last write of one of them, whole, in the kind that thread wrote.
TEST(PrefsStore, ConcurrentSetsAndReadsStayConsistent)
{
    MemoryPrefsStore store;
    constexpr int Rounds = 2000;
    auto worker = [&](const std::string& name, bool asText) {
        for (int i = 0; i < Rounds; ++i) {
            store.SetInt(name + ".count", i);
            // Only this thread writes its counter key, so the value just set must come back even
            // while the other threads are busy.
            ASSERT_EQ(store.GetInt(name + ".count", -1), i);
            if (asText)
                store.SetString("shared", name + std::to_string(i));
            else
                store.SetInt("shared", i);
            const std::string text = store.GetString("shared", "");
            // The text is empty when "shared" is unset or holds an int from thread b, since the
            // read then gives the default. Otherwise it must be something thread a wrote, such as
            // "a17". Calling rfind with position 0 tests the prefix without searching further.
            ASSERT_TRUE(text.empty() || text.rfind("a", 0) == 0) << text;
            store.HasKey("shared");
            store.Keys();
        }
    };
    std::thread saver([&] {
        for (int i = 0; i < Rounds; ++i)
            store.OnFrameEnd();
    });
    std::thread a(worker, "a", true);
    std::thread b(worker, "b", false);
    a.join();
    b.join();
    saver.join();

    // The loops end at i = 1999, so a lower number here would mean a lost write.
    EXPECT_EQ(store.GetInt("a.count", -1), Rounds - 1);
    EXPECT_EQ(store.GetInt("b.count", -1), Rounds - 1);
    const auto kind = store.KindOf("shared");
    ASSERT_TRUE(kind.has_value());
    // Both threads write i = 1999 last, so two outcomes are valid, depending on which came second:
    // the text "a1999" from thread a or the int 1999 from thread b.
    if (*kind == PrefsKind::Text)
        EXPECT_EQ(store.GetString("shared", ""), "a" + std::to_string(Rounds - 1));
    else
        EXPECT_EQ(store.GetInt("shared", -1), Rounds - 1);
}

} // namespace
