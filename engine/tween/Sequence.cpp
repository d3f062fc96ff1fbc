/*
 * Forwards each building call of a sequence handle to the shared SequenceCore behind it, turning
 * seconds into microseconds on the way. A handle without a core logs a warning and changes
 * nothing. The calls return the handle itself, so chains keep working even when a step was
 * ignored.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Tests only for a missing core; whether the sequence may still be edited is decided by the core,
// which logs its own refusals.
bool Usable(const SequenceCore* body, const char* what)
{
    if (!body)
        Log::Warning("Sequence: {} on an empty sequence handle ignored", what);
    return body != nullptr;
}
} // namespace

Sequence& Sequence::Append(const Tween& tween)
{
    if (Usable(Body(), "Append"))
        Body()->Append(tween.Core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween)
{
    if (Usable(Body(), "Prepend"))
        Body()->Prepend(tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (Usable(Body(), "Join"))
        Body()->Join(tween.Core());
    return *this;
}

// The core's bool result is dropped here, so a refused tween shows only in the log.
Sequence& Sequence::Insert(float atSeconds, const Tween& tween)
{
    if (Usable(Body(), "Insert"))
        Body()->Insert(TweenMicros(atSeconds), tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (Usable(Body(), "AppendInterval"))
        Body()->AppendInterval(TweenMicros(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (Usable(Body(), "PrependInterval"))
        Body()->PrependInterval(TweenMicros(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback)
{
    if (Usable(Body(), "AppendCallback"))
        Body()->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback)
{
    if (Usable(Body(), "InsertCallback"))
        Body()->InsertCallback(TweenMicros(atSeconds), std::move(callback));
    return *this;
}

} // namespace engine
