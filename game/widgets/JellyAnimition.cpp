/*
 * Starts an endless scale tween or ends it; the tween must be killed before the scale is reset, or
 * it would go on changing it.
 */
#include "game/widgets/JellyAnimition.h"

#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

void JellyAnimition::OnAnimition(bool play)
{
    engine::Transform* transform = GetTransform();
    if (play) {
        engine::DOShakeScale(transform, 6, 0.15f, 2, 20, true).SetLoops(-1, engine::LoopType::Yoyo);
        return;
    }
    engine::Tweens::Kill(transform);
    transform->SetLocalScale({1, 1, 1});
}

} // namespace game
