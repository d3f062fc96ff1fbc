#include "game/core/IntVector2.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace game {

namespace {

bool ParsePart(std::string_view text, int& out)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

IntVector2::IntVector2(float x_, float y_)
    : x(static_cast<int>(std::nearbyint(x_))), y(static_cast<int>(std::nearbyint(y_)))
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
