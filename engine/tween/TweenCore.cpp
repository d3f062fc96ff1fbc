/*
 * Drives a tween along a microsecond timeline made of a delay followed by equal loops. Advance,
 * Goto and completion go through MoveTo to Move, which starts the tween if needed and lets
 * WalkForward or WalkBackward cut the distance into passes, one loop at a time, for PlayPass to
 * show. m_Time includes the delay, with -1 meaning before the start; m_Pass is the loop whose
 * content is in place. Callbacks may kill, restart or move the tween in mid-walk, so a move takes
 * a new m_Generation and stops once StillMine fails.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Engine.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

int64_t TweenMicros(float seconds)
{
    return SecondsToMicros(seconds);
}

// ----- settings -----

bool TweenCore::RefuseNested(const char* what) const
{
    if (!m_Parent)
        return false;
    Log::Warning("Tween: {} ignored on a tween inside a sequence; use the sequence", what);
    return true;
}

// Delay and loops decide the tween's length, which a sequence has already laid out and a running
// walk relies on, so both cases are refused with a warning.
bool TweenCore::RefuseTiming(const char* what) const
{
    if (m_Parent) {
        Log::Warning("Tween: {} ignored on a tween inside a sequence; set it before appending", what);
        return true;
    }
    if (HasStarted()) {
        Log::Warning("Tween: {} ignored on a tween that has started", what);
        return true;
    }
    return false;
}

void TweenCore::SetDelay(int64_t micros)
{
    if (!RefuseTiming("SetDelay"))
        m_Delay = std::max<int64_t>(0, micros);
}

void TweenCore::SetLoops(int loops, LoopType type)
{
    if (RefuseTiming("SetLoops"))
        return;
    // Any negative count becomes -1 (endless) and 0 becomes 1, so a tween plays at least once.
    m_Loops = loops < 0 ? -1 : std::max(1, loops);
    m_LoopType = type;
}

void TweenCore::SetEase(Ease ease)
{
    m_Ease = ease;
    // EaseFraction prefers a curve over a named ease, so an old curve must be dropped for the new
    // ease to show.
    m_EaseCurve = nullptr;
}

void TweenCore::SetEaseCurve(EaseCurve curve) { m_EaseCurve = std::move(curve); }

void TweenCore::SetTarget(const Trackable* target)
{
    m_Target = target;
    // The life token is stored beside the pointer so that destruction can be noticed without
    // touching the object. Both must change together.
    m_TargetLife = target ? target->Life() : nullptr;
}

bool TweenCore::MakeFrom(bool /*relative*/)
{
    Log::Warning("Tween: From applies to value tweens only");
    return false;
}

// ----- state -----

int64_t TweenCore::Span() const
{
    // Delay plus loops: a delay of 500000 and three loops of 1000000 give 3500000. Endless loops
    // give Never, a value callers compare and clamp against.
    const int loops = EffectiveLoops();
    if (loops == 0)
        return Never;
    return m_Delay + m_Duration * loops;
}

int64_t TweenCore::Elapsed(bool includeLoops) const
{
    const int64_t p = std::max<int64_t>(0, m_Time - m_Delay);
    if (includeLoops || m_Duration == 0 || p == 0)
        return p;
    // A loop's end counts as that loop's full length, not as 0 of the next: at 2000000 with loops
    // of 1000000 the answer is 1000000.
    const int64_t local = p % m_Duration;
    return local == 0 ? m_Duration : local;
}

int TweenCore::CompletedLoops() const
{
    if (m_Complete)
        return EffectiveLoops();
    const int64_t p = std::max<int64_t>(0, m_Time - m_Delay);
    return m_Duration == 0 ? 0 : static_cast<int>(p / m_Duration);
}

