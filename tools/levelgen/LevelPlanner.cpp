/*
 * Plans the levels of a mode: sets a target for each id, picks a board from the catalogue, and
 * works out a time limit from the board picked. Plan goes through the ids in ascending order and
 * carries a history of used boards, so each choice depends on those before it. Choose scores the
 * boards near the target size, where lower is better, and takes the first in that order that the
 * catalogue confirms as dealable. Variety comes from hashes of mode and id, not from a random
 * generator, so a level's target does not depend on the other levels.
 */
#include "tools/levelgen/LevelPlanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace levelgen {

namespace {

constexpr int kChapter = 50;
// Levels of one mode between two uses of the same board.
constexpr int kRepeatWindow = 150;
// Levels over which a family's uses are remembered.
constexpr int kFamilyWindow = 12;

uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The multiplier keeps the ids of different modes apart as long as they stay below 65537. The salt
// gives one level separate draws for separate uses.
uint64_t Hash(LevelMode mode, int id, uint64_t salt)
{
    return Mix(Mix(static_cast<uint64_t>(mode) * 0x10001ull + static_cast<uint64_t>(id)) ^ salt);
}

// A whole number in [-spread, spread] drawn from the level's hash.
int Jitter(LevelMode mode, int id, int spread)
{
    if (spread <= 0)
        return 0;
    // With a spread of 2 the remainder runs from 0 to 4, and the result from -2 to 2.
    return static_cast<int>(Hash(mode, id, 0x7A11) % static_cast<uint64_t>(2 * spread + 1)) - spread;
}

// Tiles for a position in a chapter that runs from `low` to `high`: five waves of ten levels, each rising, and
// the waves rising too, so the last level of a chapter is its largest.
int Wave(int low, int high, int position)
{
    // Each wave starts lower than the previous one ended. From 12 to 36, position 9 gives 26,
    // position 10 drops to 14, and position 49 reaches 36, as 3 * 4 + 2 * 9 is 30.
    const int wave = position / 10;
    const int step = position % 10;
    return low + (high - low) * (3 * wave + 2 * step) / 30;
}

} // namespace

LevelPlanner::LevelPlanner(Catalogue& catalogue)
    : m_Catalogue(catalogue)
{
}

int LevelPlanner::FileCount(LevelMode mode)
{
    return mode == LevelMode::Daily ? 367 : 2000;
}

const char* LevelPlanner::FolderName(LevelMode mode)
{
    switch (mode) {
    case LevelMode::Relax:
        return "Relax";
    case LevelMode::Hero:
        return "Hero";
    default:
        return "Daily";
    }
}

// Sets what Choose aims for. Layer limits are preferences that cost score, not hard bounds, and
// the board picked may differ from the tile count as well.
LevelTarget LevelPlanner::TargetFor(LevelMode mode, int id)
{
    LevelTarget target;
    const int chapter = id / kChapter;
    const int position = id % kChapter;
    switch (mode) {
    case LevelMode::Relax: {
        target.FaceDown = id % 5 == 4;
        if (chapter == 0) {
            // The first chapter: small boards, from 12 to 36 tiles.
            target.Tiles = std::clamp(Wave(12, 36, position) + Jitter(mode, id, 2), 12, 36);
            // Ten face-down tiles should stay well under half the board.
            if (target.FaceDown)
                target.Tiles = std::max(target.Tiles, 24);
            target.MinLayers = 1;
            target.MaxLayers = position < 10 ? 2 : 3;
        } else {
            // Chapter 1 runs from 25 to 47 tiles. The upper end reaches the catalogue's maximum of
            // 144 at chapter 15 and stays there.
            const int high = std::min(Catalogue::kMaxTiles, 40 + 7 * chapter);
            const int low = std::max(24, high * 55 / 100);
            target.Tiles = std::clamp(Wave(low, high, position) + Jitter(mode, id, high / 30), 16,
                Catalogue::kMaxTiles);
            target.MinLayers = chapter < 10 ? 2 : 3;
            target.MaxLayers = chapter < 4 ? 3 : chapter < 10 ? 4 : 5;
        }
        break;
    }
    case LevelMode::Hero: {
        target.FaceDown = id % 5 == 4;
        target.Dense = true;
        // Hero starts larger and grows faster than Relax: chapter 0 runs from 32 to 52 tiles, and
        // the cap of 144 is reached at chapter 12.
        const int high = std::min(Catalogue::kMaxTiles, 52 + 8 * chapter);
        const int low = std::max(32, high * 60 / 100);
        target.Tiles = std::clamp(Wave(low, high, position) + Jitter(mode, id, high / 30), 24, Catalogue::kMaxTiles);
        target.MinLayers = chapter < 6 ? 3 : 4;
        target.MaxLayers = chapter == 0 ? 4 : chapter < 6 ? 5 : 7;
        break;
    }
    case LevelMode::Daily:
        target.FaceDown = true;
        // The remainder is 0 to 60, so daily boards aim for 60 to 120 tiles with no rise over the
        // year.
        target.Tiles = 60 + static_cast<int>(Hash(mode, id, 0xDA11) % 61);
        target.MinLayers = 2;
        target.MaxLayers = 5;
        break;
    }
    // Raises the minimum for the first Relax chapter, which otherwise allows one layer. The
    // maximum there is at least 2, so the range stays valid.
    if (target.FaceDown)
        target.MinLayers = std::max(target.MinLayers, 2);
    return target;
}

