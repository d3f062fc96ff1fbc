/*
 * Update counts frames and sums their delta times, then rewrites the label whenever the sum
 * reaches one second.
 */
#include "game/core/FrameRateShow.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void FrameRateShow::Start()
{
    if (auto* text = GetComponent<engine::Text>()) {
        text->SetColor(engine::Color::White());
        text->SetFontSize(FontSize);
    }
}

void FrameRateShow::Update()
{
    ++m_Frames;
    m_Elapsed += engine::Time::DeltaTime();
    if (m_Elapsed < 1.0f)
        return;
    m_Label = fmt::format("frame rate: {0}", m_Frames);
    if (auto* text = GetComponent<engine::Text>())
        text->SetText(m_Label);
    m_Frames = 0;
    // Subtracting instead of zeroing carries the overshoot on: after 1.02 seconds the next count
    // starts at 0.02.
    m_Elapsed -= 1.0f;
}

} // namespace game
