#pragma once

#include <cstddef>

namespace game {

// Three integers, the companion of IntVector2 for layered grids; nothing in the game uses it.
struct IntVector3 {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr bool operator==(const IntVector3&) const = default;
    // z + 65535 * (y + 65535 * x), wrapping.
    constexpr int GetHashCode() const
    {
        const unsigned yx = static_cast<unsigned>(y) + 65535u * static_cast<unsigned>(x);
        return static_cast<int>(static_cast<unsigned>(z) + 65535u * yx);
    }
};

// Value equality and hashing of IntVector3, for hashed containers and for pointers (two nothings are equal).
struct IntVector3Comparer {
    bool operator()(const IntVector3& a, const IntVector3& b) const { return a == b; }
    bool operator()(const IntVector3* a, const IntVector3* b) const { return a == b || (a && b && *a == *b); }
    size_t operator()(const IntVector3& v) const { return static_cast<size_t>(v.GetHashCode()); }
    size_t operator()(const IntVector3* v) const { return v ? static_cast<size_t>(v->GetHashCode()) : 0; }
};

} // namespace game