// Works from the board's real count, not the target. A Relax level with id 100, 40 tiles and 3
// layers gets 10 + 20 * 24 / 10 = 58 seconds, rounded up to 60.
int LevelPlanner::LimitFor(LevelMode mode, int id, const CatalogueEntry& entry)
{
    // Tenths of a second per pair: a brisk pace, more for tall boards, Hero boards and the first chapter.
    int perPair = 24 + 2 * std::max(0, entry.Layers - 3);
    if (mode == LevelMode::Hero)
        perPair += 4;
    if (mode == LevelMode::Relax && id < kChapter)
        perPair += 6;
    int seconds = 10 + (entry.Count / 2) * perPair / 10;
    // Ten face-down tiles have to be turned before they can be matched.
    if (mode == LevelMode::Daily || id % 5 == 4)
        seconds += 10;
    // Rounds up to a multiple of 5; a value that already is one stays as it is.
    return (seconds + 4) / 5 * 5;
}

std::vector<PlannedLevel> LevelPlanner::Plan(LevelMode mode)
{
    std::vector<PlannedLevel> plan;
    // The history belongs to this call, so boards used in one mode do not count as repeats in
    // another.
    History history;
    history.LastUse.assign(m_Catalogue.Entries().size(), -1);
    history.Uses.assign(m_Catalogue.Entries().size(), 0);
    for (int id = 0; id < FileCount(mode); ++id) {
        PlannedLevel level;
        level.Id = id;
        level.Target = TargetFor(mode, id);
        level.Entry = Choose(mode, id, level.Target, history);
        level.Limit = LimitFor(mode, id, m_Catalogue.Entries()[static_cast<size_t>(level.Entry)]);
        // Recorded after the choice, so Choose sees earlier levels alone. All three records must
        // be updated together.
        history.Entries.push_back(level.Entry);
        history.LastUse[static_cast<size_t>(level.Entry)] = id;
        ++history.Uses[static_cast<size_t>(level.Entry)];
        plan.push_back(level);
    }
    return plan;
}

