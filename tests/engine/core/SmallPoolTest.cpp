#include "engine/core/SmallPool.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using engine::SmallPool;

// Blocks of every size class hold their whole size without overlapping, also after being freed on another thread
// and handed out again.
TEST(SmallPool, BlocksStayApartWhoeverFreesThem)
{
    const size_t sizes[] = {1, 16, 17, 64, 136, 176, 264, 511, 512, 513, 4096};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<unsigned char*, size_t>> blocks;
        for (int copy = 0; copy < 200; ++copy)
            for (size_t size : sizes)
                blocks.emplace_back(static_cast<unsigned char*>(SmallPool::Allocate(size)), size);
        for (size_t i = 0; i < blocks.size(); ++i)
            std::memset(blocks[i].first, static_cast<int>(i & 0xff), blocks[i].second);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const auto [block, size] = blocks[i];
            ASSERT_EQ(block[0], i & 0xff);
            ASSERT_EQ(block[size - 1], i & 0xff) << "block of " << size << " bytes overlaps another";
        }
        // Half go back on this thread, half on another.
        std::thread other([&] {
            for (size_t i = 0; i < blocks.size(); i += 2)
                SmallPool::Free(blocks[i].first, blocks[i].second);
        });
        other.join();
        for (size_t i = 1; i < blocks.size(); i += 2)
            SmallPool::Free(blocks[i].first, blocks[i].second);
    }
}

TEST(SmallPool, AnotherThreadCanAllocateToo)
{
    std::vector<void*> made;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i)
            made.push_back(SmallPool::Allocate(176));
    });
    other.join();
    std::set<void*> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size());
    for (void* block : made)
        SmallPool::Free(block, 176);
}

// A short-lived thread that owned the pool must not leave every later allocation elsewhere a fresh one: blocks freed
// off the owner thread are handed out again there.
// A thread that owns the pool, uses it once and ends, as a start-up helper thread might.
void LetAShortLivedThreadOwnThePool()
{
    std::thread first([] {
        SmallPool::ClaimForThisThread();
        SmallPool::Free(SmallPool::Allocate(48), 48);
    });
    first.join();
}

TEST(SmallPool, AThreadThatIsNotTheOwnerReusesWhatItFreed)
{
    LetAShortLivedThreadOwnThePool();
    ASSERT_FALSE(SmallPool::IsOwnedByThisThread());
    std::set<void*> seen;
    for (int i = 0; i < 10000; ++i) {
        void* block = SmallPool::Allocate(48);
        seen.insert(block);
        SmallPool::Free(block, 48);
    }
    EXPECT_LE(seen.size(), 2u);
    SmallPool::ClaimForThisThread();
}

TEST(SmallPool, TheEngineClaimsItsThreadWhoeverAllocatedFirst)
{
    LetAShortLivedThreadOwnThePool();
    ASSERT_FALSE(SmallPool::IsOwnedByThisThread());
    engine::Engine engine;
    EXPECT_TRUE(SmallPool::IsOwnedByThisThread());
}

} // namespace