float TweenCore::Fraction(int64_t local) const
{
    // A zero-length tween stands at its end, which also avoids dividing by zero. The clamp below
    // takes in the -1 and m_Duration + 1 that Mirror can return.
    if (m_Duration <= 0)
        return 1;
    local = std::clamp<int64_t>(local, 0, m_Duration);
    return static_cast<float>(static_cast<double>(local) / static_cast<double>(m_Duration));
}

float TweenCore::EaseFraction(float f) const
{
    if (m_EaseCurve) {
        // Starts as the linear fraction, so that value stands if the call ends without assigning
        // one.
        float eased = f;
        Guard::Call("Tween ease curve", [&] { eased = m_EaseCurve(std::clamp(f, 0.0f, 1.0f)); });
        return eased;
    }
    return EaseValue(m_Ease == Ease::Unset ? m_DefaultEase : m_Ease, f);
}

// The default has nothing inside a loop. Both results lie outside the loop, so NextEvent discards
// them.
int64_t TweenCore::InnerEvent(int64_t /*local*/, int dir) const { return dir > 0 ? Never : -Never; }

// ----- control -----

void TweenCore::Kill(bool complete)
{
    if (m_Killed || RefuseNested("Kill"))
        return;
    if (TargetGone()) {
        Silence();
        return;
    }
    // Only a completing kill has to wait. A plain kill from a callback terminates at once, and the
    // new generation stops the running walk. A waiting kill also replaces a waiting completion.
    if (complete && m_MoveDepth > 0) {
        // From inside one of its own callbacks: the running step finishes first, so nothing fires twice.
        m_Pending = Pending::Kill;
        return;
    }
    if (complete)
        CompleteNow();
    // A callback fired while completing may already have killed the tween.
    if (!m_Killed)
        Terminate(true);
}

void TweenCore::Complete()
{
    if (m_Killed || m_Complete || RefuseNested("Complete"))
        return;
    if (TargetGone()) {
        Silence();
        return;
    }
    if (m_MoveDepth > 0) {
        // A kill already waiting includes completion, so it must not be weakened to a plain
        // completion.
        if (m_Pending == Pending::None)
            m_Pending = Pending::Complete;
        return;
    }
    CompleteNow();
    if (m_Complete && m_AutoKill && !m_Killed)
        Terminate(true);
}

void TweenCore::Pause()
{
    if (!RefuseNested("Pause"))
        m_Playing = false;
}

void TweenCore::Play()
{
    if (!RefuseNested("Play"))
        m_Playing = true;
}

void TweenCore::Restart()
{
    if (m_Killed || RefuseNested("Restart"))
        return;
    // Called from a callback this also ends the step in progress, since the rewind takes a new
    // generation and the walk stops at its next check.
    RewindSilently();
    m_Playing = true;
}

void TweenCore::Rewind()
{
    if (m_Killed || RefuseNested("Rewind"))
        return;
    RewindSilently();
    m_Playing = false;
}

void TweenCore::Goto(int64_t micros, bool andPlay)
{
    if (m_Killed || RefuseNested("Goto"))
        return;
    // For endless loops Span is Never, so the room is practically unlimited. No auto-kill follows
    // the move, which is why a tween sent to its end stays.
    const int64_t room = Span() - m_Delay;
    MoveTo(m_Delay + std::clamp<int64_t>(micros, 0, room), false);
    m_Playing = andPlay;
}

void TweenCore::CompleteNow()
{
    if (m_Complete || m_Killed)
        return;
    if (EffectiveLoops() > 0) {
        MoveTo(Span(), true);
        return;
    }
    // Infinite loops finish the loop they are in.
    const int64_t p = std::max<int64_t>(0, m_Time - m_Delay);
    int64_t end = m_Delay + m_Duration;
    // Rounds up to the end of the current loop: with loops of 1000000, 2300000 goes to 3000000,
    // while exactly 2000000 stays. At the very start the first loop is played out.
    if (p > 0)
        end = m_Delay + (p % m_Duration == 0 ? p : (p / m_Duration + 1) * m_Duration);
    if (end != m_Time && !MoveTo(end, true))
        return;
    if (m_Killed || m_Complete)
        return;
    // WalkForward marks completion only for a finite loop count, so for endless loops the flag and
    // OnComplete are handled here.
    m_Complete = true;
    Notify(m_OnComplete, m_Generation);
}

