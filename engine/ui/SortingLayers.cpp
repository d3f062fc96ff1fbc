#include "engine/ui/SortingLayers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
std::vector<std::string> DefaultLayers() { return {"Default", "UI", "Dailog"}; }

std::vector<std::string>& Table()
{
    static std::vector<std::string> table = DefaultLayers();
    return table;
}

std::set<std::string, std::less<>>& Reported()
{
    static std::set<std::string, std::less<>> reported;
    return reported;
}
} // namespace

void SortingLayers::SetLayers(std::vector<std::string> backToFront)
{
    if (backToFront.empty())
        backToFront = DefaultLayers();
    Table() = std::move(backToFront);
    Reported().clear();
}

const std::vector<std::string>& SortingLayers::Layers() { return Table(); }

int SortingLayers::Order(std::string_view name)
{
    const auto& table = Table();
    auto it = std::find(table.begin(), table.end(), name);
    if (it != table.end())
        return static_cast<int>(it - table.begin());
    if (Reported().insert(std::string(name)).second)
        Log::Warning("Unknown sorting layer '{}'; drawn on the Default layer", name);
    auto fallback = std::find(table.begin(), table.end(), "Default");
    return fallback != table.end() ? static_cast<int>(fallback - table.begin()) : 0;
}

void SortingLayers::Reset() { SetLayers(DefaultLayers()); }

} // namespace engine
