/*
 * Builds the opening of the box as one timed sequence. StartOpening lays down the shakes and the
 * stretch, and Play adds callbacks that swap the picture, release the content and finally hide the
 * box. The sequence is kept in a member so that KillAnim can stop it and the state queries can ask
 * it, and the callbacks test a Ref to the box before touching it.
 */
#include "game/screens/BoxAnimator.h"

#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioModule.h"

namespace game {

using engine::Vector3;

engine::Sequence BoxAnimator::StartOpening()
{
    // Stops an earlier opening first, so that two sequences never move the same transform.
    KillAnim();
    engine::Transform* box = GetTransform();
    sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(GetObject());
    // The parts overlap: the scale shake runs from 0 to 1.0 s, the rotation shake from 0.7 to 1.7
    // s, ending at OpenAt, and the stretch from 1.5 to 1.9 s, as two loops of 0.2 s up to 1.1 and
    // back.
    sequence.Insert(0, engine::DOShakeScale(box, 1.0f, Vector3{0, 0.3f, 0}, 8, 90, true));
    sequence.Insert(0.7f, engine::DOShakeRotation(box, 1.0f, Vector3{0, 0, 10}, 120, 180, true));
    sequence.Insert(1.5f, engine::DOScaleY(box, 1.1f, 0.2f).SetLoops(2, engine::LoopType::Yoyo));
    return sequence;
}

void BoxAnimator::ShowOpen()
{
    if (engine::Image* image = m_image.Get())
        image->SetSprite(m_spOpen);
    if (engine::Object* icon = m_icon.Get())
        icon->SetActive(true);
}

void BoxAnimator::Play(std::function<void()> onComplete, std::function<void()> /*onPropShow*/)
{
    engine::Sequence opening = StartOpening();
    engine::Ref<BoxAnimator> self = this;
    opening.InsertCallback(OpenAt, [self] {
        if (!self)
            return;
        // Comes before the jump because it makes the content active.
        self->ShowOpen();
        if (engine::Object* icon = self->m_icon.Get())
            engine::DOLocalJump(icon->GetTransform(), Vector3{0, -40, 0}, 60, 1, 0.33f);
        AudioModule::Instance().PlayAudioEffect("treasure open");
    });
    opening.InsertCallback(2.1f, [self] {
        if (!self)
            return;
        if (engine::Image* image = self->m_image.Get())
            image->SetEnabled(false);
        self->IconAnim();
    });
    opening.InsertCallback(2.5f, [self] {
        if (self && self->m_image)
            self->m_image->SetEnabled(false);
    });
    opening.InsertCallback(HideAt, [self] {
        if (self)
            self->GetObject()->SetActive(false);
    });
    if (onComplete)
        opening.OnComplete(std::move(onComplete));
}

// The jump of the content is started from a callback and is not part of the sequence, so it needs
// a kill of its own.
void BoxAnimator::KillAnim()
{
    sequence.Kill();
    sequence = engine::Sequence();
    if (engine::Object* icon = m_icon.Get())
        engine::Tweens::Kill(icon->GetTransform());
}

bool BoxAnimator::CanPlayAnim() const
{
    // Tests the present state only, so a sequence paused midway also counts as playable.
    return sequence.IsActive() && !sequence.IsPlaying() && !sequence.IsComplete();
}

bool BoxAnimator::IsPlaying() const
{
    return sequence.IsActive() && sequence.IsPlaying();
}

void BoxAnimator::OnDestroy()
{
    KillAnim();
}

} // namespace game
