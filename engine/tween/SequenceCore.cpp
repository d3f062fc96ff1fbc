/*
 * Builds a sequence's timeline and plays it. Adding calls first check that the sequence is still
 * editable, then place items sorted by start time and stretch the duration. During play, PlayPass
 * asks InnerEvent for the nearest event, moves children and fires callbacks up to it through
 * Visit, and repeats until the target time. User code may run in any Visit, so a generation number
 * taken at the start of the pass tells whether to go on.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

bool SequenceCore::Editable(const char* what) const
{
    if (IsKilled()) {
        Log::Warning("Sequence: {} ignored on a killed sequence", what);
        return false;
    }
    if (HasStarted() || IsNested()) {
        Log::Warning("Sequence: {} ignored; add to a sequence before it starts or joins another", what);
        return false;
    }
    return true;
}

// Checks everything before changing the tween, so a refused one stays as it was. On success the
// parent link is set, and the caller must place the tween.
bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween, const char* what)
{
    if (!Editable(what))
        return false;
    const char* problem = nullptr;
    if (!tween)
        problem = "an empty tween";
    else if (tween->IsKilled())
        problem = "a killed tween";
    else if (tween->IsNested())
        problem = "a tween already in a sequence";
    else if (tween->HasStarted())
        problem = "a tween that has started";
    else if (tween.get() == this)
        problem = "the sequence itself";
    for (const TweenCore* up = m_Parent; up && !problem; up = up->m_Parent)
        if (up == tween.get())
            problem = "a sequence that contains this one";
    if (problem) {
        Log::Warning("Sequence: {} of {} ignored", what, problem);
        return false;
    }
    // A loop count of 0 here means endless. It is settled before the callers ask for Span(), which
    // fixes where the child ends.
    if (tween->EffectiveLoops() == 0) {
        Log::Warning("Sequence: a child with infinite loops plays one loop");
        tween->m_Loops = 1;
    }
    tween->m_Parent = this;
    return true;
}

void SequenceCore::Place(Item item, bool first)
{
    const int64_t end = item.start + (item.tween ? item.tween->Span() : 0);
    m_Duration = std::max(m_Duration, end);
    // The upper bound puts an item after those with the same start, which keeps the order of
    // adding. With `first` it goes before them all, even when the prepended tween has no length.
    auto at = first ? m_Items.begin()
                    : std::upper_bound(m_Items.begin(), m_Items.end(), item.start,
                                       [](int64_t start, const Item& i) { return start < i.start; });
    m_Items.insert(at, std::move(item));
}

// Moves the last start too, so a later Join still finds the element it refers to.
void SequenceCore::Shift(int64_t by)
{
    for (Item& item : m_Items)
        item.start += by;
    m_Duration += by;
    m_LastStart += by;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween)
{
    if (!Adopt(tween, "Append"))
        return false;
    m_LastStart = m_Duration;
    Place({m_Duration, tween, nullptr});
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween)
{
    if (!Adopt(tween, "Prepend"))
        return false;
    // Runs only after Adopt has accepted the tween; a refusal must leave the other items in place.
    Shift(tween->Span());
    m_LastStart = 0;
    Place({0, tween, nullptr}, true);
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween)
{
    if (!Adopt(tween, "Join"))
        return false;
    // Leaves the last start alone, so several joins in a row share one start.
    Place({m_LastStart, tween, nullptr});
    return true;
}

bool SequenceCore::Insert(int64_t at, const std::shared_ptr<TweenCore>& tween)
{
    if (!Adopt(tween, "Insert"))
        return false;
    // Negative times count as 0. The item may lie past the current end, and Place then lengthens
    // the sequence.
    m_LastStart = std::max<int64_t>(0, at);
    Place({m_LastStart, tween, nullptr});
    return true;
}

void SequenceCore::AppendInterval(int64_t micros)
{
    if (!Editable("AppendInterval"))
        return;
    // An interval is no item, only a longer duration. Adding 200 to a length of 300 sets the last
    // start to 300 and the end to 500.
    m_LastStart = m_Duration;
    m_Duration += std::max<int64_t>(0, micros);
}

void SequenceCore::PrependInterval(int64_t micros)
{
    if (Editable("PrependInterval"))
        Shift(std::max<int64_t>(0, micros));
}

void SequenceCore::AppendCallback(TweenCallback callback)
{
    if (!Editable("AppendCallback"))
        return;
    m_LastStart = m_Duration;
    Place({m_Duration, nullptr, std::move(callback)});
}

void SequenceCore::InsertCallback(int64_t at, TweenCallback callback)
{
    if (!Editable("InsertCallback"))
        return;
    m_LastStart = std::max<int64_t>(0, at);
    Place({m_LastStart, nullptr, std::move(callback)});
}

// ----- playing -----

void SequenceCore::PlayPass(int64_t from, int64_t to, int /*loop*/, bool fire)
{
    const uint32_t generation = m_Generation;
    const int dir = to > from ? 1 : -1;
    const size_t count = m_Items.size();
    int64_t cur = from;
    // Step from event to event, so that whatever happens at one time happens before anything later. In each step,
    // children merely running through its end time move first, so callbacks there see them at that time; then the
    // callbacks and the children that start, end or loop there go in layout order (reversed when going backwards).
    while (cur != to) {
        // Without an event left this is Never or -Never, which the next test cuts back to the
        // target time.
        int64_t next = InnerEvent(cur, dir);
        if (dir > 0 ? next > to : next < to)
            next = to;
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t n = 0; n < count; ++n) {
                const size_t i = dir > 0 ? n : count - 1 - n;
                const Item& item = m_Items[i];
                // Child times count from the child's own start, hence the subtractions. Callbacks
                // always wait for the second pass, where Visit checks whether they were crossed.
                const bool eventful = !item.tween || item.tween->NextEvent(cur - item.start, dir) == next - item.start;
                if (eventful == (pass == 1) && !Visit(i, cur, next, dir, fire, generation))
                    return;
            }
        }
        cur = next;
    }
}

