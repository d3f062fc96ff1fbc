#include "engine/core/Random.h"
#include "game/board/CardController.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using game::CardController;

struct RepeatCase {
    int size;
    size_t distinctPart; // leading faces that are distinct pairs
};

// Past the two-thirds target the queue draws pairs at random from all faces, so later pairs repeat faces of the
// distinct part: a queue that kept drawing distinct faces while any were left would pass a check of the head alone.
TEST(FaceQueue, PairsAfterTheDistinctPartRepeatEarlierFaces)
{
    const RepeatCase cases[] = {{60, 40}, {90, 60}, {144, 76}};
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.size);
        int seedsWithRepeats = 0;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            engine::Random::Seed(seed);
            const std::vector<int> queue = CardController::ResolveLevel(c.size);
            ASSERT_EQ(queue.size(), static_cast<size_t>(c.size));
            const std::set<int> head(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(c.distinctPart));
            ASSERT_EQ(head.size(), c.distinctPart / 2);
            bool repeats = false;
            for (size_t i = c.distinctPart; i < queue.size(); i += 2)
                repeats |= head.count(queue[i]) > 0;
            seedsWithRepeats += repeats;
        }
        // 10 random pairs over 38 faces of which 20 are taken miss them all with a chance below 1 in 1000.
        EXPECT_EQ(seedsWithRepeats, 12);
    }
}

} // namespace
