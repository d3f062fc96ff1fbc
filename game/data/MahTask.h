#pragma once

#include "engine/json/Json.h"
#include "game/core/EnumNames.h"

#include <string>

namespace game {

// Kinds of daily task; stored as numbers inside a task and by member name as the keys of the stored task map.
enum class TaskType {
    DailyPuzzle = 0,
    LevelInRow = 1,
    LuckyTile = 2,
    MatchTileA = 3,
    MatchTileB = 4,
    Star = 5,
    Relax = 6,
    Combo = 7,
    HeroLevel = 8,
};

template <> struct EnumMembers<TaskType> {
    static constexpr std::array<std::pair<TaskType, std::string_view>, 9> list{{
        {TaskType::DailyPuzzle, "DailyPuzzle"},
        {TaskType::LevelInRow, "LevelInRow"},
        {TaskType::LuckyTile, "LuckyTile"},
        {TaskType::MatchTileA, "MatchTileA"},
        {TaskType::MatchTileB, "MatchTileB"},
        {TaskType::Star, "Star"},
        {TaskType::Relax, "Relax"},
        {TaskType::Combo, "Combo"},
        {TaskType::HeroLevel, "HeroLevel"},
    }};
};

// One daily task: a target, the progress towards it and whether its reward was claimed. The data store holds at
// most one per type for the current calendar day and applies play events to it.
struct MahTask {
    TaskType type = TaskType::DailyPuzzle;
    int limit = 0;
    int progress = 0;
    bool isRewarded = false;
    // Tile face 1 to 38 for MatchTileA and MatchTileB, else 0.
    int tileValue = 0;

    MahTask() = default;
    MahTask(TaskType taskType, int taskLimit, int value = 0) : type(taskType), limit(taskLimit), tileValue(value) {}

    bool IsComplete() const { return progress >= limit; }

    // Applies one play event. A complete task no longer changes; the step that completes it raises the red-point
    // messages, the completion notice for the tile, lucky-tile and combo tasks, and the "TaskComplete" event. An
    // undo (`minus`) never takes the progress below 0.
    void UpdateTask(int value, bool minus);
    // Marks a complete, unclaimed task as claimed; false otherwise.
    bool RewardTask();
    // "{type},{limit},{progress},{claimed}", the flag as "True" / "False".
    std::string ToString() const;
};

// {"type":3,"limit":10,"progress":4,"isRewarded":false,"tileValue":17}
void to_json(engine::Json& json, const MahTask& task);
// Missing keys keep their field; a field of the wrong type throws engine::JsonReadError naming it.
void from_json(const engine::Json& json, MahTask& task);

} // namespace game
