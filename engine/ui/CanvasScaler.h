#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sets the scale factor of the root canvas on its object: constant, or scaled with the screen size against a
// reference resolution. With ScaleWithScreenSize and MatchWidthOrHeight the scale blends, in log space, the
// width ratio (match 0) and the height ratio (match 1): 2 ^ lerp(log2(w / refW), log2(h / refH), match).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return m_ScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_ScaleMode = mode; }
    Vector2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { m_ReferenceResolution = resolution; }
    ScreenMatchMode GetScreenMatchMode() const { return m_MatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_MatchMode = mode; }
    float MatchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float match) { m_Match = Clamp01(match); }
    // The factor of ConstantPixelSize.
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float factor) { m_ScaleFactor = factor > 0 ? factor : 1.0f; }
    float ReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }

    // Screen pixels per reference unit for a screen of that size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    // The same for the current screen.
    float CurrentScaleFactor() const;
    // The blended scale of MatchWidthOrHeight.
    static float ScaleFor(Vector2 screenSize, Vector2 reference, float match);

private:
    ScaleMode m_ScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1080, 1920};
    ScreenMatchMode m_MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_Match = 0;
    float m_ScaleFactor = 1;
    float m_ReferencePixelsPerUnit = 100;
};

} // namespace engine
