/*
 * Exercises the static PlayerPrefs facade: defaults and round trips, routing to whichever store is
 * set, when a frame end leads to a save, and calls from several threads. The current store is
 * shared by the whole process, so the fixture resets it after each test. Save counts come from a
 * CountingStore placed behind the facade, while the threaded tests use a file store read back
 * through a second instance, or swap memory stores during calls.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/FilePrefsStore.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "tests/engine/prefs/CountingStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <atomic>
#include <thread>

namespace {

using engine::PlayerPrefs;
using engine::PrefsStore;

using prefs_test::CountingStore;

class PlayerPrefsTest : public testing::Test {
protected:
    // Passing null puts a fresh in-memory store in place, so keys written by one test can't reach
    // the next.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksWithoutASetStoreAndDefaultsAreZeroAndEmpty)
{
    PlayerPrefs::SetStore(nullptr);
    ASSERT_NE(PlayerPrefs::Store(), nullptr);
    EXPECT_NE(dynamic_cast<engine::MemoryPrefsStore*>(PlayerPrefs::Store().get()), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("t", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("t"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("t", 9), 9) << "wrong kind gives the caller's default";
    EXPECT_TRUE(PlayerPrefs::HasKey("t"));
    PlayerPrefs::DeleteKey("t");
    EXPECT_FALSE(PlayerPrefs::HasKey("t"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
}

TEST_F(PlayerPrefsTest, CallsGoToTheStoreThatWasSet)
{
    // This lands in the store that is about to be replaced; its absence below shows that SetStore
    // carries no values across.
    PlayerPrefs::SetInt("before", 1);
    auto store = std::make_shared<CountingStore>();
    PlayerPrefs::SetStore(store);
    EXPECT_EQ(PlayerPrefs::Store(), store);
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    PlayerPrefs::SetString("a", "b");
    EXPECT_EQ(store->GetString("a", ""), "b");

    PlayerPrefs::SetStore(nullptr);
    // The local pointer still keeps the old store alive, so a new store can't reuse its address
    // and make this comparison misleading.
    EXPECT_NE(PlayerPrefs::Store(), store);
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << "a fresh in-memory store";
}

TEST_F(PlayerPrefsTest, OnFrameEndSavesOnlyAfterAChangeAndSaveAlwaysAsks)
{
    auto store = std::make_shared<CountingStore>();
    PlayerPrefs::SetStore(store);
    PlayerPrefs::OnFrameEnd();
    EXPECT_EQ(store->saves, 0);

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::OnFrameEnd();
    // The first frame end already saved the change, so this one has nothing left to write and the
    // count stays at 1.
    PlayerPrefs::OnFrameEnd();
    EXPECT_EQ(store->saves, 1);

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::GetInt("a");
    PlayerPrefs::OnFrameEnd();
    EXPECT_EQ(store->saves, 1) << "same value again is no change";

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::OnFrameEnd();
    EXPECT_EQ(store->saves, 2);

    // Nothing has changed since the last frame end, yet an explicit Save still reaches the store
    // and takes the count from 2 to 3.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store->saves, 3);
}

// The SDK calls in from its own threads while the main thread runs frames.
TEST_F(PlayerPrefsTest, ThreadsShareTheFacadeSafely)
{
    testsupport::TempFolder folder;
    const auto path = folder / "prefs.json";
    PlayerPrefs::SetStore(std::make_shared<engine::FilePrefsStore>(path));
    // Each thread can assert on its own key because nobody else writes it. The value of "shared"
    // may change between the write and the read, so it is read without an expectation.
    auto worker = [](const std::string& name) {
        for (int i = 0; i < 500; ++i) {
            PlayerPrefs::SetInt(name, i);
            PlayerPrefs::SetInt("shared", i);
            ASSERT_EQ(PlayerPrefs::GetInt(name, -1), i);
            PlayerPrefs::GetInt("shared");
            PlayerPrefs::HasKey("shared");
        }
    };
    std::thread sdk(worker, "sdk");
    std::thread game(worker, "game");
    for (int frame = 0; frame < 200; ++frame)
        PlayerPrefs::OnFrameEnd();
    sdk.join();
    game.join();
    // The frame loop may end before the workers do, so values set after its last pass need this
    // save to reach the file.
    EXPECT_TRUE(PlayerPrefs::Save());

    // A second store on the same path sees only what was written to disk. "shared" is 499
    // whichever thread came last, since both finish with i = 499.
    const engine::FilePrefsStore reread(path);
    EXPECT_EQ(reread.GetInt("sdk", -1), 499);
    EXPECT_EQ(reread.GetInt("game", -1), 499);
    EXPECT_EQ(reread.GetInt("shared", -1), 499);
}

TEST_F(PlayerPrefsTest, SwappingTheStoreWhileOtherThreadsCallIsSafe)
{
    std::atomic<bool> done{false};
    std::thread caller([&] {
        while (!done) {
            PlayerPrefs::SetInt("k", 1);
            PlayerPrefs::GetInt("k");
            PlayerPrefs::OnFrameEnd();
        }
    });
    // Each pass drops the facade's hold on the previous store, possibly while the other thread is
    // in the middle of a call on it.
    for (int i = 0; i < 200; ++i)
        PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    done = true;
    caller.join();
    // Written after the join, so the other thread can no longer put 1 back over this 2.
    PlayerPrefs::SetInt("k", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
}

} // namespace
