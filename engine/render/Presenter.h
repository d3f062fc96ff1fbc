#pragma once

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class TextureCache;

// Shows the UI: in a window (the desktop game) or offscreen (screenshots, tests). Each frame the window build turns
// SDL events into pointer and text input, window changes into screen size and application pause, and draws the
// UI's draw list with SDL's 2D renderer. Headless runs never create it, except to take a screenshot.
class Presenter : public EngineSubsystem {
public:
    Presenter();
    ~Presenter() override;

    // Opens a resizable window of `width` x `height` pixels, sets the screen size and turns on desktop sound and
    // links. False, with a log line, when no display can be used.
    bool OpenWindow(int width = 540, int height = 960, const std::string& title = "Mahjong");
    bool HasWindow() const { return m_Window != nullptr; }

    void OnPhase(FramePhase phase) override;

    // Draws the current UI at the screen's size without a window; nothing when SDL cannot render.
    static std::shared_ptr<Texture> RenderOffscreen();
    static std::shared_ptr<Texture> RenderOffscreen(const DrawList& list);
    // RenderOffscreen written as a PNG file.
    static bool SaveScreenshot(const std::string& path);
    // A picture written as a PNG file, alpha kept. The file is replaced whole or not at all; false, with a log
    // line, when it cannot be written.
    static bool SavePng(const Texture& picture, const std::string& path);

private:
    void PumpEvents();
    void Draw();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<TextureCache> m_Textures;
    DrawList m_DrawList;
    bool m_TextInputOn = false;
    bool m_PausedByWindow = false;
    bool m_PointerDown = false;
    bool m_FirstFrameShown = false;
};

} // namespace engine
