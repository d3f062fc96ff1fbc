#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// One dot of the five-level progress strip on the level success screen: the level's number within its chapter,
// a selected mark for the level just won, a completed mark, and a special mark for levels with face-down or lucky
// tiles.
class LevelProgressItem : public engine::Component {
public:
    engine::Ref<engine::Object> CompleteObj;
    engine::Ref<engine::Object> SelectedObj;
    engine::Ref<engine::Object> SpecialObj;
    engine::Ref<engine::Text> LevelText;

    // `level` is the 0-based id; `complete` whether it holds stars, `isSelected` whether it was just won.
    void Init(int level, GameMode gameMode, bool complete, bool isSelected, bool isOldLevel);
};

} // namespace game
