#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Component;
class Object;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class Timer;

// Helpers on scene objects, transforms, lists and dates that the screens and the board share. The shakes are
// sequences of plain moves on the tween library's default ease, not snapping to whole units, with the shaken
// object as their target: they end silently with it and Tweens::Kill on it finds them.
class ExtensionMethod {
public:
    ExtensionMethod() = delete;

    // Sets the object's own active state only when it differs; nothing for no object.
    static void SafeSetActive(engine::Object* object, bool active);

    // A damped shake on the local x around where it is now: out to +range over half a leg, then legs to
    // -range * weaken, +range * weaken^2 ... while the swing is above 1, and back over half a leg. The legs share
    // `duration`. Plays at once; `onComplete` runs at the end.
    static engine::Sequence DoShakeLocalPosX(engine::Transform* transform, float duration, float range, float weaken,
        std::function<void()> onComplete = {});
    // The same on the local y; plays only when `needPlay` (otherwise it is left paused).
    static engine::Sequence DoShakeLocalPosY(engine::Transform* transform, float duration, float range, float weaken,
        std::function<void()> onComplete = {}, bool needPlay = true);
    // A damped pulse of the local scale: to rest x range over half a leg, then mirrored around 1 and moved towards
    // 1 by `weaken` each leg while the distance from 1 is at least `weaken`, and back to rest over half a leg.
    static engine::Sequence DoShakeScale(engine::Transform* transform, float duration, float range, float weaken,
        std::function<void()> onComplete = {}, bool needPlay = true);
    // A tween of the rectangle's size (its size delta) to `targetSize` over `time` seconds.
    static engine::Tween DOAnchorSize(engine::RectTransform* rect, engine::Vector2 targetSize, float time);

    // Adds a new Timer component to the object.
    static Timer* CreateTimer(engine::Object* object);
    // Calls `action` after `time` seconds of game time (at the earliest in the next frame), unless the component
    // is destroyed or deactivated first. A time that is not finite is refused with a log line (empty handle).
    static engine::RoutineHandle DelayToInvoke(engine::Component* component, std::function<void()> action, float time);

    // "January" .. "December", or with `isSample` "Jan" .. "Dec".
    static std::string ToMonthString(const engine::DateTime& date, bool isSample = false);

    // A new list with a clone of each element, in order: T::Clone() where T has one, a new object for a shared
    // pointer, a copy otherwise.
    template <typename T> static std::vector<T> Clone(const std::vector<T>& list)
    {
        std::vector<T> out;
        out.reserve(list.size());
        for (const T& item : list)
            out.push_back(CloneOne(item));
        return out;
    }

    // Shuffles in place (Fisher-Yates) with the shared random generator.
    template <typename T> static void Shuffle(std::vector<T>& list)
    {
        size_t n = list.size();
        while (n > 1) {
            const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Destroys the transform's children, last to first; with `checkActive` only the active ones.
    static void ClearTransformChild(engine::Transform* transform, bool checkActive = false);
    // Sorts by Compare, ascending when `isForward`.
    static void Sort(std::vector<std::string>& list, bool isForward = true);
    // A longer text is greater; texts of equal length compare by the first differing character. -1, 0 or 1.
    // Lengths count UTF-16 units, as the texts' own platform did.
    static int Compare(std::string_view s1, std::string_view s2);
    // The sum of the lengths, plus one blank between each two when `addSpace`.
    static int Total(const std::vector<std::string>& texts, bool addSpace);
    // Whether the colours are less than 0.0039 apart over red, green, blue and alpha.
    static bool IsSameColor(engine::Color color, engine::Color otherColor);

private:
    template <typename T> static T CloneOne(const T& item)
    {
        if constexpr (requires { { item.Clone() } -> std::convertible_to<T>; }) {
            return item.Clone();
        } else if constexpr (requires { typename T::element_type; item.get(); }) {
            using Element = typename T::element_type;
            if (!item)
                return item;
            if constexpr (requires { { item->Clone() } -> std::convertible_to<T>; })
                return item->Clone();
            else
                return T(new Element(*item));
        } else {
            return item;
        }
    }
};

} // namespace game
