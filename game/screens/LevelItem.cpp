#include "game/screens/LevelItem.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameController.h"
#include "game/core/AudioModule.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"

#include <string>

namespace game {

void LevelItem::Start()
{
    if (LevelButton)
        LevelButton->OnClick().AddListener([self = engine::Ref<LevelItem>(this)] {
            if (LevelItem* me = self.Get())
                me->ClickButton();
        });
}

void LevelItem::Refresh(GameMode gameMode, int id, int star, engine::SpritePtr icon, engine::SpritePtr bg, int time,
                        engine::Color timeColor)
{
    levelId = id;
    mode = gameMode;
    if (Icon) {
        Icon->GetObject()->SetActive(icon != nullptr);
        Icon->SetSprite(std::move(icon));
    }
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
    if (BestTimeObj)
        BestTimeObj->SetActive(time > 0);
    for (size_t i = 0; i < StarList.size(); ++i)
        if (StarList[i])
            StarList[i]->SetActive(star >= static_cast<int>(i) + 1);
}

void LevelItem::ClickButton()
{
    AudioModule::Instance().PlayAudioEffect("click");
    UIManager::Instance()->CloseUI(UIPath::PlayPanel);
    UIManager::Instance()->CloseUI(UIPath::ExplorePanel);
    if (GameController::Instance)
        GameController::Instance->Load(mode, levelId);
    const char* event = mode == GameMode::Relax   ? "LevelItemClick"
                        : mode == GameMode::Combo ? "LevelComboItemClick"
                                                  : "LevelHeroItemClick";
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(event, std::to_string(levelId));
}

} // namespace game
