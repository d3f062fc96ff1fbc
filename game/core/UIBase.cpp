/*
 * Takes a panel from its opening to the destruction of its object. Show reaches DoShow either
 * directly or through the completion of m_ShowTween; Close builds m_CloseSequence, whose
 * completion reaches DoClose. ShowType picks the tween in both directions, and the close tweens
 * lead back to the state the show started from. The flags m_Closing and m_CloseOver are set once
 * and not reset, so a panel closes a single time however often it is asked to.
 */
#include "game/core/UIBase.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"

namespace game {

using engine::Ease;
using engine::Vector3;

engine::RectTransform* UIBase::Content() const
{
    engine::Object* content = m_Content.Get();
    return content ? engine::RectTransform::Of(content) : nullptr;
}

engine::CanvasGroup* UIBase::Group()
{
    // Added on first need, so a template without a canvas group can still fade and have its
    // buttons switched off.
    auto* group = GetComponent<engine::CanvasGroup>();
    return group ? group : GetObject()->AddComponent<engine::CanvasGroup>();
}

void UIBase::Show(const std::string& Path, bool hasAnim, const std::optional<UIParams>& Parm)
{
    if (Parm)
        OnShow(*Parm);
    AudioModule::Instance().PlayAudioEffect("dialog_show");
    PanelPath = Path;
    GetObject()->SetActive(true);
    engine::Object* content = m_Content.Get();
    // Without content there is nothing to animate, so the show ends at once even when an animation
    // was asked for.
    if (!content) {
        DoShow();
        return;
    }
    Group();
    if (!hasAnim) {
        DoShow();
        return;
    }
    PlayShow(content->GetTransform());
}

// Each animated case sets the start state and then tweens to rest: InOutBack, for example, puts
// the content at (0, 2000, 0) and moves it to zero in one second. None has no tween whose
// completion could end the show, so it calls DoShow itself and returns.
void UIBase::PlayShow(engine::Transform* content)
{
    engine::CanvasGroup* group = Group();
    switch (ShowType) {
    case PanelShowType::InOutBack:
        content->SetLocalPosition(Vector3{0, 1, 0} * MoveDistance);
        m_ShowTween = engine::DOLocalMove(content, Vector3::Zero(), 1.0f).SetEase(Ease::InOutBack);
        break;
    case PanelShowType::Largen: {
        content->SetLocalScale(Vector3::One() * 0.3f);
        group->SetAlpha(0);
        engine::Sequence sequence = engine::Tweens::NewSequence();
        sequence.Append(engine::DOScale(content, 1.0f, 0.3f).SetEase(Ease::OutBack));
        // Inserted at 0, the fade runs beside the scale instead of after it: alpha is full after
        // 0.1 s, while the content grows from 0.3 to 1 over 0.3 s.
        sequence.Insert(0, engine::DOFade(group, 1.0f, 0.1f));
        m_ShowTween = sequence.SetTarget(GetObject());
        break;
    }
    case PanelShowType::Spread:
        content->SetLocalScale({0, 1, 1});
        m_ShowTween = engine::DOScaleX(content, 1.0f, 0.3f).SetEase(Ease::OutBack);
        break;
    case PanelShowType::Fade:
        group->SetAlpha(0);
        m_ShowTween = engine::DOFade(group, 1.0f, 0.4f);
        break;
    case PanelShowType::None:
        DoShow();
        return;
    }
    m_ShowTween.OnComplete([this] { DoShow(); });
}

void UIBase::DoShow()
{
    // Dropped before the hook, so a Close made from OnShowOver finds no running show tween to
    // complete.
    m_ShowTween = engine::Tween();
    OnShowOver();
    EventManager::Instance().TriggerEvent(EventName::UI_UIMANAGER_UI_CHANGE);
}

void UIBase::Close(bool /*isAutoDestroy*/)
{
    if (m_Closing)
        return;
    // Set before the show tween is completed below: that runs OnShowOver, and a Close from there
    // must return at the check above.
    m_Closing = true;
    // A panel closed while it still shows ends its show first, so its hooks keep their order and the two
    // animations do not fight over the content.
    if (m_ShowTween.IsActive())
        m_ShowTween.Complete();
    // Still drawn while it animates away, but its buttons must not act a second time. It keeps blocking taps, so
    // none reaches what lies under it either.
    Group()->SetInteractable(false);
    engine::Object* contentObject = m_Content.Get();
    // This way out plays no close sound and does not call OnClose, since there is no sequence to
    // add tweens to.
    if (!contentObject || ShowType == PanelShowType::None) {
        DoClose();
        return;
    }
    AudioModule::Instance().PlayAudioEffect("dialog_close");
    engine::Transform* content = contentObject->GetTransform();
    engine::CanvasGroup* group = Group();
    engine::Sequence sequence = engine::Tweens::NewSequence();
    switch (ShowType) {
    case PanelShowType::InOutBack:
        sequence.Append(engine::DOLocalMove(content, Vector3{0, 1, 0} * MoveDistance, 1.0f).SetEase(Ease::InOutBack));
        break;
    case PanelShowType::Largen:
        sequence.Append(engine::DOScale(content, 0.3f, 0.3f).SetEase(Ease::InBack));
        // Starts at 0.2 s and lasts 0.1 s, so the fade ends together with the 0.3 s scale.
        sequence.Insert(0.2f, engine::DOFade(group, 0.0f, 0.1f));
        break;
    case PanelShowType::Spread:
        sequence.Append(engine::DOScaleX(content, 0.0f, 0.3f).SetEase(Ease::InBack));
        break;
    case PanelShowType::Fade:
        sequence.Append(engine::DOFade(group, 0.0f, 0.4f).SetEase(Ease::InBack));
        break;
    case PanelShowType::None:
        break;
    }
    // Handed over before the sequence gets its completion handler and is left to run, so tweens a
    // panel adds here put off DoClose until they have ended too.
    OnClose(sequence);
    m_CloseSequence = sequence;
    m_CloseSequence.SetTarget(GetObject()).OnComplete([this] { DoClose(); });
}

void UIBase::DoClose()
{
    if (m_CloseOver)
        return;
    // Set before the hook and the handlers run, so a DoClose called from one of them returns at
    // the check above.
    m_CloseOver = true;
    OnCloseOver();
    // Moved out so that a handler may add or remove handlers without disturbing the loop. Handlers
    // added by OnCloseOver are still run; those added by a handler are not.
    const std::vector<Delegate<void()>> handlers = std::move(m_CloseOverEvent);
    m_CloseOverEvent.clear();
    for (const auto& handler : handlers)
        handler();
    engine::Object::Destroy(GetObject());
}

void UIBase::AddCloseOverHandler(Delegate<void()> handler)
{
    // Empty delegates are left out here, so DoClose can call what it holds without a test.
    if (handler)
        m_CloseOverEvent.push_back(std::move(handler));
}

void UIBase::RemoveCloseOverHandler(const Delegate<void()>& handler)
{
    // Searched from the back: of several equal handlers, the one added last goes, and one call
    // removes one entry.
    for (auto it = m_CloseOverEvent.rbegin(); it != m_CloseOverEvent.rend(); ++it) {
        if (*it == handler) {
            // A reverse iterator's base() lies one past its element, hence the step: for a match
            // at index 1, it.base() is index 2 and next(it).base() is index 1.
            m_CloseOverEvent.erase(std::next(it).base());
            return;
        }
    }
}

} // namespace game
