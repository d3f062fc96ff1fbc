#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventInfo.h"
#include "game/screens/HomeTab.h"

namespace game {

// The events tab of the home screen ("Prefabs/EventsUI"): two sub-tabs, the daily quests and the feats, under a
// sliding highlight, with a red point on the feats button while a feat waits to be claimed. The first show opens
// the feats when the home button's badge points there, else the quests. Main thread only.
class EventsUI : public HomeTab {
public:
    static constexpr const char* TemplatePath = "Prefabs/EventsUI";
    static constexpr engine::Color UnCheckedColor{157 / 255.0f, 82 / 255.0f, 21 / 255.0f, 1};
    // Anchored x of the highlight under each sub-tab.
    static constexpr float QuestsX = -206;
    static constexpr float FeatsX = 206;

    engine::Ref<engine::Button> m_DailyItemBtn;
    engine::Ref<engine::Text> m_DailyText;
    engine::Ref<engine::Button> m_FeatsItemBtn;
    engine::Ref<engine::Text> m_FeatsText;
    // The sliding highlight (a rect transform).
    engine::Ref<engine::Object> m_CheckedRect;
    engine::Ref<engine::Object> m_DailyPointObj;
    engine::Ref<engine::Object> m_FeatsPointObj;
    engine::Ref<engine::Object> m_DailyObj;
    engine::Ref<engine::Object> m_FeatsObj;
    // -1 before the first show, 0 quests, 1 feats.
    int m_CheckedIndex = -1;

    void ShowUI(const std::optional<UIParams>& parms) override;
    void CloseUI() override;
    void OnClickDailyItemBtn();
    void OnClickFeatsItemBtn();
    void UpdateEventsRedPoint(const EventInfo& info);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Shows sub-tab `index` at once, the highlight under it.
    void Select(int index);
    void SwitchTo(int index);
    void ColourLabels(int index);

    bool m_Listening = false;
};

} // namespace game
