#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/Base.h"
#include "game/core/Delegate.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

namespace game {

// What going back does on a panel; set per template, read by nothing.
enum class WindowEscapeType { None = 0, Close = 1 };
// The show and close animation of a panel's content.
enum class PanelShowType { None = 0, InOutBack = 1, Largen = 2, Spread = 3, Fade = 4 };
// The kind of panel: a dialog, a full panel (which turns the effect layer off), or a toast-like message that a new
// show replaces.
enum class UIType { Dailog = 0, Panel = 1, Message = 2 };

// The opener's parameters of a panel, in order, of any type; "no parameters" is an empty array, and nothing at all
// (std::nullopt) skips OnShow.
using UIParams = std::vector<std::any>;
// Callables handed to a panel's OnResiterCallback; the panel knows their types.
using UICallbacks = std::vector<std::any>;

// Base of every panel that the panel manager opens. The template sets the style, kind and content rectangle; the
// manager calls Show and Close. A panel's hooks run in this order:
//   OnShow(Parm)  before anything else of a show (only when parameters were given, an empty array included);
//   OnShowOver()  when the show animation has ended (at once without one);
//   OnClose(seq)  when the close animation is built, so the panel can add its own tweens to it;
//   OnCloseOver() when the close animation has ended, then the close-over handlers, then the object goes.
// Panels close themselves through UIManager::CloseUI(this). Main thread only.
class UIBase : public Base {
public:
    static constexpr float MoveDistance = 2000.0f;

    WindowEscapeType EscapeType = WindowEscapeType::None;
    PanelShowType ShowType = PanelShowType::None;
    UIType UiType = UIType::Dailog;
    // The resource path the panel was opened with; empty until shown.
    std::string PanelPath;
    // The part of the panel that moves, scales and fades (a child object with a rect transform); may be absent.
    engine::Ref<engine::Object> m_Content;

    // Called by the panel manager on a new panel.
    void Show(const std::string& Path, bool hasAnim, const std::optional<UIParams>& Parm);
    // Called by the panel manager; `isAutoDestroy` has no effect, the object always goes.
    void Close(bool isAutoDestroy = true);
    void ResiterCallback(const UICallbacks& Callbacks) { OnResiterCallback(Callbacks); }

    // Handlers run once, when the panel has finished closing.
    void AddCloseOverHandler(Delegate<void()> handler);
    void RemoveCloseOverHandler(const Delegate<void()>& handler);

    // The end of the show animation: OnShowOver, then "UI_UIMANAGER_UI_CHANGE".
    void DoShow();
    // The end of the close animation: OnCloseOver, the close-over handlers, then the object is destroyed.
    void DoClose();

    // Whether DoClose has run.
    bool IsCloseOver() const { return m_CloseOver; }
    engine::RectTransform* Content() const;

protected:
    virtual void OnShow(const UIParams& Parm) { (void)Parm; }
    virtual void OnClose(engine::Sequence& sequence) { (void)sequence; }
    virtual void OnResiterCallback(const UICallbacks& Callbacks) { (void)Callbacks; }
    virtual void OnShowOver() {}
    virtual void OnCloseOver() {}

private:
    engine::CanvasGroup* Group();
    void PlayShow(engine::Transform* content);

    std::vector<Delegate<void()>> m_CloseOverEvent;
    engine::Tween m_ShowTween;
    engine::Sequence m_CloseSequence;
    bool m_Closing = false;
    bool m_CloseOver = false;
};

} // namespace game
