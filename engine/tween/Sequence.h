#pragma once

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

// A handle to a sequence: tweens, nested sequences, intervals and callbacks laid out on one timeline and played
// as one tween (with its own delay, loops and callbacks). Made by Tweens::NewSequence().
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(DOScale(content, 1.0f, 0.3f).SetEase(Ease::OutBack)).Insert(0, DOLocalMoveY(content, 0, 0.1f));
//   s.OnComplete([this] { DoShow(); });
//
// Children are added before the sequence starts (it starts at its first frame); a tween joins at most one
// sequence and is driven by it from then on. The sequence's length is the end of its last element. Callbacks fire
// when the playhead passes them, also while a yoyo loop plays backwards, in the order of their times.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : TweenControls(std::move(core)) {}

    // At the end of the sequence.
    Sequence& Append(const Tween& tween);
    // At the start, moving everything else later by its length.
    Sequence& Prepend(const Tween& tween);
    // At the start of the element added last (tween, interval or callback).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

    // The sequence as a plain tween handle, for appending it to another sequence or keeping it with tweens.
    operator Tween() const { return Tween(m_Core); }

private:
    SequenceCore* Body() const { return static_cast<SequenceCore*>(m_Core.get()); }
};

extern template class TweenControls<Sequence>;

} // namespace engine
