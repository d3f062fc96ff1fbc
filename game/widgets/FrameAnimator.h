#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine {
class Image;
} // namespace engine

namespace game {

// A flip-book on the image of its object: shows `Frames` in turn, `Speed` seconds of game time each, looping, after
// a one-time `Delay`; `FrameEvent` fires each time frame `ActionFrame` comes up. It steps at most one frame per
// update, so a speed of zero or less simply shows the next frame every update.
class FrameAnimator : public engine::Component {
public:
    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Back to frame 0, playing when `PlayOnCreate`.
    void Init();

    bool IsPlaying() const { return DoAnim; }
    int CurrentFrame() const { return Ticked; }

    bool PlayOnCreate = false;
    std::vector<engine::SpritePtr> Frames;
    float Speed = 0.1f;
    float Delay = 0;
    int ActionFrame = -1;
    engine::UIEvent<> FrameEvent;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();

    engine::Ref<engine::Image> Container;
    int Ticked = 0;
    float time = 0;
    bool DoAnim = false;
};

} // namespace game
