/*
 * Shows one mode's chapter list and the continue button that leads back into play. The first
 * ShowUI loads the stars and sprites, then starts the pooled list, whose cells come back through
 * RefreshItem and read what was loaded. Later shows skip that work and only reset the button.
 * Scroll callbacks slide the button through PlayContinueAni, and a tap on it either resumes the
 * board or loads the furthest level. OnDestroy gives the pictures and their bundle back.
 */
#include "game/screens/ChapterUI.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/board/GameController.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/ChapterItem.h"
#include "game/screens/PreviewSprites.h"
#include "game/screens/ScreenParts.h"
#include "game/widgets/CircularScrollRect.h"
#include "game/widgets/ScrollRectWrapper.h"
#include "sdk/core/AnalyticsManager.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// Any mode other than Relax and Combo falls through to the hero level, here and in CurrentLevel.
int FurthestLevel(GameMode mode)
{
    const PlayerDataModule& player = PlayerDataModule::Instance();
    return mode == GameMode::Relax   ? player.CurrentMaxRelaxLevel()
           : mode == GameMode::Combo ? player.CurrentMaxComboLevel()
                                     : player.CurrentMaxHeroLevel();
}

int CurrentLevel(GameMode mode)
{
    const PlayerDataModule& player = PlayerDataModule::Instance();
    return mode == GameMode::Relax   ? player.CurrentRelaxLevel()
           : mode == GameMode::Combo ? player.CurrentComboLevel()
                                     : player.CurrentHeroLevel();
}

} // namespace

void ChapterUI::Start()
{
    ScreenParts::Wire(m_ContinueBtn, this, &ChapterUI::OnClickContinueBtn);
    if (m_ScrollRect) {
        // The callbacks hold a Ref rather than a bare pointer, so a scroll event that arrives
        // after this screen is gone does nothing.
        const engine::Ref<ChapterUI> self(this);
        m_ScrollRect->Init(
            [self] {
                if (ChapterUI* me = self.Get())
                    me->PlayContinueAni(false);
            },
            nullptr,
            [self] {
                if (ChapterUI* me = self.Get())
                    me->PlayContinueAni(true);
            });
    }
}

void ChapterUI::ShowUI(GameMode mode)
{
    // The star map doubles as the "already built" flag. A later call with another mode therefore
    // keeps the first mode's list, title and stars.
    if (!starDict) {
        gameMode = mode;
        const int index = ScreenParts::ModeIndex(mode);
        iconBg = PreviewSprites::At(m_ChapterIconBg, index);
        itemBg = PreviewSprites::At(m_ChapterItemBg, index);
        titleBg = PreviewSprites::At(m_ChapterTitleBg, index);
        if (m_LevelText)
            m_LevelText->SetText(EnumName(mode) + " " + DataManager::GetLevelText(FurthestLevel(mode), false));
        starDict = DataManager::GetChapterStarDict(mode);
        std::vector<std::string> names;
        for (int i = 1; i <= ChapterIconCount; ++i)
            names.push_back(std::to_string(i));
        ChapterIconList = PreviewSprites::Load(BundleName::chapterpreview, names, previewBundle);
        // Starting the list must come last: its cells are filled through RefreshItem, which reads
        // the stars, icons and backgrounds set above.
        if (LoopScrollRect) {
            LoopScrollRect->Init([self = engine::Ref<ChapterUI>(this)](engine::Object* cell, int i) {
                if (ChapterUI* me = self.Get())
                    me->RefreshItem(cell, i);
            });
            LoopScrollRect->ShowList(ChapterCount, 0);
        }
        Lumafen::AnalyticsManager::SendEvent("ShowLevelsPanel");
    }
    if (m_ContinueBtn) {
        // A tuck still under way would pull the button down again after it is placed, so it is
        // stopped first.
        m_ContinueTween.Kill();
        engine::RectTransform::Of(m_ContinueBtn->GetObject())->SetAnchoredPosition({0, ContinueShownY});
    }
    GetObject()->SetActive(true);
}

void ChapterUI::CloseUI()
{
    GetObject()->SetActive(false);
}

void ChapterUI::RefreshItem(engine::Object* cell, int index)
{
    ChapterItem* item = cell ? cell->GetComponent<ChapterItem>() : nullptr;
    if (!item)
        return;
    int star = 0;
    if (starDict) {
        const auto it = starDict->find(index);
        // A chapter without an entry in the map shows 0 stars.
        star = it == starDict->end() ? 0 : it->second;
    }
    item->Refresh(gameMode, index, star, PreviewSprites::Cycled(ChapterIconList, index), iconBg, titleBg, itemBg);
}

void ChapterUI::PlayContinueAni(bool isShow)
{
    if (!m_ContinueBtn)
        return;
    engine::RectTransform* rect = engine::RectTransform::Of(m_ContinueBtn->GetObject());
    m_ContinueTween.Kill();
    engine::Tweens::Kill(rect);
    const float target = isShow ? ContinueShownY : ContinueTuckedY;
    // Duration follows the distance left, which keeps the speed even when a slide is reversed
    // midway. The full way from 340 to 80 is 260 units, about 0.3 s; from 210 it is 130 units,
    // about 0.15 s.
    const float duration = std::fabs(target - rect->AnchoredPosition().y) / 860.0f;
    m_ContinueTween = engine::DOAnchorPosY(rect, target, duration);
}

void ChapterUI::OnClickContinueBtn()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(UIPath::PlayPanel);
    const int level = FurthestLevel(gameMode);
    const int current = CurrentLevel(gameMode);
    GameController* controller = GameController::Instance.Get();
    if (!controller)
        return;
    // Resuming needs all three: no daily level on the board, the furthest level being the current
    // one, and the same mode. With furthest level 12 and current level 9, level 12 is loaded
    // instead.
    if (!controller->IsDailyLevel() && level == current &&
        PlayerDataModule::Instance().CurrentGameMode() == gameMode)
        controller->StartTimer(false);
    else
        controller->Load(gameMode, level);
}

void ChapterUI::OnDestroy()
{
    PreviewSprites::Release(ChapterIconList, previewBundle);
}

} // namespace game
