#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameMode.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Button;
class Object;
class Text;
} // namespace engine

namespace game {

class CircularScrollRect;
class ScrollRectWrapper;

// One mode's chapter list of the levels tab ("Prefabs/ChapterUI"): 40 chapter tiles in a pooled list and a
// continue button that plays the mode's furthest level, tucked away while the player scrolls. Built on its first
// show, it keeps its stars and pictures while the home screen stays open.
class ChapterUI : public engine::Component {
public:
    static constexpr int ChapterCount = 40;
    // Chapter pictures in the bundle, "1" to "20"; later chapters reuse them.
    static constexpr int ChapterIconCount = 20;
    static constexpr float ContinueShownY = 340;
    static constexpr float ContinueTuckedY = 80;

    engine::Ref<CircularScrollRect> LoopScrollRect;
    engine::Ref<ScrollRectWrapper> m_ScrollRect;
    engine::Ref<engine::Button> m_ContinueBtn;
    engine::Ref<engine::Text> m_LevelText;
    // Sprites by mode index: Relax, Combo, the others.
    std::vector<engine::SpritePtr> m_ChapterTitleBg;
    std::vector<engine::SpritePtr> m_ChapterItemBg;
    std::vector<engine::SpritePtr> m_ChapterIconBg;
    // Chapter index -> star total; nothing until the first show.
    std::optional<std::map<int, int>> starDict;
    std::shared_ptr<engine::AssetBundle> previewBundle;
    std::vector<engine::SpritePtr> ChapterIconList;
    GameMode gameMode = GameMode::Relax;
    engine::SpritePtr iconBg;
    engine::SpritePtr itemBg;
    engine::SpritePtr titleBg;

    // The first call builds the list for `mode`; every call brings the continue button back and activates it.
    void ShowUI(GameMode mode);
    void CloseUI();
    // Fills a chapter tile; nothing for a null cell.
    void RefreshItem(engine::Object* cell, int index);
    // Resumes the mode's furthest level when it is the one on the board, else loads it.
    void OnClickContinueBtn();
    void PlayContinueAni(bool isShow);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween m_ContinueTween;
};

} // namespace game
