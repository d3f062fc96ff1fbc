#include "game/screens/LevelProgressItem.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"

#include <string>

namespace game {

void LevelProgressItem::Init(int level, GameMode gameMode, bool complete, bool isSelected, bool isOldLevel)
{
    if (LevelText)
        LevelText->SetText(std::to_string(level % DataManager::ChapterSize + 1));
    if (SelectedObj)
        SelectedObj->SetActive(isSelected);
    // The just-won dot of a new level gets its completed mark from the success screen's animation.
    if (CompleteObj)
        CompleteObj->SetActive(complete && (!isSelected || isOldLevel));
    if (SpecialObj)
        SpecialObj->SetActive(level % 5 == 4 || gameMode == GameMode::Daily ||
                              DataManager::GetSpecialNum(level, gameMode) > 0);
}

} // namespace game
