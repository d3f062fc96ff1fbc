#pragma once

#include "engine/core/Ref.h"
#include "game/core/ComponentSingleton.h"
#include "game/core/UIBase.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class CanvasScaler;
} // namespace engine

namespace game {

struct EventInfo;

// Opens and closes the game's panels by resource path ("Prefabs/PlayPanel", see UIPath) on one dialog canvas of
// its own persistent object. It keeps a registry of the open panels by path and a most-recent-first list of the
// shown paths, and tells the game on the event bus:
//   "UI_EVENT_EXIST_SHOW_DIALOG"  on every show request (a second show of an open panel included);
//   "UI_UIMANAGER_UI_CHANGE"      when a show has ended and after every close request;
//   "UI_EVENT_EFFECTLAYER_STATE"  in answer to the change, true while an open, active full panel exists;
//   "UI_EVENT_CLOSE_ALL_DIALOG"   when the last open panel has finished closing and nothing was shown meanwhile.
// A path is registered from the creation of its panel until its close starts; the panel's object goes when its
// close animation ends. Each open path is in the list once: showing it again moves it to the head. Main thread
// only.
class UIManager : public ComponentSingleton<UIManager> {
public:
    static constexpr float ReferenceWidth = 1080;
    static constexpr float ReferenceHeight = 1920;

    // Opens a panel with its show animation and returns it: a new one, or the one already open under the path
    // (left as it is, unless it is a Message, which is replaced). `isAdapt` fits the canvas to the screen's shape
    // (ScreenAdapter::AutoSetAdapt), else the canvas matches width. Callers with no parameters pass an empty array.
    // A path with no panel template (or a template without a panel) is an error: nothing and an error log line,
    // and nothing is registered or listed.
    UIBase* ShowUI(const std::string& PanelPath, bool isAdapt, const std::optional<UIParams>& Parm);
    // The same, the panel appearing without its show animation.
    UIBase* ShowUIWithoutAnim(const std::string& PanelPath, bool isAdapt, const std::optional<UIParams>& Parm);
    // As ShowUI without the screen fit, handing `Callbacks` to a new panel's OnResiterCallback.
    UIBase* ShowUIAndResiterCallback(const std::string& PanelPath, const UICallbacks& Callbacks,
                                     const std::optional<UIParams>& Parm);

    // Starts closing the panel of a path; nothing when none is open.
    void CloseUI(const std::string& PanelPath);
    // Starts closing this panel, found in the list; nothing when it is not there.
    void CloseUI(UIBase* uiBase);

    // The open panel of a path, or nothing.
    UIBase* GetUI(const std::string& PanelPath) const;
    // The panel of the most recently shown path, or nothing when no panel is open.
    UIBase* GetLastOpenUI() const;
    // Whether an open, active panel that is not a Message exists.
    bool IsOpenDailogOrPanel() const;
    // Points the canvas at the current main camera (the object "Main Camera").
    void SceneChanged();

    // The shown paths, most recent first.
    const std::vector<std::string>& OpenPaths() const { return m_UIList; }
    engine::Canvas* GetCanvas() const { return m_Canvas.Get(); }
    engine::CanvasScaler* Scaler() const;

    void OnInit() override;

protected:
    void OnDestroy() override;

private:
    enum class Style { Animated, WithoutAnim, WithCallbacks };

    UIBase* Open(std::string path, Style style, bool isAdapt, const std::optional<UIParams>& Parm,
                 const UICallbacks* callbacks);
    UIBase* Registered(const std::string& path) const;
    void RaiseCloseAllIfEmpty();
    void OnUIChange(const EventInfo& info);

    engine::Ref<engine::Canvas> m_Canvas;
    std::map<std::string, engine::Ref<UIBase>> m_UIDict;
    std::vector<std::string> m_UIList;
    bool m_Listening = false;
    bool m_Replacing = false;
};

} // namespace game
