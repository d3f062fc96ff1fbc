/*
 * Animates a reward box with tween sequences, either opening it or previewing its contents and
 * closing it again. Both paths first capture the resting positions, which the preview returns to.
 * Steps that touch the box later check a Ref to it, so one destroyed meanwhile is left alone. The
 * preview enables clicks when it ends.
 */
#include "game/screens/RewardBoxAnimator.h"

#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <string>

namespace game {

using engine::Vector3;

void RewardBoxAnimator::Awake()
{
    CaptureInitPositions();
}

void RewardBoxAnimator::CaptureInitPositions()
{
    // Captured once, because reading again during an animation would take a displaced position for
    // the resting one. The flag is set only when an icon is present.
    if (m_Captured)
        return;
    m_InitPosition = GetTransform()->LocalPosition();
    if (engine::Object* icon = m_icon.Get()) {
        m_IconInitPosition = icon->GetTransform()->LocalPosition();
        m_Captured = true;
    }
}

void RewardBoxAnimator::Play(std::function<void()> onComplete, std::function<void()> onPropShow)
{
    CaptureInitPositions();
    engine::Sequence opening = StartOpening();
    engine::Ref<RewardBoxAnimator> self = this;
    // onPropShow runs before the box changes to its open look, at the same moment the icon starts
    // to rise.
    opening.InsertCallback(OpenAt, [self, onPropShow = std::move(onPropShow)] {
        if (!self)
            return;
        if (onPropShow)
            onPropShow();
        self->ShowOpen();
    });
    if (engine::Object* icon = m_icon.Get())
        opening.Insert(OpenAt, engine::DOLocalMoveY(icon->GetTransform(), RiseHeight, 0.3f).SetRelative());
    if (onComplete)
        opening.OnComplete(std::move(onComplete));
}

void RewardBoxAnimator::PreShow(engine::SpritePtr icon, int count, Vector3 targetPosition,
                                std::function<void()> complete)
{
    CaptureInitPositions();
    KillAnim();
    SetCount(std::move(icon), count);
    ShowOpen();
    engine::Transform* content = m_icon ? m_icon->GetTransform() : nullptr;
    // Placed at the raised height at once, so the first tween can drop it back to its resting
    // place.
    if (content)
        content->SetLocalPosition(m_IconInitPosition + Vector3{0, RiseHeight, 0});

    engine::Transform* box = GetTransform();
    engine::Ref<RewardBoxAnimator> self = this;
    sequence = engine::Tweens::NewSequence();
    sequence.SetTarget(GetObject());
    // With an icon, the box stays open for 2 s, the icon drops in 0.2 s and the box closes at 2.2
    // s; it moves out from 3.2 to 3.5 s and back from 4.0 to 4.3 s.
    sequence.AppendInterval(2.0f);
    if (content)
        sequence.Append(engine::DOLocalMove(content, m_IconInitPosition, 0.2f));
    sequence.AppendCallback([self] {
        if (!self)
            return;
        if (self->m_image)
            self->m_image->SetSprite(self->m_spClose);
        if (self->m_icon)
            self->m_icon->SetActive(false);
    });
    sequence.AppendInterval(1.0f);
    sequence.Append(engine::DOLocalMove(box, targetPosition, 0.3f));
    sequence.AppendInterval(0.5f);
    sequence.Append(engine::DOLocalMove(box, m_InitPosition, 0.3f));
    // complete is skipped when the box is gone, so a caller cannot count on it after destroying
    // the box.
    sequence.OnComplete([self, complete = std::move(complete)] {
        if (!self)
            return;
        self->m_CanClick = true;
        if (complete)
            complete();
    });
}

void RewardBoxAnimator::SetCount(engine::SpritePtr icon, int count)
{
    if (engine::Text* text = m_Count.Get())
        text->SetText("x " + std::to_string(count));
    if (engine::Image* image = m_PropIcon.Get()) {
        image->SetSprite(std::move(icon));
        image->SetNativeSize();
    }
}

} // namespace game
