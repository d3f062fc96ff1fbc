/*
 * Keeps the open panels in step across a registry by path, a most-recent-first list and the event
 * bus. The three show methods differ in the Style they pass to Open, which replaces or reuses a
 * panel, or creates one and lists it before calling its Show. CloseUI starts the panel's own close
 * and takes the path out of both containers at once, though the object may animate on for a while.
 * Panel hooks and event listeners run in the middle of these methods and may call back in, so
 * state is updated before they run and looked up again afterwards.
 */
#include "game/core/UIManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/core/EventInfo.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/ScreenAdapter.h"

#include <algorithm>

namespace game {

namespace {

// The path must not refer to a string inside the list: erasing shifts the strings while they are
// still being compared with it. Open and CloseUI pass their own copies.
void RemovePath(std::vector<std::string>& list, const std::string& path)
{
    std::erase(list, path);
}

} // namespace

void UIManager::OnInit()
{
    engine::Object* object = GetObject();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(0);
    canvas->SetSortingLayerName("Dailog");
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(engine::Object::Find("Main Camera"));
    // Added to the channels already set, so none of those is lost.
    canvas->SetAdditionalShaderChannels(canvas->AdditionalShaderChannels() | engine::ShaderChannelNormal
                                        | engine::ShaderChannelTangent);
    m_Canvas = canvas;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    object->AddComponent<engine::GraphicRaycaster>();
    EventManager::Instance().RegisterEvent(EventName::UI_UIMANAGER_UI_CHANGE,
                                           EventCallback(this, &UIManager::OnUIChange));
    m_Listening = true;
}

void UIManager::OnDestroy()
{
    // The callback is built again from the same object and method as in OnInit, so that it matches
    // the one registered there.
    if (m_Listening && EventManager::CheckInstance())
        EventManager::Instance().RemoveEvent(EventName::UI_UIMANAGER_UI_CHANGE,
                                             EventCallback(this, &UIManager::OnUIChange));
    m_Listening = false;
}

engine::CanvasScaler* UIManager::Scaler() const
{
    return GetComponent<engine::CanvasScaler>();
}

UIBase* UIManager::ShowUI(const std::string& PanelPath, bool isAdapt, const std::optional<UIParams>& Parm)
{
    return Open(PanelPath, Style::Animated, isAdapt, Parm, nullptr);
}

UIBase* UIManager::ShowUIWithoutAnim(const std::string& PanelPath, bool isAdapt,
                                     const std::optional<UIParams>& Parm)
{
    return Open(PanelPath, Style::WithoutAnim, isAdapt, Parm, nullptr);
}

UIBase* UIManager::ShowUIAndResiterCallback(const std::string& PanelPath, const UICallbacks& Callbacks,
                                            const std::optional<UIParams>& Parm)
{
    // The false for isAdapt has no effect: with this style Open leaves the scaler alone.
    return Open(PanelPath, Style::WithCallbacks, false, Parm, &Callbacks);
}

// The path is a copy: a caller may pass a panel's own PanelPath, and that panel may be replaced here.
UIBase* UIManager::Open(std::string path, Style style, bool isAdapt, const std::optional<UIParams>& Parm,
                        const UICallbacks* callbacks)
{
    // Checked before anything changes, so a bad path leaves an open Message of that path, the registry and the
    // list as they were.
    if (!engine::Resources::HasTemplate(path)) {
        engine::Log::Error("UIManager: no panel template \"{}\"", path);
        return nullptr;
    }
    UIBase* panel = Registered(path);
    if (panel && panel->UiType == UIType::Message) {
        // The path is shown again at once: its close is no "last panel gone".
        m_Replacing = true;
        CloseUI(panel->PanelPath);
        // The flag matters for a close that finishes inside CloseUI. One that still animates
        // checks the list later, and the new path in it then holds the event back.
        m_Replacing = false;
        panel = nullptr;
    }
    // One entry per open path, at the head: a second show moves it there instead of adding an entry that its
    // close would never take away (the list would never empty again).
    RemovePath(m_UIList, path);
    if (!panel) {
        engine::Object* object = engine::Resources::Instantiate(path, GetObject());
        panel = object ? object->GetComponent<UIBase>() : nullptr;
        if (!panel) {
            engine::Log::Error("UIManager: the template \"{}\" has no panel component", path);
            if (object)
                engine::Object::Destroy(object);
            return nullptr;
        }
        // Registered before Show too, so that the panel's hooks can already find it through GetUI.
        m_UIDict[path] = panel;
        // Listed before Show, so the effect-layer answer to a show without animation counts this panel.
        m_UIList.insert(m_UIList.begin(), path);
        panel->Show(path, style != Style::WithoutAnim, Parm);
        if (style == Style::WithCallbacks) {
            // Comes after Show, so OnShow cannot rely on the callbacks yet, nor can OnShowOver
            // when the show ends at once. The pointer is non-null for this style alone.
            panel->ResiterCallback(*callbacks);
        } else if (engine::CanvasScaler* scaler = Scaler()) {
            if (isAdapt)
                ScreenAdapter::AutoSetAdapt(scaler);
            else
                scaler->SetMatchWidthOrHeight(0);
        }
    } else {
        // A panel already open just moves to the head: its Show is not called again, so Parm, the
        // callbacks and isAdapt are not used.
        m_UIList.insert(m_UIList.begin(), path);
    }
    EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EXIST_SHOW_DIALOG);
    // Looked up again instead of returning the local pointer: a hook or a listener may have closed
    // the panel during this call, and the caller then gets null.
    return Registered(path);
}

