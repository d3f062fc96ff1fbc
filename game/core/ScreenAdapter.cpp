#include "game/core/ScreenAdapter.h"

#include "engine/app/Application.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

void ScreenAdapter::AutoSetAdapt(engine::CanvasScaler* scaler)
{
    if (!scaler)
        return;
    const engine::Vector2 reference = scaler->ReferenceResolution();
    // Compared crosswise, so a screen of exactly the reference shape is not split by rounding.
    const double width = engine::Screen::Width();
    const double height = engine::Screen::Height();
    const bool narrower = width * reference.y < reference.x * height;
    scaler->SetMatchWidthOrHeight(narrower ? 0.0f : 1.0f);
}

void ScreenAdapter::Start()
{
    AutoSetAdapt(GetComponent<engine::CanvasScaler>());
}

} // namespace game
