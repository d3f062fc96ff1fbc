/*
 * Runs a toast's short life: Show sets the text, starts the rise and fade, and schedules the
 * destruction, on which the tweens are stopped.
 */
#include "game/screens/MessagePanel.h"

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace game {

void MessagePanel::Show(const std::string& text)
{
    if (engine::Text* label = MessageText.Get())
        label->SetText(text);
    if (engine::CanvasGroup* group = Group.Get()) {
        engine::DOLocalMoveY(group->GetObject()->GetTransform(), RiseTo, RiseSeconds).SetEase(engine::Ease::Linear);
        engine::DOFade(group, FadeTo, RiseSeconds);
    }
    engine::Object* self = GetObject();
    // LifeSeconds is 0.1 s longer than RiseSeconds, so the rise and the fade end before the object
    // goes.
    Invoke("Destroy", LifeSeconds, [self] { engine::Object::Destroy(self); });
}

void MessagePanel::OnDestroy()
{
    engine::Tweens::KillTree(GetObject());
}

} // namespace game
