#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"
#include "game/core/UIBase.h"
#include "game/data/DataManager.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class Object;
} // namespace engine

namespace game {

class CircularScrollRect;

// The level grid of one chapter ("Prefabs/ExplorePanel", parameters [chapter index, GameMode]): the chapter's 50
// level buttons with their previews, stars and best times in a pooled list. Built on each opening, destroyed on
// close, when its preview pictures are let go.
class ExplorePanel : public UIBase {
public:
    static constexpr int LevelCount = 50;

    engine::Ref<engine::Button> BackBtn;
    engine::Ref<CircularScrollRect> LoopScrollRect;
    // Cell backgrounds by mode: Relax, Combo, the others.
    std::vector<engine::SpritePtr> LevelItemBgList;
    LevelValueDict starDict;
    LevelValueDict timeDict;
    // One slot per level of the chapter; empty slots (or none at all) when pictures are missing.
    std::vector<engine::SpritePtr> LevelIconList;
    std::shared_ptr<engine::AssetBundle> previewBundle;
    int chapterId = 0;
    GameMode gameMode = GameMode::Relax;
    engine::Color timeColor;

    // Fills a level cell of the list; nothing for a null cell.
    void RefreshItem(engine::Object* cell, int index);
    void OnBackBtnClick();

protected:
    void Start() override;
    void OnShow(const UIParams& Parm) override;
    void OnCloseOver() override;
    void OnDestroy() override;

private:
    void ReleasePreviews();
};

} // namespace game
