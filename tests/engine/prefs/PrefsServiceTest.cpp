/*
 * Drives an Engine through frames, pausing, resuming and quitting, and counts the saves that reach
 * the store with PrefsService installed and without it. Both tests walk the same table of actions.
 * Each row gets its own store and engine, so a change left unsaved by one row can't add to the
 * count of the next.
 */
#include "engine/prefs/PrefsService.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/prefs/CountingStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::Engine;
using engine::PlayerPrefs;

using prefs_test::CountingStore;

class PrefsServiceTest : public testing::Test {
protected:
    ~PrefsServiceTest() override { PlayerPrefs::SetStore(nullptr); }
    // A fresh store, so every case starts with nothing unsaved.
    CountingStore& FreshStore()
    {
        auto store = std::make_shared<CountingStore>();
        PlayerPrefs::SetStore(store);
        // The reference outlives the local pointer because the facade shares ownership; it is good
        // until the next SetStore.
        return *store;
    }
};

struct SaveCase {
    const char* name;
    std::function<void(Engine&)> act;
    int saves; // with the service
};

// Frames save only after a change, whereas pausing and quitting expect one save with nothing
// written.
const SaveCase kCases[] = {
    {"a frame with a change", [](Engine& e) { PlayerPrefs::SetInt("k", 1); e.Step(0.02f); }, 1},
    {"a frame without one", [](Engine& e) { e.Step(0.02f); }, 0},
    {"two frames after one change", [](Engine& e) { PlayerPrefs::SetInt("k", 1); e.Step(0.02f); e.Step(0.02f); }, 1},
    {"going to the background", [](Engine& e) { e.SetApplicationPaused(true); }, 1},
    {"coming back", [](Engine& e) { e.SetApplicationPaused(false); }, 0},
    {"quitting", [](Engine& e) { e.Quit(); }, 1},
};

TEST_F(PrefsServiceTest, SavesAtFrameEndOnPauseAndOnQuit)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CountingStore& store = FreshStore();
        Engine engine;
        engine::PrefsService::Install(engine);
        c.act(engine);
        // Read while the engine is still alive, so the count covers the action alone and not the
        // engine's destruction.
        EXPECT_EQ(store.saves, c.saves);
    }
}

// Saving belongs to the service: an engine without it leaves the store alone.
TEST_F(PrefsServiceTest, AnEngineWithoutTheServiceNeverSaves)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CountingStore& store = FreshStore();
        Engine engine;
        c.act(engine);
        // The row's own count is ignored here, as even pausing and quitting must give 0.
        EXPECT_EQ(store.saves, 0);
    }
}

} // namespace
