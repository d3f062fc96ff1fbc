#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
} // namespace engine

namespace game {

// A check of the localisation table on a test screen: selects "Chinese" on its first frame; its two buttons
// select "Chinese" and "English".
class TestLocalization : public engine::Component {
public:
    engine::Ref<engine::Button> m_ChineseBtn;
    engine::Ref<engine::Button> m_EnglishBtn;

protected:
    void Start() override;
};

} // namespace game
