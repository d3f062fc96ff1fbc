#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Base.h"
#include "game/screens/FeatItem.h"

#include <array>

namespace game {

// The feats sub-tab of the events tab: one row per feat, in a scrolling grid of three columns whose rows are
// 450 units apart. When it starts it draws every row and scrolls to the first claimable feat.
class FeatPanel : public Base {
public:
    static constexpr float RowPitch = 450;
    static constexpr size_t RowCount = 24;

    // The list's content (a rect transform).
    engine::Ref<engine::Object> ScrollContent;
    // In the list's order, Theme128Task to DailyLevelTask; the 23rd row (Combox5Task) shows ComboX10.
    std::array<engine::Ref<FeatItem>, RowCount> Rows;

    // The feat each row shows.
    static const std::array<FeatType, RowCount>& RowTypes();
    // The content's anchored y that brings a claimable feat of that type into view.
    static float ScrollYFor(FeatType type);

protected:
    void Start() override;
};

} // namespace game