// Returns an index into the catalogue's entries. It may run costly deal checks, whose verdicts
// stay in the catalogue for later levels.
int LevelPlanner::Choose(LevelMode mode, int id, const LevelTarget& target, const History& history)
{
    const std::vector<CatalogueEntry>& entries = m_Catalogue.Entries();
    const std::vector<int>& recent = history.Entries;
    // Families of the last levels, nearest first: a family seen lately costs more the nearer it was.
    std::vector<int> familyPenalty(64, 0);
    for (int ago = 1; ago <= kFamilyWindow && ago <= static_cast<int>(recent.size()); ++ago) {
        const int family = entries[static_cast<size_t>(recent[recent.size() - static_cast<size_t>(ago)])].FamilyIndex;
        if (family >= static_cast<int>(familyPenalty.size()))
            familyPenalty.resize(static_cast<size_t>(family) + 1, 0);
        // Penalties add up: a family used one level ago and again three levels ago costs 150 + 60
        // = 210.
        familyPenalty[static_cast<size_t>(family)] += ago == 1 ? 150 : ago <= 3 ? 60 : 25;
    }

    // Relax files are played in Combo too, which deals with the other pass sizes.
    const std::vector<PassRow> rows = mode == LevelMode::Relax ? std::vector<PassRow>{PassRow::Relax, PassRow::Combo}
        : mode == LevelMode::Hero                              ? std::vector<PassRow>{PassRow::Combo}
                                                               : std::vector<PassRow>{PassRow::Relax};
    struct Scored {
        int64_t Score;
        int Index;
    };
    std::vector<Scored> scored;
    // The window starts at an eighth of the target, at least 4, and doubles while no board in it
    // deals. A target of 80 tries 10, 20, 40 and so on up to 320, which is past any possible
    // difference in count.
    for (int tolerance = std::max(4, target.Tiles / 8);; tolerance *= 2) {
        scored.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            const CatalogueEntry& e = entries[i];
            const int off = std::abs(e.Count - target.Tiles);
            if (off > tolerance)
                continue;
            if (!m_Catalogue.MayDeal(static_cast<int>(i), rows))
                continue;
            // Ten points per tile off sets the scale for the rest: a layer too many at 60 weighs
            // as much as six tiles.
            int64_t score = 10 * off;
            if (e.Layers < target.MinLayers)
                score += (target.Dense ? 90 : 60) * (target.MinLayers - e.Layers);
            if (e.Layers > target.MaxLayers)
                score += 60 * (e.Layers - target.MaxLayers);
            // A dense target with density 160 costs 30. In the first four Relax chapters the pull
            // is the other way: density 200 costs 15.
            if (target.Dense)
                score += std::max(0, 220 - e.Density) / 2;
            else if (mode == LevelMode::Relax && id < 4 * kChapter)
                score += std::max(0, e.Density - 170) / 2;
            if (target.FaceDown) {
                if (e.Layers < 2)
                    score += 1000;
                if (e.TopCount <= 10)
                    score += 200;
                if (!e.Mirrored && !e.MirroredTopBottom)
                    score += 40;
            }
            if (!e.Mirrored)
                score += 25;
            // A penalty and not a ban, so a small choice of boards can still fill the plan. It
            // shrinks with distance: 3400 after 10 levels, 2000 after 150, then nothing.
            if (const int last = history.LastUse[i]; last >= 0 && id - last <= kRepeatWindow)
                score += 2000 + 10 * (kRepeatWindow - (id - last));
            score += 15 * history.Uses[i];
            // The table grows only for families in recent use, so a family beyond its end has no
            // penalty to add.
            if (e.FamilyIndex < static_cast<int>(familyPenalty.size()))
                score += familyPenalty[static_cast<size_t>(e.FamilyIndex)];
            // Adds 0 to 15 points, fixed for this level and board, so that nearly equal boards
            // take turns.
            score += static_cast<int64_t>(Hash(mode, id, i) % 16);
            scored.push_back({score, static_cast<int>(i)});
        }
        // Ties fall to the lower index, which makes the order complete and the choice repeatable.
        std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
            return a.Score != b.Score ? a.Score < b.Score : a.Index < b.Index;
        });
        // Boards are checked in score order until one deals, so the costly check is spent on the
        // best candidates. Refused ones are skipped by MayDeal when the window widens.
        for (const Scored& s : scored)
            if (m_Catalogue.IsDealable(s.Index, rows))
                return s.Index;
        if (tolerance > 2 * Catalogue::kMaxTiles)
            break;
    }
    // Ends the whole plan for the mode, as no level may be left without a board.
    throw std::runtime_error(fmt::format("{} level {}: no board of about {} tiles deals", FolderName(mode), id,
        target.Tiles));
}

} // namespace levelgen
