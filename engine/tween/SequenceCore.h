#pragma once

#include "engine/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace engine {

// The timeline of a sequence: tweens, nested sequences and callbacks placed at times, played as one tween.
// Children are moved in event order (starts, loop ends, ends, callbacks), so callbacks and completions come in the
// order of their times even when one frame jumps over several; at one time they go in layout order (by start, then
// in the order they were added), and a callback sees every child that runs through its time at that time.
// Children can only be added before the sequence starts. The sequence's own ease is not used.
class SequenceCore : public TweenCore {
public:
    SequenceCore() = default;

    // Each returns false (and logs why) when the tween cannot be added: empty, killed, started, already in a
    // sequence, the sequence itself or one of its parents. Infinite loops of a child become one loop.
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    // Starts with the element added last (tween, interval or callback).
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(int64_t at, const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(int64_t micros);
    void PrependInterval(int64_t micros);
    void AppendCallback(TweenCallback callback);
    void InsertCallback(int64_t at, TweenCallback callback);

    size_t ChildCount() const { return m_Items.size(); }

protected:
    void PlayPass(int64_t from, int64_t to, int loop, bool fire) override;
    void RewindContent() override;
    int64_t InnerEvent(int64_t local, int dir) const override;
    bool Stateless() const override { return false; }
    void KillChildren(bool fireOnKill) override;
    void ReleaseContent() override;

private:
    struct Item {
        int64_t start = 0;
        std::shared_ptr<TweenCore> tween; // nothing for a callback
        TweenCallback callback;
    };

    bool Editable(const char* what) const;
    bool Adopt(const std::shared_ptr<TweenCore>& tween, const char* what);
    void Place(Item item, bool first = false);
    void Shift(int64_t by);
    bool Visit(size_t index, int64_t cur, int64_t next, int dir, bool fire, uint32_t generation);

    std::vector<Item> m_Items; // by start time; equal starts in the order they were added
    int64_t m_LastStart = 0;
};

} // namespace engine
