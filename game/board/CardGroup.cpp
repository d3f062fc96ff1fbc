/*
 * Keeps a board's tiles in a slotted list and answers which of them are blocked. Adding a tile, or
 * a change of its place, marks the index dirty; the next query that needs it rebuilds cells,
 * layers, nodes and edges in one pass, while a removal patches a current index instead. Free tiles
 * are filed per face separately, through Recount and Uncount. Each tile stores its own slot, node
 * number, rebuild number and counted face, so list and tiles have to be changed together. Create
 * and UndoCard append tiles, and RemoveCard takes them out through Unlist.
 */
#include "game/board/CardGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/board/CardController.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/data/CardConstant.h"

#include <algorithm>
#include <numeric>

namespace game {

bool CardGroup::Create(const std::vector<LayoutPosition>& CardVec2Data, const std::vector<int>& CardValuePool,
    std::optional<std::vector<int>> propIndexList, const std::optional<std::vector<LayoutPosition>>& turnOverList,
    int levelID, GameMode gameMode)
{
    // Checked before anything is cleared, so a refused call leaves the current tiles in place.
    if (CardValuePool.size() < CardVec2Data.size()) {
        engine::Log::Error("Board of level {} not created: {} faces for {} positions", levelID, CardValuePool.size(),
            CardVec2Data.size());
        return false;
    }
    // Cutting the old tiles' link first makes a later RemoveCard on one of them return at its
    // group test; their stored slots would otherwise be read against the new list.
    for (const engine::Ref<Card>& ref : m_List)
        if (Card* card = ref.Get())
            card->m_Group.Reset();
    m_List.clear();
    m_Holes = 0;
    m_Count = 0;
    m_FreeByFace.clear();
    m_FacesWithFreePair = 0;
    m_IndexDirty = true;
    m_List.reserve(CardVec2Data.size());
    for (size_t i = 0; i < CardVec2Data.size(); ++i) {
        const LayoutPosition& p = CardVec2Data[i];
        const int layer = LayerOf(p);
        Card* card = MakeCard(GetTransform());
        Append(card);
        card->Init(layer, CardValuePool[i], p[0], p[1], CanTurnOver(p, turnOverList));
        card->SetSlibingIndex(static_cast<int>(i));
        card->GetTransform()->SetLocalPosition(CardLocalPosition(p[0], p[1], layer));
    }
    EnsureIndex();

    if (propIndexList) {
        if (propIndexList->empty()) {
            const CardController* controller = CardController::Instance.Get();
            const int luckyCount = controller ? controller->SpecialNum(levelID, gameMode) : 0;
            // The pool may hold more faces than there are positions; cutting it to the position
            // count keeps drawn indices on real tiles.
            const std::vector<int> faces(CardValuePool.begin(), CardValuePool.begin() + CardVec2Data.size());
            *propIndexList = DrawLuckyIndices(faces, luckyCount);
        }
        for (const int index : *propIndexList) {
            if (index < 0 || static_cast<size_t>(index) >= m_List.size()) {
                engine::Log::Warning("Lucky index {} outside the board of {} tiles; skipped", index, m_List.size());
                continue;
            }
            m_List[index]->SetIsFindCardProp(true);
        }
    }
    return true;
}

bool CardGroup::CanTurnOver(const LayoutPosition& card, const std::optional<std::vector<LayoutPosition>>& turnOverList)
{
    if (!turnOverList || turnOverList->empty())
        return false;
    return std::find(turnOverList->begin(), turnOverList->end(), card) != turnOverList->end();
}

// With 10 values the first draw picks position 7, 8 or 9; the 9 left then give 6.3, so the second
// picks 6, 7 or 8 of those. The chosen candidate is erased before the face test, so a repeated
// face uses up its draw and the result can be shorter than luckyCount.
std::vector<int> CardGroup::DrawLuckyIndices(const std::vector<int>& values, int luckyCount)
{
    std::vector<int> candidates(values.size());
    std::iota(candidates.begin(), candidates.end(), 0);
    std::vector<int> chosenFaces;
    std::vector<int> lucky;
    for (int draw = 0; draw < luckyCount && !candidates.empty(); ++draw) {
        const int count = static_cast<int>(candidates.size());
        // Single precision on purpose: the product is rounded to a float before it is truncated.
        const float lowest = 0.7f * static_cast<float>(count);
        const int p = engine::Random::Range(static_cast<int>(lowest), count);
        const int index = candidates[p];
        candidates.erase(candidates.begin() + p);
        if (std::find(chosenFaces.begin(), chosenFaces.end(), values[index]) != chosenFaces.end())
            continue;
        chosenFaces.push_back(values[index]);
        lucky.push_back(index);
    }
    return lucky;
}

// The layer limit is built into the blocker counters during the rebuild, so a new limit makes them
// stale.
void CardGroup::SetGroupCount(int groupCount)
{
    if (groupCount != m_GroupCount) {
        m_GroupCount = groupCount;
        m_IndexDirty = true;
    }
}

Card* CardGroup::UndoCard(const CrushedCard& originalCard)
{
    Card* card = MakeCard(GetTransform());
    Append(card);
    card->Init(originalCard.GroupIndex, originalCard.Value, originalCard.Vec2.X, originalCard.Vec2.Y, false);
    card->SetSlibingIndex(originalCard.OrderIndex);
    card->GetTransform()->SetLocalPosition(
        CardLocalPosition(originalCard.Vec2.X, originalCard.Vec2.Y, originalCard.GroupIndex));
    m_IndexDirty = true;

    // Undo order: lower layers first, then ascending x - y. Ties keep their list order.
    struct Entry {
        int Layer;
        engine::Decimal Diagonal;
        engine::Ref<Card> Tile;
    };
    // Moving the handles out of the list drops its empty slots, which is why the hole count
    // restarts at zero and each slot number is written again below. On one layer, tiles at (4, 2)
    // and (6, 4) both have diagonal 2 and keep their earlier order.
    std::vector<Entry> entries;
    entries.reserve(m_Count);
    for (engine::Ref<Card>& ref : m_List)
        if (const Card* c = ref.Get())
            entries.push_back({c->GroupIndex, c->Vec2.X - c->Vec2.Y, std::move(ref)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.Layer != b.Layer ? a.Layer < b.Layer : a.Diagonal < b.Diagonal;
    });
    m_List.clear();
    m_Holes = 0;
    for (Entry& e : entries) {
        e.Tile->m_Slot = m_List.size();
        m_List.push_back(std::move(e.Tile));
    }
    for (const engine::Ref<Card>& ref : m_List)
        ref->GetObject()->SetAsLastSibling();
    return card;
}

void CardGroup::Awake()
{
    EventManager::Instance().RegisterEvent(
        EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE, EventCallback(this, &CardGroup::ShowCardSuccess));
    m_Listening = true;
}

void CardGroup::OnDestroy()
{
    StopListening();
}

// Both the board and OnDestroy may call this; the flag makes the second call do nothing. The event
// manager can be gone by then, so its existence is tested before Instance().
void CardGroup::StopListening()
{
    if (!m_Listening)
        return;
    m_Listening = false;
    if (!EventManager::CheckInstance())
        return;
    EventManager::Instance().RemoveEvent(
        EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE, EventCallback(this, &CardGroup::ShowCardSuccess));
}

void CardGroup::ShowCardSuccess(const EventInfo& /*Info*/)
{
    ShowCardSuccess();
}

void CardGroup::ShowCardSuccess()
{
    // A tile's refresh may not change the list, but copy the handles so that it could.
    const std::vector<engine::Ref<Card>> tiles = GetCardList();
    for (const engine::Ref<Card>& ref : tiles)
        if (Card* card = ref.Get())
            card->ShowCardSuccess();
}

// Looks once per layer and keeps the tile with the lowest slot, so list order decides and not
// height: slot 5 on layer 0 wins over slot 12 on layer 3.
Card* CardGroup::GetCard(const FloatVec2& Vec2) const
{
    EnsureIndex();
    Card* first = nullptr;
    for (const int layer : m_Layers) {
        const auto it = m_Cells.find({layer, Vec2.X, Vec2.Y});
        if (it == m_Cells.end())
            continue;
        Card* card = it->second;
        if (!first || card->m_Slot < first->m_Slot)
            first = card;
    }
    return first;
}

void CardGroup::RemoveCard(Card* CurCard)
{
    if (!CurCard || CurCard->m_Group.Get() != this)
        return;
    // A node number belongs to the rebuild that gave it, so it is used here only while the epochs
    // match and the index is current. Otherwise the index is marked dirty and the next query
    // counts afresh without this tile.
    if (!m_IndexDirty && CurCard->m_Epoch == m_Epoch && CurCard->m_Node >= 0) {
        Node& node = m_Nodes[static_cast<size_t>(CurCard->m_Node)];
        // RebuildIndex adds blockers for layers below the limit and no others; subtracting under
        // the same test keeps the counters from going negative.
        const bool counts = CurCard->GroupIndex < m_GroupCount;
        if (counts) {
            for (int e = node.EdgeStart; e < node.EdgeEnd; ++e) {
                const Edge& edge = m_Edges[static_cast<size_t>(e)];
                Node& blocked = m_Nodes[static_cast<size_t>(edge.Node)];
                if (!blocked.Tile)
                    continue;
                (edge.Type == Side::Right ? blocked.Right : edge.Type == Side::Left ? blocked.Left : blocked.Above)--;
            }
        }
        // The node keeps its edge range after its tile is cleared, which lets BlockedBy answer for
        // the removed tile until the index goes stale.
        node.Tile = nullptr;
        const auto cell = m_Cells.find({CurCard->GroupIndex, CurCard->Vec2.X, CurCard->Vec2.Y});
        if (cell != m_Cells.end() && cell->second == CurCard)
            m_Cells.erase(cell);
        const auto layer = m_LayerCounts.find(CurCard->GroupIndex);
        if (layer != m_LayerCounts.end() && --layer->second == 0) {
            m_LayerCounts.erase(layer);
            m_Layers.erase(std::find(m_Layers.begin(), m_Layers.end(), CurCard->GroupIndex));
        }
    } else {
        m_IndexDirty = true;
    }
    Unlist(CurCard);
}

// The free count goes first, as it holds a raw pointer to the tile that must not outlive its
// listing. With 100 slots the list is compacted at the 51st hole; with 20 slots it takes 17,
// because of the lower bound.
void CardGroup::Unlist(Card* card)
{
    Uncount(card);
    if (card->m_Slot < m_List.size() && m_List[card->m_Slot] == card) {
        m_List[card->m_Slot].Reset();
        ++m_Holes;
        --m_Count;
    }
    card->m_Group.Reset();
    // Compacting once half the slots are empty keeps a removal O(1) over a play-through.
    if (m_Holes > 16 && m_Holes * 2 > m_List.size())
        Compact();
}

// Shifts live tiles down in order and rewrites their slots. Since `to` never passes `from`, no
// unread slot is overwritten. Node numbers are separate from slots, so the index stays valid.
void CardGroup::Compact() const
{
    if (m_Holes == 0)
        return;
    size_t to = 0;
    for (size_t from = 0; from < m_List.size(); ++from) {
        Card* card = m_List[from].Get();
        if (!card)
            continue;
        card->m_Slot = to;
        if (to != from)
            m_List[to] = std::move(m_List[from]);
        ++to;
    }
    m_List.resize(to);
    m_Holes = 0;
}

const std::vector<engine::Ref<Card>>& CardGroup::GetCardList() const
{
    // Tiles destroyed while listed have left through Card::OnDestroy; a slot whose tile is gone is a hole.
    Compact();
    return m_List;
}

std::vector<Card*> CardGroup::GetCardList(const std::vector<FloatVec2>& Vec2List, int groupIndex) const
{
    EnsureIndex();
    std::vector<Card*> found;
    if (m_LayerCounts.find(groupIndex) == m_LayerCounts.end())
        return found;
    for (const FloatVec2& v : Vec2List) {
        const auto it = m_Cells.find({groupIndex, v.X, v.Y});
        if (it == m_Cells.end())
            continue;
        Card* card = it->second;
        if (std::find(found.begin(), found.end(), card) == found.end())
            found.push_back(card);
    }
    std::sort(found.begin(), found.end(), [](const Card* a, const Card* b) { return a->m_Slot < b->m_Slot; });
    return found;
}

std::vector<Card*> CardGroup::GetShowedCardList() const
{
    std::vector<Card*> list;
    for (const engine::Ref<Card>& ref : m_List)
        if (Card* card = ref.Get(); card && !card->IsCover)
            list.push_back(card);
    return list;
}

std::vector<Card*> CardGroup::GetUpwardShowedCardList() const
{
    std::vector<Card*> list;
    for (const engine::Ref<Card>& ref : m_List)
        if (Card* card = ref.Get(); card && !card->IsCover && !card->isTurnOver)
            list.push_back(card);
    return list;
}

std::vector<Card*> CardGroup::GetTurnOverShowedCardList() const
{
    std::vector<Card*> list;
    for (const engine::Ref<Card>& ref : m_List)
        if (Card* card = ref.Get(); card && !card->IsCover && card->isTurnOver)
            list.push_back(card);
    return list;
}

void CardGroup::GetCoveredCardList(
    std::vector<Card*>& showList, std::vector<Card*>& coverList, std::vector<Card*>& propList) const
{
    showList.clear();
    coverList.clear();
    propList.clear();
    for (const engine::Ref<Card>& ref : m_List) {
        Card* card = ref.Get();
        if (!card)
            continue;
        if (card->IsFindCardProp)
            propList.push_back(card);
        else if (card->IsCover)
            coverList.push_back(card);
        else
            showList.push_back(card);
    }
}

Card* CardGroup::GetCardAt(const BoardCell& cell) const
{
    EnsureIndex();
    const auto it = m_Cells.find(cell);
    return it == m_Cells.end() ? nullptr : it->second;
}

// Works from cells alone, so `tile` may be a place with no listed tile on it; the layer limit is
// the caller's and not m_GroupCount.
bool CardGroup::IsCovered(const BoardCell& tile, int groupCount) const
{
    EnsureIndex();
    return FreeRule::IsCovered(
        tile, groupCount, m_Layers, [this](const BoardCell& cell) { return m_Cells.find(cell) != m_Cells.end(); });
}

std::optional<bool> CardGroup::IsCoveredListed(const Card* card) const
{
    if (!card || card->m_Group.Get() != this)
        return std::nullopt;
    EnsureIndex();
    if (card->m_Epoch != m_Epoch || card->m_Node < 0)
        return std::nullopt;
    // Right 2 and Left 0 leave the tile free, Right 1 and Left 1 cover it, and a single tile above
    // is enough on its own.
    const Node& node = m_Nodes[static_cast<size_t>(card->m_Node)];
    return node.Above > 0 || (node.Right > 0 && node.Left > 0);
}

std::optional<std::vector<Card*>> CardGroup::BlockedBy(const Card* removed) const
{
    // There is no EnsureIndex here: a rebuild would renumber the nodes and lose the removed tile's
    // edges, so a dirty index gives nothing. The edges ignore the layer limit, so the result can
    // include tiles the removed one was not counted against.
    if (!removed || m_IndexDirty || removed->m_Epoch != m_Epoch || removed->m_Node < 0)
        return std::nullopt;
    const Node& node = m_Nodes[static_cast<size_t>(removed->m_Node)];
    std::vector<Card*> blocked;
    blocked.reserve(static_cast<size_t>(node.EdgeEnd - node.EdgeStart));
    for (int e = node.EdgeStart; e < node.EdgeEnd; ++e)
        if (Card* tile = m_Nodes[static_cast<size_t>(m_Edges[static_cast<size_t>(e)].Node)].Tile)
            blocked.push_back(tile);
    return blocked;
}

const std::vector<Card*>& CardGroup::FreeTilesOf(int face) const
{
    static const std::vector<Card*> kNone;
    const auto it = m_FreeByFace.find(face);
    return it == m_FreeByFace.end() ? kNone : it->second;
}

const std::vector<int>& CardGroup::Layers() const
{
    EnsureIndex();
    return m_Layers;
}

engine::Vector3 CardGroup::CardLocalPosition(const engine::Decimal& x, const engine::Decimal& y, int layer)
{
    // x and y count half tiles. By the header's numbers, x = 2, y = 1 on layer 1 gives 25.5 + 197
    // - 17 = 205.5 and 136 + 35 = 171.
    return {CardConstant::CardGroupOffsetForShadowX + x.ToFloat() * CardConstant::CardWidth * 0.5f
                + CardConstant::CardGroupOffsetX * static_cast<float>(layer),
        CardConstant::CardGroupOffsetForShadowY + y.ToFloat() * CardConstant::CardHeight * 0.5f
            + CardConstant::CardGroupOffsetY * static_cast<float>(layer),
        0};
}

Card* CardGroup::MakeCard(engine::Transform* parent)
{
    if (CardController* controller = CardController::Instance.Get())
        return controller->CreateCard(parent);
    return engine::Object::Create("Card", parent->GetObject())->AddComponent<Card>();
}

// Group and slot are set before Recount, which files a tile as free only if its group is this one.
// Node -1 means the tile has no node until the next rebuild.
void CardGroup::Append(Card* card)
{
    card->m_Group = this;
    card->m_Slot = m_List.size();
    card->m_Node = -1;
    m_List.emplace_back(card);
    ++m_Count;
    m_IndexDirty = true;
    Recount(card);
}

void CardGroup::AddFree(Card* card, int face)
{
    std::vector<Card*>& tiles = m_FreeByFace[face];
    tiles.push_back(card);
    // Counted at the step from one tile to two; a third changes nothing, and RemoveFree takes it
    // back at the step from two to one.
    if (tiles.size() == 2)
        ++m_FacesWithFreePair;
    card->m_CountedFree = true;
    card->m_CountedFace = face;
}

void CardGroup::RemoveFree(Card* card, int face)
{
    std::vector<Card*>& tiles = m_FreeByFace[face];
    const auto it = std::find(tiles.begin(), tiles.end(), card);
    if (it != tiles.end()) {
        *it = tiles.back();
        tiles.pop_back();
        if (tiles.size() == 1)
            --m_FacesWithFreePair;
    }
    card->m_CountedFree = false;
}

// Brings the tile's filing in line with its present state. If it was counted under face 5 and now
// has 8, it leaves 5 by the remembered m_CountedFace and is then added under 8; if nothing
// changed, nothing happens.
void CardGroup::Recount(Card* card)
{
    const bool free = card->m_Group.Get() == this && !card->IsCover;
    if (card->m_CountedFree && (!free || card->m_CountedFace != card->Value))
        RemoveFree(card, card->m_CountedFace);
    if (free && !card->m_CountedFree)
        AddFree(card, card->Value);
}

void CardGroup::Uncount(Card* card)
{
    if (card->m_CountedFree)
        RemoveFree(card, card->m_CountedFace);
}

// Rebuilding on demand lets several changes in a row cost a single rebuild.
void CardGroup::EnsureIndex() const
{
    if (m_IndexDirty)
        RebuildIndex();
}

void CardGroup::RebuildIndex() const
{
    // Compacting first leaves no empty slot, so the loop below can use each tile without a null
    // test and node i matches slot i.
    Compact();
    m_IndexDirty = false;
    ++m_Epoch;
    m_Cells.clear();
    m_Cells.reserve(m_List.size());
    m_LayerCounts.clear();
    m_Layers.clear();
    m_Nodes.assign(m_List.size(), Node{});
    m_Edges.clear();
    for (size_t i = 0; i < m_List.size(); ++i) {
        Card* card = m_List[i].Get();
        card->m_Node = static_cast<int>(i);
        card->m_Epoch = m_Epoch;
        m_Nodes[i].Tile = card;
        // emplace keeps the first tile when two share a cell, so the later one gets a node but is
        // not found by cell.
        m_Cells.emplace(BoardCell{card->GroupIndex, card->Vec2.X, card->Vec2.Y}, card);
        if (m_LayerCounts[card->GroupIndex]++ == 0)
            m_Layers.push_back(card->GroupIndex);
    }
    std::sort(m_Layers.begin(), m_Layers.end());

    // Edges from each tile to the tiles it blocks: beside it on its layer (it is their right neighbour when they
    // lie on its left cells), and under it on lower layers.
    const auto link = [this](const BoardCell& at, int layer, const FreeRule::CellOffset* cells, size_t count,
                          Side side) {
        for (size_t c = 0; c < count; ++c) {
            const auto it = m_Cells.find(FreeRule::Neighbour(at, layer, cells[c]));
            if (it == m_Cells.end())
                continue;
            m_Edges.push_back({it->second->m_Node, side});
        }
    };
    for (Node& node : m_Nodes) {
        const Card* card = node.Tile;
        const BoardCell at{card->GroupIndex, card->Vec2.X, card->Vec2.Y};
        // A tile's edges are pushed in one stretch, so two indices describe them. A tile with one
        // left neighbour and two tiles under it gets, say, edges 10 to 12 and an EdgeEnd of 13.
        node.EdgeStart = static_cast<int>(m_Edges.size());
        link(at, at.Layer, FreeRule::kLeftCells, 3, Side::Right);
        link(at, at.Layer, FreeRule::kRightCells, 3, Side::Left);
        for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer)
            if (*layer < at.Layer)
                link(at, *layer, FreeRule::kNineCells, 9, Side::Above);
        node.EdgeEnd = static_cast<int>(m_Edges.size());
        if (at.Layer >= m_GroupCount)
            continue; // a layer the free rule does not examine blocks nothing
        for (int e = node.EdgeStart; e < node.EdgeEnd; ++e) {
            const Edge& edge = m_Edges[static_cast<size_t>(e)];
            Node& blocked = m_Nodes[static_cast<size_t>(edge.Node)];
            (edge.Type == Side::Right ? blocked.Right : edge.Type == Side::Left ? blocked.Left : blocked.Above)++;
        }
    }
}

} // namespace game
