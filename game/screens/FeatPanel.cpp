/*
 * Fills the feat rows in a fixed order when the panel starts, then scrolls the list to the feat
 * the store names first.
 */
#include "game/screens/FeatPanel.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/data/DataManager.h"

namespace game {

const std::array<FeatType, FeatPanel::RowCount>& FeatPanel::RowTypes()
{
    // Entry i belongs to Rows[i], so both orders must change together. A list shorter than
    // RowCount would still compile, its remaining entries taking the enum's zero value.
    static const std::array<FeatType, RowCount> kTypes{
        FeatType::Theme128, FeatType::Theme129, FeatType::Theme130, FeatType::Theme21, FeatType::Theme211,
        FeatType::Theme221, FeatType::Theme31, FeatType::Theme36, FeatType::Theme35, FeatType::Theme41,
        FeatType::Theme435, FeatType::Theme438, FeatType::Theme51, FeatType::Theme528, FeatType::Theme529,
        FeatType::Theme025, FeatType::Theme026, FeatType::Theme027, FeatType::RelaxLevel, FeatType::ComboLevel,
        FeatType::HeroLevel, FeatType::LuckyTile, FeatType::ComboX10, FeatType::DailyLevel};
    return kTypes;
}

float FeatPanel::ScrollYFor(FeatType type)
{
    // Works from the enum's numeric value, not the position in RowTypes, with three values to a
    // line: 6 to 8 give one RowPitch and 9 to 11 give two. Values below 6 share the offset of
    // minus one pitch.
    const int value = static_cast<int>(type);
    if (value < 6)
        return -RowPitch;
    return static_cast<float>(value / 3) * RowPitch - RowPitch;
}

void FeatPanel::Start()
{
    for (size_t i = 0; i < RowCount; ++i)
        if (FeatItem* row = Rows[i].Get())
            row->Init(RowTypes()[i]);
    MahFeat* first = DataManager::Instance ? DataManager::Instance->FirstFeat() : nullptr;
    if (first && ScrollContent) {
        // The grid sizes its content at the end of the frame; the scroll view must see it before it clamps.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate();
        auto* content = engine::RectTransform::Of(ScrollContent.Get());
        content->SetAnchoredPosition({content->AnchoredPosition().x, ScrollYFor(first->type)});
    }
}

} // namespace game
