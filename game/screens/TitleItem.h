#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/Title.h"

#include <array>

namespace engine {
class Image;
class Object;
class Outline;
class Slider;
class Text;
} // namespace engine

namespace game {

// An opaque colour from 0..255 channels.
constexpr engine::Color Rgba(int r, int g, int b)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// One row of the star-title list: the title, a check mark once reached, and for titles that need stars a progress
// bar of the player's stars towards it. Colour tables: index 0 a reached title, 1 the current one, 2 a later one.
class TitleItem : public engine::Component {
public:
    static constexpr std::array<engine::Color, 3> TitleColors{Rgba(90, 44, 7), Rgba(255, 255, 255), Rgba(190, 135, 82)};
    static constexpr std::array<engine::Color, 3> ProgressColors{
        Rgba(255, 218, 120), Rgba(255, 255, 255), Rgba(196, 150, 111)};
    static constexpr std::array<engine::Color, 2> ProgressOutLineColors{Rgba(67, 34, 5), Rgba(100, 57, 18)};

    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Outline> m_TitleOutLine;
    engine::Ref<engine::Object> m_CheckMark;
    engine::Ref<engine::Object> m_ProgressObj;
    engine::Ref<engine::Slider> m_TitleSlider;
    engine::Ref<engine::Text> m_ProgressText;
    engine::Ref<engine::Image> m_StarImage;
    engine::Ref<engine::Outline> m_ProgressOutLine;

    // Shows `title` for a player with `star` stars; `isNow` marks the player's current title.
    void Init(const Title& title, int star, bool isNow);
};

} // namespace game
