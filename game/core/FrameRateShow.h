#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// A debugging label: counts the frames of each second of game time and shows "frame rate: N" once per second,
// in white at font size 50, on a Text of its own object when there is one.
class FrameRateShow : public engine::Component {
public:
    const std::string& Label() const { return m_Label; }
    static constexpr int FontSize = 50;

protected:
    void Start() override;
    void Update() override;

private:
    std::string m_Label;
    int m_Frames = 0;
    float m_Elapsed = 0;
};

} // namespace game
