/*
 * Fills a chapter cell and opens its chapter on a tap. Refresh stores the id and the mode along
 * with the visuals, and ClickButton reads them later, so a tap refers to the chapter shown last.
 */
#include "game/screens/ChapterItem.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace game {

void ChapterItem::Start()
{
    ScreenParts::Wire(LevelsButton, this, &ChapterItem::ClickButton);
}

void ChapterItem::Refresh(GameMode gameMode, int id, int star, engine::SpritePtr icon, engine::SpritePtr iconBg,
                          engine::SpritePtr titleBg, engine::SpritePtr itemBg)
{
    chapterId = id;
    mode = gameMode;
    // Ids count from 0: id 0 shows "Chapter 01" and id 20 shows "Chapter 21".
    if (ChapterText)
        ChapterText->SetText(fmt::format("Chapter {:02d}", chapterId + 1));
    if (StarText)
        StarText->SetText(fmt::format("<color=#ffffff>{0}/</color>{1}", star, MaxStar));
    if (ChapterIcon) {
        // The null test has to come before the move below, which hands `icon` over.
        ScreenParts::SetActive(ChapterIcon, icon != nullptr);
        ChapterIcon->SetSprite(std::move(icon));
        // Set in both cases because the cell is reused: after id 20 the scale is mirrored, and id
        // 3 has to turn it back.
        ChapterIcon->GetTransform()->SetLocalScale(chapterId >= 20 ? engine::Vector3{-1, 1, 1}
                                                                   : engine::Vector3{1, 1, 1});
    }
    if (ProgressSlider)
        ProgressSlider->SetFillAmount(std::clamp(static_cast<float>(star) / MaxStar, 0.0f, 1.0f));
    // Whole-number division rounds down, so 149 stars give 99% and 100% appears only from 150 on.
    // Unlike the slider, the text is not clamped.
    if (ProgressText)
        ProgressText->SetText(std::to_string(star * 100 / MaxStar) + "%");
    // A null background keeps the sprite the cell already has.
    if (IconBg && iconBg)
        IconBg->SetSprite(std::move(iconBg));
    if (TitleBg && titleBg)
        TitleBg->SetSprite(std::move(titleBg));
    if (ItemBg && itemBg)
        ItemBg->SetSprite(std::move(itemBg));
}

void ChapterItem::ClickButton()
{
    ScreenParts::PlayClick();
    // The parameters go by position, the chapter id first and then the mode.
    UIManager::Instance()->ShowUI(UIPath::ExplorePanel, false, UIParams{chapterId, mode});
    ScreenParts::SendByMode(mode, "ChapterItemClick", "ChapterComboItemClick", "ChapterHeroItemClick", chapterId);
}

} // namespace game
