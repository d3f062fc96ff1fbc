#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;
struct CanvasRegistry;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Extra vertex channels a canvas is asked to provide; recorded only (the draw list has no such channels).
enum AdditionalCanvasShaderChannels : uint32_t {
    ShaderChannelNone = 0,
    ShaderChannelTexCoord1 = 1,
    ShaderChannelTexCoord2 = 2,
    ShaderChannelTexCoord3 = 4,
    ShaderChannelNormal = 8,
    ShaderChannelTangent = 16,
};

// A surface that UI graphics draw on. A root canvas in screen space covers the screen: its rect is the screen
// size divided by the scale factor of the canvas scaler on its object, and its placement is driven by the canvas
// (world space of a screen-space canvas is screen pixels, origin bottom-left, y up). The camera of a
// ScreenSpaceCamera canvas is recorded only; it draws like an overlay canvas, but below every overlay canvas.
//
// Draw order: camera and world canvases, then overlay canvases; within each, by sorting layer (SortingLayers),
// then sorting order, then the order in which the canvases were enabled. A nested canvas with override sorting
// draws as its own entry in that order; a nested canvas without it draws with its parent canvas in hierarchy
// order. A disabled canvas component hides everything under it. Make canvas objects with CreateUIObject.
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    Object* WorldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Object* camera) { m_WorldCamera = camera; }
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    uint32_t AdditionalShaderChannels() const { return m_ShaderChannels; }
    void SetAdditionalShaderChannels(uint32_t channels) { m_ShaderChannels = channels; }

    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool on) { m_OverrideSorting = on; }
    const std::string& SortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }

    // The nearest canvas above this one, or nothing.
    Canvas* ParentCanvas() const;
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    Canvas* RootCanvas() const;
    // Whether this canvas draws as its own entry: a root canvas or one with override sorting.
    bool IsSortingRoot() const { return IsRootCanvas() || m_OverrideSorting; }
    // The canvas whose sorting this one draws with.
    Canvas* SortingRoot() const;
    // The root canvas's scale factor (screen pixels per reference unit); 1 without a canvas scaler.
    float ScaleFactor() const;

    // A root canvas for a screen: on a new UI object, drawn in screen space with the given sorting order, scaled
    // with the screen against the 1080 x 1920 reference (`match` 0 follows the width, 1 the height), and receiving
    // pointer input through a raycaster. The game's screens and the tests make their canvases with it.
    static Canvas* CreateScreenCanvas(std::string name, int sortingOrder = 0, float match = 0);

    // Fits every root canvas to the screen and runs the layout of every layout group and size fitter. The event
    // system runs it before it delivers input, and the drawing before it builds a frame.
    static void ForceUpdateCanvases();
    // Enabled canvases of the running engine, in the order they were enabled.
    static const std::vector<Canvas*>& EnabledCanvases();
    // Screen pixels per reference unit of the first enabled root canvas with a canvas scaler; without one, the
    // scale of a 1080 x 1920 reference matched on width or height as the screen's shape asks.
    static float ReferenceScale();

    ~Canvas() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateRootPlacement();
    void Unregister();

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Object> m_WorldCamera;
    float m_PlaneDistance = 100;
    uint32_t m_ShaderChannels = ShaderChannelNone;
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    std::string m_SortingLayerName = "Default";
    float m_ScaleFactor = 1;
    CanvasRegistry* m_Registry = nullptr; // of the engine it was enabled in
};

} // namespace engine
