#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"

#include <array>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

// One level button of the level grid: the level's preview picture, its "chapter - level" text, stars and best
// time. Filled by the grid each time the pooled cell shows a level; a tap starts that level.
class LevelItem : public engine::Component {
public:
    engine::Ref<engine::Button> LevelButton;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> TimeIcon;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> BestTimeText;
    engine::Ref<engine::Object> BestTimeObj;
    std::array<engine::Ref<engine::Object>, 3> StarList;
    int levelId = 0;
    GameMode mode = GameMode::Relax;

    // Without a picture (`icon` empty) the preview is hidden and the cell shows its plain background.
    void Refresh(GameMode mode, int levelId, int star, engine::SpritePtr icon, engine::SpritePtr bg, int time,
                 engine::Color timeColor);
    // Closes the grid and the home screen and starts the level.
    void ClickButton();

protected:
    void Start() override;
};

} // namespace game
