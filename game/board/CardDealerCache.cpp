/*
 * Deals faces onto a layout with a dealer that already knows it, building one when none does. The
 * static entry hands over to the running engine's cache; without an engine it uses a throwaway
 * dealer. The cached path scans the kept entries, moves the hit to the front and deals from it.
 */
#include "game/board/CardDealerCache.h"

#include <algorithm>

namespace game {

std::optional<std::vector<int>> CardDealerCache::Deal(const std::vector<int>& faces,
    const std::vector<LayoutPosition>& positions, int groupCount, int passSize, std::vector<CardDealer::Pair>* pairs,
    std::string* problem)
{
    if (engine::Engine* running = engine::Engine::Current())
        return running->Subsystem<CardDealerCache>().DealCached(faces, positions, groupCount, passSize, pairs, problem);
    CardDealer dealer(positions, groupCount);
    return dealer.Deal(faces, passSize, pairs, problem);
}

std::optional<std::vector<int>> CardDealerCache::DealCached(const std::vector<int>& faces,
    const std::vector<LayoutPosition>& positions, int groupCount, int passSize, std::vector<CardDealer::Pair>* pairs,
    std::string* problem)
{
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        CardDealer& dealer = *m_Entries[i];
        const bool whole = dealer.Is(positions, groupCount);
        if (!whole && !dealer.Locate(positions, groupCount, m_Members))
            continue;
        // With i = 2 the entries A B C D become C A B D. The vector moves owning pointers, so
        // `dealer` still refers to the same object afterwards.
        std::rotate(m_Entries.begin(), m_Entries.begin() + static_cast<std::ptrdiff_t>(i),
            m_Entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return whole ? dealer.Deal(faces, passSize, pairs, problem)
                     : dealer.DealSubset(m_Members, faces, passSize, pairs, problem);
    }
    if (m_Entries.size() >= kCapacity)
        m_Entries.pop_back();
    m_Entries.insert(m_Entries.begin(), std::make_unique<CardDealer>(positions, groupCount));
    ++m_Learned;
    return m_Entries.front()->Deal(faces, passSize, pairs, problem);
}

} // namespace game
