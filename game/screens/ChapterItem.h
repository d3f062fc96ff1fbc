#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

// One chapter tile of a mode's chapter list: its picture, title, stars out of the chapter's 150 and progress. Filled
// by the chapter list each time the pooled cell shows a chapter; a tap opens the chapter's level grid.
class ChapterItem : public engine::Component {
public:
    // Stars a chapter can hold: 50 levels of 3.
    static constexpr int MaxStar = 150;

    engine::Ref<engine::Button> LevelsButton;
    engine::Ref<engine::Text> StarText;
    engine::Ref<engine::Text> ProgressText;
    engine::Ref<engine::Image> ChapterIcon;
    engine::Ref<engine::Image> ProgressSlider;
    engine::Ref<engine::Image> ItemBg;
    engine::Ref<engine::Image> TitleBg;
    engine::Ref<engine::Image> IconBg;
    engine::Ref<engine::Text> ChapterText;
    int chapterId = 0;
    GameMode mode = GameMode::Relax;

    // Chapters from the 21st on show the picture mirrored; without a picture the frame stays plain.
    void Refresh(GameMode mode, int chapterId, int star, engine::SpritePtr icon, engine::SpritePtr iconBg,
                 engine::SpritePtr titleBg, engine::SpritePtr itemBg);
    // Opens the chapter's level grid.
    void ClickButton();

protected:
    void Start() override;
};

} // namespace game