bool SequenceCore::Visit(size_t index, int64_t cur, int64_t next, int dir, bool fire, uint32_t generation)
{
    const Item& item = m_Items[index];
    if (!item.tween) {
        const int64_t t = item.start;
        // The time left behind is excluded and the time reached is included, so neighbouring steps
        // cannot fire a callback twice. Going 0 to 300 to 500, one at 300 fires in the first step
        // only.
        const bool crossed = dir > 0 ? (cur < t && t <= next) : (next <= t && t < cur);
        if (!crossed || !fire || !item.callback)
            return true;
        // Items do not change once the sequence has started, so the callback stays put while it runs.
        Guard::Call("Sequence callback", item.callback);
        return StillMine(generation);
    }
    TweenCore& child = *item.tween;
    // The time -1 lies just before the child's start, 0 being already inside it. For a start of
    // 200 and a span of 100, sequence times 150, 250 and 400 give -1, 50 and 100.
    const int64_t target = std::clamp<int64_t>(next - item.start, -1, child.Span());
    if (target == child.m_Time || child.IsKilled())
        return true;
    child.MoveTo(target, fire);
    return StillMine(generation);
}

void SequenceCore::RewindContent()
{
    // Last to first, so that children tweening the same value leave the earliest start value in place.
    for (size_t i = m_Items.size(); i-- > 0;) {
        TweenCore* child = m_Items[i].tween.get();
        // A child still before its start has changed nothing yet, so it is left out.
        if (child && !child->IsKilled() && child->m_Time >= 0)
            child->RewindSilently();
    }
}

// Finds the event nearest to `local` in the given direction, strictly beyond it; returning `local`
// itself would keep PlayPass from advancing.
int64_t SequenceCore::InnerEvent(int64_t local, int dir) const
{
    int64_t best = dir > 0 ? Never : -Never;
    for (const Item& item : m_Items) {
        int64_t e = item.start;
        if (item.tween) {
            const int64_t childEvent = item.tween->NextEvent(local - item.start, dir);
            // Tested before the start is added, since the sum would no longer equal the marker.
            if (childEvent == Never || childEvent == -Never)
                continue;
            e = item.start + childEvent;
        }
        if (dir > 0 ? (e > local && e < best) : (e < local && e > best))
            best = e;
    }
    return best;
}

void SequenceCore::KillChildren(bool fireOnKill)
{
    // Size and item are read anew on each turn, so the loop also ends properly if m_Items is
    // emptied meanwhile.
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (TweenCore* child = m_Items[i].tween.get())
            child->Terminate(fireOnKill);
}

// Others may still share ownership of a child, so each is told to release its content before the
// list lets go of it.
void SequenceCore::ReleaseContent()
{
    for (Item& item : m_Items)
        if (item.tween)
            item.tween->Release();
    m_Items.clear();
}

} // namespace engine
