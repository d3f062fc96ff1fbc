#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/screens/BoxAnimator.h"

namespace game {

// A gift box of the feat reward panel: it first previews its content (PreShow), takes taps once the preview is over,
// and opens with the content rising above it. Positions are the box's and the content's local positions from when
// the box was built.
class RewardBoxAnimator : public BoxAnimator {
public:
    // How far the content rises out of an opened box.
    static constexpr float RiseHeight = 180;

    engine::Ref<engine::Text> m_Count;
    engine::Ref<engine::Image> m_PropIcon;
    bool m_CanClick = false;
    engine::Vector3 m_InitPosition;
    engine::Vector3 m_IconInitPosition;

    // The same shakes as the base; at 1.7 s `onPropShow` runs and the content rises for 0.3 s, when `onComplete`
    // runs.
    void Play(std::function<void()> onComplete, std::function<void()> onPropShow) override;
    // Shows the content open for 2 s, closes the box, visits `targetPosition` and comes back; then the box takes
    // taps and `complete` runs.
    void PreShow(engine::SpritePtr icon, int count, engine::Vector3 targetPosition, std::function<void()> complete);
    // "x {count}" and the prop's picture at its native size.
    void SetCount(engine::SpritePtr icon, int count);
    bool CanClick() const { return m_CanClick; }

protected:
    void Awake() override;

private:
    // The places are taken once the content is known (the builder sets it after adding the component).
    void CaptureInitPositions();
    bool m_Captured = false;
};

} // namespace game
