#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The table of sorting layers, back to front. Canvases sort by their layer's place in this table first and by
// their sorting order second. The default table is "Default", "UI", "Dailog"; a game may set its own. The table
// belongs to the running engine: each engine starts with the default one.
class SortingLayers {
public:
    static void SetLayers(std::vector<std::string> backToFront);
    static const std::vector<std::string>& Layers();
    // Place of a layer in the table; an unknown name counts as "Default" (logged once per name).
    static int Order(std::string_view name);
    // Back to the default table.
    static void Reset();
};

} // namespace engine
