/*
 * Pins a rect to the usable part of the screen by turning pixel edges into anchor fractions, and
 * compares the screen with the last fit on each update to know when to do it again.
 */
#include "engine/ui/SafeArea.h"

#include "engine/app/Application.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Refresh()
{
    RectTransform* rect = GetObject()->UseTransform<RectTransform>();
    const int width = Screen::Width(), height = Screen::Height();
    const Rect area = Screen::SafeArea();
    // Recorded before the size check, so a screen without a size is not refitted on every update,
    // only once its numbers change.
    m_LastArea = area;
    m_LastWidth = width;
    m_LastHeight = height;
    if (width <= 0 || height <= 0)
        return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // On a 1000 x 2000 screen with a safe area from y 100 to 1900, the vertical anchors become
    // 0.05 and 0.95.
    rect->SetAnchors({area.XMin() / w, area.YMin() / h}, {area.XMax() / w, area.YMax() / h});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void SafeArea::Update()
{
    if (!(Screen::SafeArea() == m_LastArea) || Screen::Width() != m_LastWidth || Screen::Height() != m_LastHeight)
        Refresh();
}

float SafeArea::GetScreenHeight()
{
    return static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()) * 1080.0f;
}

float SafeArea::GetBottomHeight()
{
    return GetScreenHeight() * Screen::SafeArea().y / static_cast<float>(Screen::Height());
}

float SafeArea::GetTopHeight()
{
    const float h = GetScreenHeight();
    const Rect area = Screen::SafeArea();
    // With h at 2400, a 1200-pixel screen and a safe top edge at 1150, the inset is 2400 - 2300 =
    // 100.
    return h - h * (area.y + area.height) / static_cast<float>(Screen::Height());
}

Rect SafeArea::SafeAreaInReferenceUnits()
{
    const float k = 1080.0f / static_cast<float>(Screen::Width());
    const Rect area = Screen::SafeArea();
    return {area.x * k, area.y * k, area.width * k, area.height * k};
}

} // namespace engine
