#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/core/Base.h"
#include "game/data/MahEvent.h"

#include <functional>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

// One row of the completion events list: a quest with its progress bar (or its tile card, or a play button that
// leads to the quest's mode), the reward row of the finished quests, or a claimable feat. The list creates it from
// its row template and removes it through the callback once its claim was made.
class CompleteEventItem : public Base {
public:
    // Called with the row's record after a claim, so that the list removes the row.
    using ClickCallback = std::function<void(const MahEvent&)>;

    engine::Ref<engine::Text> DescText;
    engine::Ref<engine::Text> ProgressText;
    engine::Ref<engine::Button> ClaimBtn;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Object> ProgressObj;
    engine::Ref<engine::Object> CollectTaskObj;
    engine::Ref<engine::Image> ProgressImage;
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::Image> IconLimitImage;
    engine::Ref<engine::Image> TaskCardBgImage;
    engine::Ref<engine::Image> TaskCardIconImage;
    engine::Ref<engine::Image> Complete;
    bool isComplete = false;
    MahEvent mahEvent;

    // Shows the row for its record: which groups and buttons it has, its texts, icon and starting progress.
    void InitData(const MahEvent& event, ClickCallback callback);
    // Inserts the bar's move to the end progress at `insertTime`, and the tick when the quest is complete.
    void CompleteTask(engine::Sequence& sequence, float insertTime);
    // Kills the bar's tweens.
    void ClearAnim();

    // "{0}/{1}" of a progress and its target.
    static std::string ProgressOf(int progress, int limit);
    // The bar's fill of a progress; a target of 0 or less (a corrupt record) reads as full.
    static float FillOf(int progress, int limit);

protected:
    void OnDestroy() override;

private:
    void OnPlayClick();
    void OnClaimFeatClick();
    void OnClaimRewardClick();
    // Removes the buttons' listeners, so a row shown again does not act twice per tap.
    void ClearButtons();

    ClickCallback m_Callback;
    int m_PlayListener = -1;
    int m_ClaimListener = -1;
    // A claim or play acts once per row, however fast it is tapped.
    bool m_Acted = false;
};

} // namespace game
