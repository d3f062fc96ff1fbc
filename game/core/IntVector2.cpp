#include "game/core/IntVector2.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

namespace {

// As the platform reads an integer: blanks around it and one leading sign are allowed.
bool ParsePart(std::string_view text, int& out)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Nearest integer, halves to even; a value that no int holds (or NaN) gives the smallest int, as on the
// platform, instead of an undefined conversion.
int RoundToInt(float value)
{
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace

IntVector2::IntVector2(float x_, float y_)
    : x(RoundToInt(x_)), y(RoundToInt(y_))
{
}

IntVector2::IntVector2(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        if (comma > start)
            parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    int px = 0, py = 0;
    if ((parts.size() == 2 || parts.size() == 3) && ParsePart(parts[0], px) && ParsePart(parts[1], py)) {
        x = px;
        y = py;
    } else {
        engine::Log::Warning("IntVector2: expected \"x,y\", found \"{}\"", text);
    }
}

float IntVector2::GetMagnitude() const
{
    return std::sqrt(static_cast<float>(x) * static_cast<float>(x) + static_cast<float>(y) * static_cast<float>(y));
}

std::string IntVector2::ToString() const
{
    return fmt::format("({0}, {1})", x, y);
}

std::string IntVector2::ToSaveString() const
{
    return fmt::format("{0},{1}", x, y);
}

} // namespace game
