#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "game/core/Base.h"

#include <functional>

namespace engine {
class Object;
} // namespace engine

namespace game {

// The opening of a reward box on the box's own object: it shakes, stretches, shows its open picture at 1.7 s with
// the content jumping out, drops the box picture and hides the whole box at 6 s. The box holds at most one running
// animation and kills it when destroyed. Main thread only.
class BoxAnimator : public Base {
public:
    // Seconds into the opening at which the box shows its open picture and its content.
    static constexpr float OpenAt = 1.7f;
    static constexpr float HideAt = 6.0f;

    engine::Ref<engine::Image> m_image;
    engine::SpritePtr m_spClose;
    engine::SpritePtr m_spOpen;
    // The content that comes out of the box.
    engine::Ref<engine::Object> m_icon;

    // Plays the opening; `onComplete` runs at its end. The base ignores `onPropShow`.
    virtual void Play(std::function<void()> onComplete, std::function<void()> onPropShow);
    // What the content does once the box picture has gone; nothing here.
    virtual void IconAnim() {}
    // Kills the animation and any tween of the content.
    virtual void KillAnim();
    // An animation exists that has neither started playing nor completed.
    virtual bool CanPlayAnim() const;
    virtual bool IsPlaying() const;

protected:
    void OnDestroy() override;
    // The shakes and the stretch that open every kind of box, on a new sequence kept in `sequence`.
    engine::Sequence StartOpening();
    void ShowOpen();

    engine::Sequence sequence;
};

} // namespace game