void UIManager::CloseUI(const std::string& PanelPath)
{
    const auto found = m_UIDict.find(PanelPath);
    if (found == m_UIDict.end())
        return;
    // A copy: the path may be the panel's own PanelPath, which goes with it.
    const std::string path = PanelPath;
    // Kept apart from the registry, whose entry goes below, because the panel is asked afterwards
    // whether its close has finished.
    engine::Ref<UIBase> panel = found->second;
    if (panel)
        panel->Close();
    // Erased by key, not through the iterator found above: Close runs hooks and handlers that may
    // have changed the registry meanwhile.
    m_UIDict.erase(path);
    RemovePath(m_UIList, path);
    EventManager::Instance().TriggerEvent(EventName::UI_UIMANAGER_UI_CHANGE);
    if (!m_UIList.empty())
        return;
    // A close without animation has already run its handlers by now, so one added here would not
    // be called; the event is raised directly instead.
    if (!panel || panel->IsCloseOver()) {
        RaiseCloseAllIfEmpty();
        return;
    }
    // The close animation may outlast this manager, so the handler holds a Ref and tests it rather
    // than capturing a bare this.
    engine::Ref<UIManager> self = this;
    panel->AddCloseOverHandler(Delegate<void()>([self] {
        if (self)
            self->RaiseCloseAllIfEmpty();
    }));
}

void UIManager::CloseUI(UIBase* uiBase)
{
    if (!uiBase)
        return;
    for (const std::string& path : m_UIList) {
        if (Registered(path) == uiBase) {
            // Passed as a copy, since the loop's reference points into the list from which CloseUI
            // removes the entry. Returning right after it also keeps the loop off the changed
            // list.
            CloseUI(std::string(path));
            return;
        }
    }
}

void UIManager::RaiseCloseAllIfEmpty()
{
    // The list is tested when the close ends, not when it was asked for: a panel opened during the
    // animation means that the dialogs are not all gone.
    if (m_UIList.empty() && !m_Replacing)
        EventManager::Instance().TriggerEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
}

UIBase* UIManager::Registered(const std::string& path) const
{
    const auto found = m_UIDict.find(path);
    return found == m_UIDict.end() ? nullptr : found->second.Get();
}

UIBase* UIManager::GetUI(const std::string& PanelPath) const
{
    return Registered(PanelPath);
}

UIBase* UIManager::GetLastOpenUI() const
{
    return m_UIList.empty() ? nullptr : Registered(m_UIList.front());
}

bool UIManager::IsOpenDailogOrPanel() const
{
    return std::any_of(m_UIList.begin(), m_UIList.end(), [this](const std::string& path) {
        const UIBase* panel = Registered(path);
        // A panel under an inactive parent does not count, even though it is still registered.
        return panel && panel->GetObject()->ActiveInHierarchy() && panel->UiType != UIType::Message;
    });
}

void UIManager::SceneChanged()
{
    if (engine::Canvas* canvas = m_Canvas.Get())
        canvas->SetWorldCamera(engine::Object::Find("Main Camera"));
}

void UIManager::OnUIChange(const EventInfo&)
{
    // Worked out from the whole list on each change, so no count has to be kept in step. CloseUI
    // unlists a panel before it raises the change, so a full panel stops counting while it may
    // still be animating away.
    const bool fullPanel = std::any_of(m_UIList.begin(), m_UIList.end(), [this](const std::string& path) {
        const UIBase* panel = Registered(path);
        return panel && panel->GetObject()->ActiveInHierarchy() && panel->UiType == UIType::Panel;
    });
    EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, fullPanel);
}

} // namespace game
