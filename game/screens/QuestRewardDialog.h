#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"
#include "game/screens/RewardInfo.h"

#include <vector>

namespace game {

// The quest reward ("Prefabs/QuestRewardDialog", parameters [list of RewardInfo]): it grants the props when it
// opens and lists them; either button closes it, once. Main thread only.
class QuestRewardDialog : public UIBase {
public:
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::Button> m_ClaimBtn;
    engine::Ref<engine::HorizontalLayoutGroup> m_PropLayout;
    engine::Ref<engine::Object> m_BombObj, m_HintObj, m_ShuffleObj, m_HighlightObj;
    engine::Ref<engine::Text> m_BombText, m_HintText, m_ShuffleText, m_HighlightText;
    engine::Ref<engine::Text> m_RewardText;
    std::vector<RewardInfo> m_RewardInfoList;

    // Shows the prop's row with its amount and grants it.
    void ShowAndGetProp(const RewardInfo& reward);
    void OnClickCloseBtn();

protected:
    void OnShow(const UIParams& Parm) override;
    void Start() override;

private:
    bool m_Closed = false;
};

} // namespace game
