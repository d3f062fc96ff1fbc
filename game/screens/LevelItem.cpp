/*
 * Fills a reusable level cell and starts its level when tapped. Refresh stores the mode and id
 * that ClickButton later loads, so a tap acts on the level shown last.
 */
#include "game/screens/LevelItem.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameController.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"
#include "game/screens/ScreenParts.h"

#include <string>

namespace game {

void LevelItem::Start()
{
    ScreenParts::Wire(LevelButton, this, &LevelItem::ClickButton);
}

void LevelItem::Refresh(GameMode gameMode, int id, int star, engine::SpritePtr icon, engine::SpritePtr bg, int time,
                        engine::Color timeColor)
{
    levelId = id;
    mode = gameMode;
    if (Icon) {
        // The null test has to come before the move on the next line, which empties the pointer.
        ScreenParts::SetActive(Icon, icon != nullptr);
        Icon->SetSprite(std::move(icon));
    }
    // Without a new background the cell keeps the one from its previous use.
    if (Background && bg)
        Background->SetSprite(std::move(bg));
    if (LevelText)
        LevelText->SetText(DataManager::GetLevelText(levelId, true));
    if (BestTimeText) {
        BestTimeText->SetText(GameController::GetFormatTime(time));
        BestTimeText->SetColor(timeColor);
    }
    if (TimeIcon)
        TimeIcon->SetColor(timeColor);
    // A time of 0 hides the whole best-time part, whatever text was set above.
    ScreenParts::SetActive(BestTimeObj, time > 0);
    // With star = 2 the first two pass (2 >= 1, 2 >= 2) and the third is hidden (2 >= 3 fails),
    // which also clears stars left from the cell's previous level.
    for (size_t i = 0; i < StarList.size(); ++i)
        ScreenParts::SetActive(StarList[i], star >= static_cast<int>(i) + 1);
}

void LevelItem::ClickButton()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(UIPath::PlayPanel);
    UIManager::Instance()->CloseUI(UIPath::ExplorePanel);
    // Without a controller the screens still close and the click is still reported, but no level
    // is loaded.
    if (GameController::Instance)
        GameController::Instance->Load(mode, levelId);
    ScreenParts::SendByMode(mode, "LevelItemClick", "LevelComboItemClick", "LevelHeroItemClick", levelId);
}

} // namespace game
