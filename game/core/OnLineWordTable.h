#pragma once

#include <string>
#include <utility>

namespace game {

// A key and its text; nothing uses it.
struct OnLineWordTable {
    std::string Key;
    std::string Value;

    OnLineWordTable() = default;
    OnLineWordTable(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
};

} // namespace game