void TweenCore::RewindSilently()
{
    ++m_Generation;
    // A completion still waiting belonged to the run being abandoned and must not finish the new
    // one.
    m_Pending = Pending::None;
    // Content is put back only if it was ever started and its target still exists, as restoring it
    // may write to that object.
    if (m_Started && !TargetGone())
        RewindContent();
    // Resets position and pass together: -1 makes the next walk enter the first loop as new,
    // including anything placed at time 0.
    m_Time = -1;
    m_Pass = -1;
    m_Complete = false;
}

void TweenCore::Terminate(bool fireOnKill)
{
    if (m_Killed)
        return;
    // Set before any callback runs, so a Kill from inside OnKill or from a child's callback
    // returns at once.
    m_Killed = true;
    ++m_Generation;
    KillChildren(fireOnKill);
    if (fireOnKill && m_OnKill) {
        TweenCallback keep = std::move(m_OnKill);
        Guard::Call("Tween kill callback", keep);
        if (!m_OnKill)
            m_OnKill = std::move(keep);
    }
}

void TweenCore::Silence() { Terminate(false); }

// Callbacks may capture handles that share ownership of this very core; clearing them breaks such
// cycles so that the memory can be freed.
void TweenCore::Release()
{
    m_EaseCurve = nullptr;
    m_OnStart = nullptr;
    m_OnUpdate = nullptr;
    m_OnStepComplete = nullptr;
    m_OnComplete = nullptr;
    m_OnKill = nullptr;
    ReleaseContent();
}

bool TweenCore::Notify(TweenCallback& callback, uint32_t generation)
{
    if (callback) {
        // Moved out while it runs, so the callback may replace itself.
        TweenCallback keep = std::move(callback);
        Guard::Call("Tween callback", keep);
        // A callback installed during the call wins; otherwise the old one goes back for the next
        // loop or restart.
        if (!callback)
            callback = std::move(keep);
    }
    return StillMine(generation);
}

// ----- playing -----

void TweenCore::Advance(int64_t deltaMicros)
{
    if (m_Killed || m_Complete || !m_Playing)
        return;
    if (TargetGone()) {
        Silence();
        return;
    }
    // The -1 before the start counts as 0, so the first step loses no time.
    const int64_t from = std::max<int64_t>(0, m_Time);
    const int64_t span = Span();
    // Compares the remaining time instead of adding first, so a step past the end lands exactly on
    // it: at 900 of 1000, a step of 250 goes to 1000.
    MoveTo(span - from <= deltaMicros ? span : from + deltaMicros, true);
    if (m_Complete && m_AutoKill && !m_Killed)
        Terminate(true);
}

bool TweenCore::MoveTo(int64_t target, bool fire)
{
    ++m_MoveDepth;
    bool ok = Move(target, fire);
    // Only the outermost move handles a waiting request; inner moves made from callbacks return
    // first.
    if (--m_MoveDepth > 0 || m_Pending == Pending::None)
        return ok;
    const Pending pending = m_Pending;
    m_Pending = Pending::None;
    if (m_Killed)
        return false;
    CompleteNow();
    // Inside a sequence a completed tween is not auto-killed, because the sequence may play it
    // again or backward.
    if (!m_Killed && (pending == Pending::Kill || (m_Complete && m_AutoKill && !m_Parent)))
        Terminate(true);
    // The waiting request has moved or ended the tween, so the caller must not go on with its old
    // plan.
    return false;
}

