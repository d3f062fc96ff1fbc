#pragma once

#include "engine/core/Engine.h"
#include "game/board/CardDealer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The dealers of the last few layouts dealt under one engine, so that a level start, its shuffles and its revives
// learn the layout's blocking relation once: a deal of the same positions reuses the layout's dealer, and a deal of
// some of them (the live tiles of a shuffle) deals that part with the same relation. Entries are keyed by the
// positions themselves, written alike, and hold their own copy of them, so a new level, a reset board or a changed
// layout can only miss, never be served another layout's relation; the faces are those of a fresh dealer, draw for
// draw. The cache is one of the engine's subsystems and goes with it. Main thread only.
class CardDealerCache : public engine::EngineSubsystem {
public:
    // Layouts kept; the one used longest ago makes room for a new one.
    static constexpr size_t kCapacity = 4;

    // CardDealer::Deal for `positions`, through the running engine's cache, or a one-off dealer when no engine runs.
    static std::optional<std::vector<int>> Deal(const std::vector<int>& faces,
        const std::vector<LayoutPosition>& positions, int groupCount, int passSize,
        std::vector<CardDealer::Pair>* pairs = nullptr, std::string* problem = nullptr);

    // The same through this cache.
    std::optional<std::vector<int>> DealCached(const std::vector<int>& faces,
        const std::vector<LayoutPosition>& positions, int groupCount, int passSize,
        std::vector<CardDealer::Pair>* pairs = nullptr, std::string* problem = nullptr);

    size_t Size() const { return m_Entries.size(); }
    // Layouts learned so far, hits excluded.
    int Learned() const { return m_Learned; }
    void Clear() { m_Entries.clear(); }

private:
    // Most recently used first.
    std::vector<std::unique_ptr<CardDealer>> m_Entries;
    std::vector<int> m_Members;
    int m_Learned = 0;
};

} // namespace game
