#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// A pair of integers (grid cells, list positions); nothing in the game uses it.
struct IntVector2 {
    int x = 0;
    int y = 0;

    constexpr IntVector2() = default;
    constexpr IntVector2(int x_, int y_) : x(x_), y(y_) {}
    // Each rounded to the nearest integer, halves to even; a value beyond int (or NaN) becomes the smallest int.
    IntVector2(float x_, float y_);
    // "x,y" (a third part is allowed and ignored); empty parts are dropped, blanks around a number allowed. Any
    // other form, or a part that is not an integer, leaves (0, 0) and logs a line.
    explicit IntVector2(std::string_view text);

    static constexpr IntVector2 zero() { return {0, 0}; }
    static constexpr IntVector2 one() { return {1, 1}; }
    static constexpr IntVector2 left() { return {-1, 0}; }
    static constexpr IntVector2 right() { return {1, 0}; }
    static constexpr IntVector2 up() { return {0, 1}; }
    static constexpr IntVector2 down() { return {0, -1}; }

    void Set(int x_, int y_)
    {
        x = x_;
        y = y_;
    }
    // x and y swapped.
    constexpr IntVector2 GetChange() const { return {y, x}; }
    // Both at least 0.
    constexpr bool IsNatural() const { return x >= 0 && y >= 0; }
    // The index of the cell in rows of `side` cells: y + side * x.
    constexpr int Index(int side) const { return y + side * x; }
    float GetMagnitude() const;
    // Whether `v` lies within 0..x and 0..y; the upper bounds count only with `include`.
    constexpr bool CheckInRange(IntVector2 v, bool include) const
    {
        return v.x >= 0 && v.y >= 0 && (include ? v.x <= x && v.y <= y : v.x < x && v.y < y);
    }
    // By x, then by y: -1, 0 or 1.
    constexpr int CompareTo(const IntVector2& o) const
    {
        return x != o.x ? (x < o.x ? -1 : 1) : y != o.y ? (y < o.y ? -1 : 1) : 0;
    }
    // y + 65535 * x, wrapping like the platform's integers.
    constexpr int GetHashCode() const
    {
        return static_cast<int>(static_cast<unsigned>(y) + 65535u * static_cast<unsigned>(x));
    }
    // "(x, y)".
    std::string ToString() const;
    // "x,y", the form the text constructor reads.
    std::string ToSaveString() const;

    constexpr bool operator==(const IntVector2&) const = default;
    constexpr IntVector2 operator+(IntVector2 o) const { return {x + o.x, y + o.y}; }
    constexpr IntVector2 operator-(IntVector2 o) const { return {x - o.x, y - o.y}; }
    constexpr IntVector2 operator-() const { return {-x, -y}; }
    constexpr IntVector2 operator*(int s) const { return {x * s, y * s}; }
    constexpr IntVector2 operator/(int s) const { return {x / s, y / s}; }

    constexpr engine::Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    static IntVector2 FromVector2(engine::Vector2 v) { return IntVector2(v.x, v.y); }
};

// Value equality and hashing of IntVector2, for hashed containers and for pointers (two nothings are equal).
struct IntVector2Comparer {
    bool operator()(const IntVector2& a, const IntVector2& b) const { return a == b; }
    bool operator()(const IntVector2* a, const IntVector2* b) const { return a == b || (a && b && *a == *b); }
    size_t operator()(const IntVector2& v) const { return static_cast<size_t>(v.GetHashCode()); }
    size_t operator()(const IntVector2* v) const { return v ? static_cast<size_t>(v->GetHashCode()) : 0; }
};

} // namespace game
