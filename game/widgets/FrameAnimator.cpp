/*
 * Steps through sprites by adding up frame time. Play, Init and Stop rewind to frame 0 and redraw
 * at once, while Pause and Resume touch just the running flag, so the position and the time
 * gathered survive.
 */
#include "game/widgets/FrameAnimator.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void FrameAnimator::Awake()
{
    Container = GetComponent<engine::Image>();
    Init();
}

void FrameAnimator::Init()
{
    Ticked = 0;
    time = 0;
    DoAnim = PlayOnCreate;
    Show();
}

void FrameAnimator::Play()
{
    Ticked = 0;
    time = 0;
    DoAnim = true;
    Show();
}

void FrameAnimator::Pause() { DoAnim = false; }

void FrameAnimator::Resume() { DoAnim = true; }

void FrameAnimator::Stop()
{
    DoAnim = false;
    Ticked = 0;
    time = 0;
    Show();
}

void FrameAnimator::Show()
{
    engine::Image* image = Container.Get();
    if (image && Ticked >= 0 && Ticked < static_cast<int>(Frames.size()))
        image->SetSprite(Frames[static_cast<size_t>(Ticked)]);
}

void FrameAnimator::Update()
{
    if (!DoAnim || Frames.empty())
        return;
    time += engine::Time::DeltaTime();
    // The delay is taken off once, then cleared, so later plays start without it. A delay of 1
    // with speed 0.1 gives the first step after about 1.1 s.
    if (Delay > 0) {
        time -= Delay;
        Delay = 0;
    }
    if (!(time > Speed))
        return;
    ++Ticked;
    // At the wrap the time is kept, so frame 0 of a loop shows for one update only.
    if (Ticked >= static_cast<int>(Frames.size()))
        Ticked = 0;
    else
        time = 0;
    // Checked after a step alone, so an action on frame 0 fires at the wrap and not when playing
    // starts.
    if (Ticked == ActionFrame)
        FrameEvent.Invoke();
    Show();
}

} // namespace game