bool TweenCore::Move(int64_t target, bool fire)
{
    if (m_Killed)
        return false;
    if (TargetGone()) {
        Silence();
        return false;
    }
    // Numbering each move lets an outer walk notice that a callback has moved the tween again and
    // give up.
    const uint32_t generation = ++m_Generation;
    target = std::clamp<int64_t>(target, -1, Span());
    // No movement means no OnUpdate. An unstarted tween goes on, as it may still have to start
    // here.
    if (m_Started && target == m_Time)
        return true;

    if (target < m_Delay) {
        // Back before the start (a yoyo of the parent, Goto): show the start.
        if (m_Started && m_Time >= m_Delay && !WalkBackward(m_Time - m_Delay, 0, fire, generation))
            return false;
        m_Time = target;
        m_Complete = false;
        return true;
    }
    if (!m_Started) {
        // Set before Startup and OnStart run, so a move made from either does not start the tween
        // a second time.
        m_Started = true;
        Startup();
        if (m_Killed)
            return false;
        if (fire && !Notify(m_OnStart, generation))
            return false;
    }
    // From here positions leave out the delay; -1 marks coming from before the first loop, so that
    // events at 0 are crossed.
    const int64_t p0 = m_Time < m_Delay ? -1 : m_Time - m_Delay;
    const int64_t p1 = target - m_Delay;
    return p1 >= p0 ? WalkForward(p0, p1, fire, generation) : WalkBackward(p0, p1, fire, generation);
}

bool TweenCore::Mirrored(int64_t loop) const { return m_LoopType == LoopType::Yoyo && (loop & 1) != 0; }

// Turns a position within a loop into the position of the content, which runs backward in odd yoyo
// loops: with a length of 1000, 300 becomes 700. Positions just outside swap sides, so "before the
// start" becomes "past the end".
int64_t TweenCore::Mirror(int64_t local, int64_t loop) const
{
    if (!Mirrored(loop))
        return local;
    if (local < 0)
        return m_Duration + 1;
    if (local > m_Duration)
        return -1;
    return m_Duration - local;
}

bool TweenCore::WalkForward(int64_t p0, int64_t p1, bool fire, uint32_t generation)
{
    const int64_t dur = m_Duration;
    const int loops = EffectiveLoops();
    const bool restarts = m_LoopType != LoopType::Yoyo;
    int64_t cur = p0;
    while (true) {
        int64_t k = (cur <= 0 || dur == 0) ? 0 : cur / dur;
        // Loops may be skipped only when the content does not depend on being played through and
        // no OnStepComplete is due for the loops in between.
        if (Stateless() && dur > 0 && !(fire && m_OnStepComplete)) {
            // Nothing happens at the loop ends: go straight to the loop that holds p1.
            int64_t last = p1 <= 0 ? 0 : (p1 - 1) / dur;
            if (loops > 0)
                last = std::min<int64_t>(last, loops - 1);
            if (last > k) {
                k = last;
                cur = k * dur;
                m_Pass = k;
            }
        }
        const int64_t passStart = k * dur;
        const int64_t boundary = passStart + dur;
        const int64_t to = std::min(p1, boundary);
        int64_t from = cur - passStart;
        if (m_Pass != k) {
            // A restarting loop begins from content put back to its start; a yoyo loop carries on
            // from where the last one ended.
            if (k > 0 && restarts && !Stateless())
                RewindContent();
            // -1 puts the loop's first instant inside the pass. A yoyo turn starts at 0 because
            // that instant was already played as the end of the previous loop.
            from = (k > 0 && !restarts) ? 0 : -1;
            m_Pass = k;
        }
        PlayPass(Mirror(from, k), Mirror(to - passStart, k), static_cast<int>(k), fire);
        if (!StillMine(generation))
            return false;
        // Stored before the callbacks below, so they read the new position.
        m_Time = m_Delay + to;
        // OnUpdate fires once per move, at its destination, not at each loop end crossed.
        if (to == p1 && fire && !Notify(m_OnUpdate, generation))
            return false;
        if (to != boundary)
            return true;
        if (fire && !Notify(m_OnStepComplete, generation))
            return false;
        if (loops > 0 && k + 1 >= loops) {
            m_Complete = true;
            return !fire || Notify(m_OnComplete, generation);
        }
        if (to == p1)
            return true;
        cur = boundary;
    }
}

