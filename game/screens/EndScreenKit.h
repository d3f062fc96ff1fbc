#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/board/GameController.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Component;
class Object;
class ParticleSystem;
class Text;
class Transform;
} // namespace engine

namespace game {

// The steps that the level end screens share: the entrance of a card, the stars flying in, the fireworks, the
// first-day win count, the revives and their reports. Static; main thread only.
struct EndScreenKit {
    EndScreenKit() = delete;

    // The three stars of a card, each with its canvas group and the place it rests at.
    struct Stars {
        std::vector<engine::Ref<engine::CanvasGroup>> List;
        std::vector<engine::Ref<engine::Object>> Effects;
        std::vector<engine::Vector3> Home;

        // Remembers where the stars rest, as the template placed them.
        void KeepHome();
        // Every star active (at alpha 0 when `hidden`), every effect hidden.
        void Reset(bool hidden) const;
        // Inserts the fly-in of the first `count` stars: star i starts at i * 0.2 s, each landing with the sound
        // "star_pop" and the first effect not yet shown.
        void InsertFlyIn(engine::Sequence& sequence, int count) const;
    };

    // The panel fades in to alpha 1 in 0.1 s while the card scales from 0.5 to 1 in 0.3 s.
    static engine::Sequence Entrance(engine::CanvasGroup* group, engine::Transform* card);
    // A fade of the panel to 0 in 0.3 s, after `delay`; `done` runs at its end, unless the panel is gone by then.
    static void FadeOut(engine::CanvasGroup* group, float delay, std::function<void()> done);

    // The fireworks: the first burst 2 s after the start, then one every 3 s, until the routine is stopped.
    static engine::Routine Fireworks(engine::Ref<engine::ParticleSystem> firework);
    // Stops the routine (logging "Stop Fire"); with `effectToo` the particles stop and the effect hides as well.
    static void StopFireworks(engine::Component* owner, engine::RoutineHandle& routine,
                              const engine::Ref<engine::ParticleSystem>& firework, bool effectToo);

    // A win within 24 hours of the first open raises the first-day count; reaching the remote value sends
    // "aeo_first_day_level".
    static void CountFirstDayWin();

    // The failure card as every show sets it up: both revive buttons shown, the card sized 960 by 1060, the
    // revive props owned on the prop button, which takes taps also when none is left.
    static void ShowFailCard(engine::Object* card, const engine::Ref<engine::Button>& videoRevive,
                             const engine::Ref<engine::Button>& propRevive, engine::Text* propNum);

    // Asks for the revive video; `revive` runs once: at once when no video can be shown, else when it closes,
    // earned or not.
    static void VideoRevive(std::function<void()> revive);
    // One revive prop less and its spend reported with `cart`; false (and nothing spent) when none is left.
    static bool SpendRevive(ResCart cart);
};

} // namespace game
