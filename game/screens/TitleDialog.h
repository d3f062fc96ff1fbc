#pragma once

#include "engine/core/Ref.h"
#include "game/core/UIBase.h"
#include "game/data/Title.h"

#include <vector>

namespace engine {
class Button;
class Object;
} // namespace engine

namespace game {

class CircularScrollRect;

// The list of star titles "Prefabs/TitleDialog", opened by the home screen's title button: one TitleItem row per
// title, the list positioned at the player's current title (the first one still out of reach, else the last).
class TitleDialog : public UIBase {
public:
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<CircularScrollRect> m_ScrollRect;
    int m_StarCount = 0;
    std::vector<Title> m_TitleList;
    int m_TitleIndex = 0;

    // Reads the stars and the titles and shows the list at the current title.
    void Init();
    // Fills the row `cell` with title `index`.
    void RefreshItem(engine::Object* cell, int index);
    void OnClickCloseBtn();

    // The index of the first title above `stars`, else the last index (0 for an empty list).
    static int CurrentTitleIndex(const std::vector<Title>& titles, int stars);

protected:
    void Start() override;

private:
    bool m_Closed = false;
};

} // namespace game