bool TweenCore::WalkBackward(int64_t p0, int64_t p1, bool fire, uint32_t generation)
{
    const int64_t dur = m_Duration;
    const int loops = EffectiveLoops();
    const bool restarts = m_LoopType != LoopType::Yoyo;
    m_Complete = false;
    int64_t cur = p0;
    while (true) {
        // Going backward, a loop end again belongs to the loop before it: from 2000 with loops of
        // 1000 the walk enters loop 1.
        int64_t k = (cur <= 0 || dur == 0) ? 0 : (cur - 1) / dur;
        if (loops > 0)
            k = std::min<int64_t>(k, loops - 1);
        if (Stateless() && dur > 0) {
            const int64_t first = p1 / dur;
            if (first < k) {
                k = first;
                cur = (k + 1) * dur;
                m_Pass = k;
            }
        }
        const int64_t passStart = k * dur;
        const int64_t to = std::max(p1, passStart);
        int64_t from = cur - passStart;
        if (m_Pass != k) {
            // Entering a restarting loop from its end: its content must stand at the end first.
            if (restarts && !Stateless())
                PlayPass(-1, dur, static_cast<int>(k), false);
            from = dur;
            m_Pass = k;
        }
        PlayPass(Mirror(from, k), Mirror(to - passStart, k), static_cast<int>(k), fire);
        // Loop ends crossed backward fire no OnStepComplete; the walk reports OnUpdate on arrival.
        if (!StillMine(generation))
            return false;
        m_Time = m_Delay + to;
        if (to == p1)
            return !fire || Notify(m_OnUpdate, generation);
        cur = passStart;
    }
}

// The next time after t (or before it, with dir negative) at which something can happen: the
// start, the end of the delay, a loop boundary or an event inside the content. Never or -Never
// means there is none that way.
int64_t TweenCore::NextEvent(int64_t t, int dir) const
{
    const int64_t dur = m_Duration;
    const int loops = EffectiveLoops();
    if (dir > 0) {
        if (t < 0)
            return 0;
        if (t < m_Delay)
            return m_Delay;
        if (dur == 0)
            return Never;
        const int64_t p = t - m_Delay;
        const int64_t k = p / dur;
        if (loops > 0 && k >= loops)
            return Never;
        int64_t best = m_Delay + (k + 1) * dur;
        const int64_t local = p - k * dur;
        const bool mirrored = Mirrored(k);
        // In a mirrored loop the content is asked from the mirrored position in the other
        // direction. With a delay of 200 and yoyo loops of 1000, t = 1500 is 300 into loop 1, so
        // the question starts at 700 going down; an event at 600 maps back to 1600, ahead of the
        // loop end at 2200.
        const int64_t e = InnerEvent(mirrored ? dur - local : local, mirrored ? -1 : 1);
        if (e > 0 && e < dur)
            best = std::min(best, m_Delay + k * dur + (mirrored ? dur - e : e));
        return best;
    }
    if (t <= 0)
        return -Never;
    if (t <= m_Delay)
        return 0;
    if (dur == 0)
        return m_Delay;
    const int64_t p = t - m_Delay;
    const int64_t k = (p - 1) / dur;
    // Beyond the last loop, the first thing met going backward is the tween's end.
    if (loops > 0 && k >= loops)
        return Span();
    int64_t best = m_Delay + k * dur;
    const int64_t local = p - k * dur;
    const bool mirrored = Mirrored(k);
    const int64_t e = InnerEvent(mirrored ? dur - local : local, mirrored ? 1 : -1);
    if (e > 0 && e < dur)
        best = std::max(best, m_Delay + k * dur + (mirrored ? dur - e : e));
    return best;
}

} // namespace engine
