/*
 * Works out how many screen pixels one reference unit covers, from the scale mode and the screen
 * size. CurrentScaleFactor feeds the screen's size to ComputeScaleFactor, which leaves the blended
 * case to ScaleFor.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/app/Application.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screenSize, Vector2 reference, float match)
{
    // The negated test also catches NaN, and keeps zero sizes out of the divisions and logarithms.
    if (!(screenSize.x > 0 && screenSize.y > 0 && reference.x > 0 && reference.y > 0))
        return 1;
    // For 2160 x 960 against 1080 x 1920 at match 0.5, the logs 1 and -1 average to 0, giving
    // scale 1; averaging the ratios 2 and 0.5 directly would give 1.25.
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(match)));
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const
{
    if (m_ScaleMode == ScaleMode::ConstantPixelSize)
        return m_ScaleFactor;
    if (!(screenSize.x > 0 && screenSize.y > 0 && m_ReferenceResolution.x > 0 && m_ReferenceResolution.y > 0))
        return 1;
    switch (m_MatchMode) {
    case ScreenMatchMode::Expand:
        // The smaller ratio keeps the whole reference area on screen; Shrink takes the larger.
        return std::min(screenSize.x / m_ReferenceResolution.x, screenSize.y / m_ReferenceResolution.y);
    case ScreenMatchMode::Shrink:
        return std::max(screenSize.x / m_ReferenceResolution.x, screenSize.y / m_ReferenceResolution.y);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    return ScaleFor(screenSize, m_ReferenceResolution, m_Match);
}

float CanvasScaler::CurrentScaleFactor() const
{
    return ComputeScaleFactor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

} // namespace engine
