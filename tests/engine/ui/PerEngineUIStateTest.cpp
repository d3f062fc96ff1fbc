/*
 * Checks that UI state reached through static calls, namely sorting layers, warnings already given
 * and enabled canvases, belongs to one engine and starts fresh with the next.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SortingLayers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Engine;

// Compared as a whole with Layers(), so order and spelling both count.
const std::vector<std::string> kDefaultLayers{"Default", "UI", "Dailog"};

// What one engine sets up in the UI does not carry over to the next one.
TEST(PerEngineUIState, ANewEngineStartsWithTheDefaultSortingLayers)
{
    {
        Engine first;
        engine::SortingLayers::SetLayers({"Back", "Board", "Popups"});
        // A layer's order is its index in the list, so the third name gives 2.
        EXPECT_EQ(engine::SortingLayers::Order("Popups"), 2);
    }
    Engine second;
    EXPECT_EQ(engine::SortingLayers::Layers(), kDefaultLayers);
}

TEST(PerEngineUIState, AnUnknownLayerIsReportedOncePerEngine)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Engine engine;
        engine::LogCapture log;
        engine::SortingLayers::Order("Nowhere");
        // The repeat must stay silent, while the second pass of the loop must warn again because
        // it has a new engine.
        engine::SortingLayers::Order("Nowhere");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
}

TEST(PerEngineUIState, EnabledCanvasesBelongToTheirEngine)
{
    engine::LogCapture log; // the second engine is reported
    // An optional lets the test end this engine at a chosen point, after the second one has come
    // and gone inside its lifetime.
    std::optional<Engine> first;
    first.emplace();
    engine::Canvas::CreateScreenCanvas("first");
    ASSERT_EQ(engine::Canvas::EnabledCanvases().size(), 1u);
    {
        Engine second;
        EXPECT_TRUE(engine::Canvas::EnabledCanvases().empty());
        engine::Canvas::CreateScreenCanvas("second");
        EXPECT_EQ(engine::Canvas::EnabledCanvases().size(), 1u);
    }
    first.reset();
    Engine third;
    EXPECT_TRUE(engine::Canvas::EnabledCanvases().empty());
}

} // namespace
