/*
 * Prepares one chapter's data on opening and lets a scrolling list draw its levels from it. OnShow
 * reads the parameters, then fills the star and time tables, the text colour and the preview
 * pictures, and last starts the list, whose cells come back through RefreshItem. The pictures and
 * their bundle are let go through ReleasePreviews, both on close and on destruction.
 */
#include "game/screens/ExplorePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/LevelItem.h"
#include "game/screens/PreviewSprites.h"
#include "game/screens/ScreenParts.h"
#include "game/widgets/CircularScrollRect.h"

#include <algorithm>
#include <string>

namespace game {

void ExplorePanel::Start()
{
    ScreenParts::Wire(BackBtn, this, &ExplorePanel::OnBackBtnClick);
}

void ExplorePanel::OnShow(const UIParams& Parm)
{
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a bad
    // parameter falls back to a default.
    const int* chapter = Parm.size() >= 2 ? std::any_cast<int>(&Parm[0]) : nullptr;
    const GameMode* mode = Parm.size() >= 2 ? std::any_cast<GameMode>(&Parm[1]) : nullptr;
    if (!chapter || !mode)
        engine::Log::Error("ExplorePanel: expected [chapter index, GameMode], got {} parameters; showing chapter 1",
                           Parm.size());
    // Chapters count from 0; with 10 chapters an index of 12 becomes 9.
    chapterId = chapter ? std::clamp(*chapter, 0, DataManager::GetChapterCount() - 1) : 0;
    gameMode = mode ? *mode : GameMode::Relax;
    timeColor = gameMode == GameMode::Relax   ? engine::Color{255 / 255.0f, 241 / 255.0f, 197 / 255.0f, 1}
                : gameMode == GameMode::Combo ? engine::Color{166 / 255.0f, 85 / 255.0f, 13 / 255.0f, 1}
                                              : engine::Color{225 / 255.0f, 212 / 255.0f, 234 / 255.0f, 1};
    starDict = DataManager::GetStarDict(gameMode);
    timeDict = DataManager::GetBestTimeDict(gameMode);

    std::vector<std::string> names;
    // Picture names count from 1 across all chapters: chapter index 2 asks for preview_101 to
    // preview_150.
    for (int i = 1; i <= LevelCount; ++i)
        names.push_back("preview_" + std::to_string(chapterId * LevelCount + i));
    LevelIconList = PreviewSprites::Load(BundleName::levelpreview, names, previewBundle);

    if (LoopScrollRect) {
        // The callback must be set before ShowList asks for cells, and it checks its reference in
        // case the panel has gone.
        LoopScrollRect->Init([self = engine::Ref<ExplorePanel>(this)](engine::Object* cell, int index) {
            if (ExplorePanel* me = self.Get())
                me->RefreshItem(cell, index);
        });
        LoopScrollRect->ShowList(LevelCount, 0);
    }
}

void ExplorePanel::RefreshItem(engine::Object* cell, int index)
{
    LevelItem* item = cell ? cell->GetComponent<LevelItem>() : nullptr;
    if (!item)
        return;
    // Level numbers count from 0, unlike the picture names: cell 0 of chapter index 2 is level 100
    // and shows preview_101.
    const int level = chapterId * LevelCount + index;
    const int32_t* star = starDict.Find(level);
    const int32_t* time = timeDict.Find(level);
    // A level without a record is drawn with 0 stars and a time of 0.
    item->Refresh(gameMode, level, star ? *star : 0, PreviewSprites::At(LevelIconList, index),
                  PreviewSprites::At(LevelItemBgList, ScreenParts::ModeIndex(gameMode)), time ? *time : 0, timeColor);
}

void ExplorePanel::OnBackBtnClick()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(UIPath::ExplorePanel);
}

void ExplorePanel::OnCloseOver()
{
    ReleasePreviews();
}

void ExplorePanel::OnDestroy()
{
    ReleasePreviews();
    UIBase::OnDestroy();
}

void ExplorePanel::ReleasePreviews()
{
    PreviewSprites::Release(LevelIconList, previewBundle);
}

} // namespace game
