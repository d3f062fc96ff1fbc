#pragma once

#include <string>
#include <utility>

namespace game {

// A score and state under a date key; nothing uses it.
struct DateScore {
    std::string Key;
    int Socre = 0;
    int State = 0;

    DateScore() = default;
    DateScore(std::string key, int socre, int state) : Key(std::move(key)), Socre(socre), State(state) {}
};

} // namespace game
