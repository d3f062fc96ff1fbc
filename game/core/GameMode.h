#pragma once

#include "game/core/EnumNames.h"

namespace game {

// The level modes; stored and logged by member name.
enum class GameMode { Relax = 0, Combo = 1, Hero = 2, Daily = 3 };

// The props of the toolbar.
enum class PropType { Bomb = 0, Hint = 1, Shuffle = 2, Highlight = 3 };

template <> struct EnumMembers<GameMode> {
    static constexpr std::array<std::pair<GameMode, std::string_view>, 4> list{{
        {GameMode::Relax, "Relax"},
        {GameMode::Combo, "Combo"},
        {GameMode::Hero, "Hero"},
        {GameMode::Daily, "Daily"},
    }};
};

template <> struct EnumMembers<PropType> {
    static constexpr std::array<std::pair<PropType, std::string_view>, 4> list{{
        {PropType::Bomb, "Bomb"},
        {PropType::Hint, "Hint"},
        {PropType::Shuffle, "Shuffle"},
        {PropType::Highlight, "Highlight"},
    }};
};

} // namespace game
