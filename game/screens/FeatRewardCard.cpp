/*
 * Works out a feat card's pictures from the enum name of its type: a name made of "Theme", one
 * style digit and a tile number yields the sprite to load, while LuckyTile gets a background of
 * its own and no icon.
 */
#include "game/screens/FeatRewardCard.h"

#include "engine/core/Object.h"

#include <string>

namespace game {

namespace {

bool IsTileFeat(const std::string& name)
{
    // More than six characters means name[5] exists and substr(6) is not empty, which both callers
    // rely on.
    return name.size() > 6 && name.rfind("Theme", 0) == 0;
}

} // namespace

std::optional<int> FeatRewardCard::StyleOf(FeatType type)
{
    if (type == FeatType::LuckyTile)
        return 1;
    const std::string name = EnumName(type);
    if (!IsTileFeat(name))
        return std::nullopt;
    return name[5] - '0';
}

std::optional<int> FeatRewardCard::TileValueOf(FeatType type)
{
    const std::string name = EnumName(type);
    if (!IsTileFeat(name))
        return std::nullopt;
    return std::stoi(name.substr(6));
}

void FeatRewardCard::Init(FeatType type, const std::shared_ptr<engine::AssetBundle>& bundle)
{
    if (type == FeatType::LuckyTile) {
        if (Icon)
            Icon->GetObject()->SetActive(false);
        if (bundle && Background)
            Background->SetSprite(bundle->LoadSprite("di_teshu"));
        return;
    }
    if (!bundle)
        return;
    if (Background)
        Background->SetSprite(bundle->LoadSprite("di"));
    const std::optional<int> value = TileValueOf(type);
    if (Icon && value) {
        Icon->SetSprite(bundle->LoadSprite(std::to_string(*value)));
        // Comes after SetSprite because the native size is that of the picture now set.
        Icon->SetNativeSize();
    }
}

} // namespace game
