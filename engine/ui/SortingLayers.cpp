/*
 * Maps sorting layer names to their back-to-front position, with the table kept in a subsystem of
 * the current engine. Lookups read a built-in list when no engine runs, whereas SetLayers then
 * logs an error and changes nothing.
 */
#include "engine/ui/SortingLayers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
std::vector<std::string> DefaultLayers() { return {"Default", "UI", "Dailog"}; }

// One per engine, so each engine starts with the default table.
struct Table : EngineSubsystem {
    std::vector<std::string> layers = DefaultLayers();
    std::set<std::string, std::less<>> reported;
};

// The running engine's table; nothing without an engine.
Table* Current()
{
    Engine* engine = Engine::Current();
    return engine ? &engine->Subsystem<Table>() : nullptr;
}
} // namespace

void SortingLayers::SetLayers(std::vector<std::string> backToFront)
{
    Table* table = Current();
    if (!table) {
        Log::Error("Sorting layers set with no engine running; ignored");
        return;
    }
    if (backToFront.empty())
        backToFront = DefaultLayers();
    table->layers = std::move(backToFront);
    // Names reported under the old table may be unknown in the new one too, so they can be logged
    // again.
    table->reported.clear();
}

const std::vector<std::string>& SortingLayers::Layers()
{
    static const std::vector<std::string> defaults = DefaultLayers();
    const Table* table = Current();
    return table ? table->layers : defaults;
}

int SortingLayers::Order(std::string_view name)
{
    Table* current = Current();
    const auto& table = Layers();
    auto it = std::find(table.begin(), table.end(), name);
    if (it != table.end())
        return static_cast<int>(it - table.begin());
    // With no engine there is no set to remember the name in, so the warning repeats on every
    // call.
    if (!current || current->reported.insert(std::string(name)).second)
        Log::Warning("Unknown sorting layer '{}'; drawn on the Default layer", name);
    auto fallback = std::find(table.begin(), table.end(), "Default");
    // With the table {"Back", "Default"} an unknown name gets 1; a table without "Default" gives
    // 0, the backmost layer.
    return fallback != table.end() ? static_cast<int>(fallback - table.begin()) : 0;
}

void SortingLayers::Reset() { SetLayers(DefaultLayers()); }

} // namespace engine
