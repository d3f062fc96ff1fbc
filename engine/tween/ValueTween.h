#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

#include <concepts>
#include <functional>

namespace engine {

// The value types a generic tween can drive.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color>;

// A tween of one value through a getter and a setter: from the value it finds when it starts to the end value
// (or by it, when relative). The getter runs once, at the start; the setter on every step, and at the exact end
// value when the tween finishes. A getter or setter that throws is logged; a throwing setter stops the tween.
template <TweenValue T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, int64_t duration);

    bool MakeFrom(bool relative) override;

protected:
    void Startup() override;
    void PlayPass(int64_t from, int64_t to, int loop, bool fire) override;
    void RewindContent() override;
    void ReleaseContent() override;

private:
    T Read();
    void Apply(T value);

    std::function<T()> m_Getter;
    std::function<void(T)> m_Setter;
    T m_EndValue;
    T m_Start{};
    T m_End{};
    bool m_Captured = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<Vector2>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Color>;

} // namespace engine
