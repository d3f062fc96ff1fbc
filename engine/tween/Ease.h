#pragma once

namespace engine {

// Easing curves: each maps the fraction of a tween's time, 0 to 1, to the fraction of its change. Every curve
// gives exactly 0 at 0 and exactly 1 at 1; Back and Elastic overshoot in between. Unset stands for the default
// ease of the tween manager (OutQuad unless changed), which a tween takes when it is created.
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Overshoot of the Back curves.
inline constexpr float BackOvershoot = 1.70158f;

// The curve at `t`, clamped to 0..1 first. Unset evaluates as Linear (tweens resolve Unset themselves).
float EaseValue(Ease ease, float t);
// "OutQuad" and so on, for logs and test names.
const char* EaseName(Ease ease);

} // namespace engine
