/*
 * Queues pointer input from the window or a test on the current event system, turning top-left
 * pixels, or reference units scaled to pixels, into the bottom-left pixels the UI works in.
 */
#include "engine/ui/PointerInput.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
void Queue(EventSystem::PointerAction action, Vector2 pixel)
{
    EventSystem* events = EventSystem::Current();
    if (!events) {
        Log::Warning("Pointer input without a running engine; dropped");
        return;
    }
    // Uses the screen height at the time of queueing: on a screen 1920 high, y 100 becomes 1820.
    events->QueuePointer(action, {pixel.x, static_cast<float>(Screen::Height()) - pixel.y});
}

Vector2 ReferenceToPixel(Vector2 reference)
{
    const float scale = Canvas::ReferenceScale();
    // Flips y because Press, Move and Release flip it again. At scale 0.5 and height 960,
    // reference (540, 480) becomes pixel (270, 720), queued as (270, 240).
    return {reference.x * scale, static_cast<float>(Screen::Height()) - reference.y * scale};
}
} // namespace

void PointerInput::Press(Vector2 screenPixel) { Queue(EventSystem::PointerAction::Press, screenPixel); }
void PointerInput::Move(Vector2 screenPixel) { Queue(EventSystem::PointerAction::Move, screenPixel); }
void PointerInput::Release(Vector2 screenPixel) { Queue(EventSystem::PointerAction::Release, screenPixel); }
void PointerInput::PressAtReference(Vector2 reference) { Press(ReferenceToPixel(reference)); }
void PointerInput::MoveAtReference(Vector2 reference) { Move(ReferenceToPixel(reference)); }
void PointerInput::ReleaseAtReference(Vector2 reference) { Release(ReferenceToPixel(reference)); }

} // namespace engine
