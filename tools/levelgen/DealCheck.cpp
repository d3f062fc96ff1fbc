/*
 * Decides whether a layout can be dealt by running the game's own dealer on it with fixed seeds.
 * Cheap tests on the count and the free tiles come first, then one trial deal per seed. The first
 * failure ends the check with a reason in Problem, and Dealable is set only after all the tests
 * have passed.
 */
#include "tools/levelgen/DealCheck.h"

#include "engine/core/Random.h"
#include "game/board/CardController.h"
#include "game/board/CardDealer.h"
#include "tools/levelgen/ReverseDeal.h"

#include <fmt/format.h>

namespace levelgen {

namespace {

constexpr uint64_t kSeeds[] = {0x1E7E15, 0xB0A4D5};
// Restarts allowed over the trial deals of one layout; a smooth layout needs few or none.
constexpr int kMaxTotalRestarts = 8;

} // namespace

DealVerdict CheckDeal(const Layout& layout, PassRow row)
{
    DealVerdict verdict;
    if (layout.Count() == 0 || layout.Count() % 2 != 0) {
        verdict.Problem = fmt::format("{} tiles: the count must be even and above zero", layout.Count());
        return verdict;
    }
    const std::vector<game::LayoutPosition> positions = layout.Positions();
    const int count = layout.Count();
    game::CardDealer dealer(positions, layout.LayerCount());
    if (dealer.InitiallyFree().size() < 2) {
        verdict.Problem = fmt::format("only {} free at the start", dealer.InitiallyFree().size());
        return verdict;
    }
    const int passSize = game::CardController::PassSize(count, row == PassRow::Relax);
    for (const uint64_t seed : kSeeds) {
        // Seeding anew for each trial keeps the verdict independent of the boards checked before.
        // It also resets the shared generator for whatever draws from it next.
        engine::Random::Seed(seed);
        const std::vector<int> faces = game::CardController::ResolveLevel(count);
        std::string problem;
        if (!dealer.Deal(faces, passSize, nullptr, &problem)) {
            // Say whether any deal could exist, which tells a bad shape from bad luck.
            std::string search;
            const bool exists = ReverseDeal(layout).Find(nullptr, &search);
            verdict.Problem = fmt::format("the game's deal failed (pass size {}): {}; {}", passSize, problem,
                exists ? "a clearing order exists" : search);
            return verdict;
        }
        verdict.Restarts += dealer.Restarts();
    }
    // The limit applies to the sum over the trials: 5 and 3 restarts pass, 5 and 4 are refused.
    if (verdict.Restarts > kMaxTotalRestarts) {
        verdict.Problem = fmt::format(
            "the game's deal needed {} restarts over {} trials", verdict.Restarts, std::size(kSeeds));
        return verdict;
    }
    verdict.Dealable = true;
    return verdict;
}

} // namespace levelgen
