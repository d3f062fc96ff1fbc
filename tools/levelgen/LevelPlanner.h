#pragma once

#include "tools/levelgen/Catalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

enum class LevelMode { Relax, Hero, Daily };

// What a level asks of its board.
struct LevelTarget {
    int Tiles = 0;
    int MinLayers = 1;
    int MaxLayers = 1;
    // Taller boards preferred (Hero).
    bool Dense = false;
    // The level shows ten face-down tiles: the board needs at least two layers and enough uncovered tiles.
    bool FaceDown = false;
};

// One planned file.
struct PlannedLevel {
    int Id = 0;
    int Entry = 0; // catalogue index
    int Limit = 0;
    LevelTarget Target;
};

// The difficulty curve and the choice of boards. Relax and Hero grow along chapters of 50 levels in waves of ten
// (each wave ends on a larger board, each chapter on its largest); Hero starts larger, stacks higher and gets less
// time per pair; daily puzzles are medium boards of every family. Boards are picked from the catalogue by closeness
// to the target, with penalties for boards and families used recently, so neighbouring levels differ. Only boards
// that pass CheckDeal are planned. Deterministic: the only randomness is a hash of the mode and level number.
class LevelPlanner {
public:
    explicit LevelPlanner(Catalogue& catalogue);

    // Files of a mode: 2000 for Relax and Hero, 367 daily ones (days 0 to 366).
    static int FileCount(LevelMode mode);
    static const char* FolderName(LevelMode mode);
    static LevelTarget TargetFor(LevelMode mode, int id);
    // The clock factor: three stars for clearing within `limit` seconds, at a brisk, not perfect, pace.
    static int LimitFor(LevelMode mode, int id, const CatalogueEntry& entry);

    // Every file of the mode, in file order. Throws std::runtime_error when no dealable board is near a target.
    std::vector<PlannedLevel> Plan(LevelMode mode);

private:
    // What the choice remembers of the levels planned so far in one mode.
    struct History {
        std::vector<int> Entries;  // by level
        std::vector<int> LastUse;  // by board: the level that used it last, or -1
        std::vector<int> Uses;     // by board
    };

    int Choose(LevelMode mode, int id, const LevelTarget& target, const History& history);

    Catalogue& m_Catalogue;
};

} // namespace levelgen
