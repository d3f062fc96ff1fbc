#include "game/board/CardGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/data/CardConstant.h"
#include "game/board/CardController.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"

#include <algorithm>
#include <numeric>

namespace game {

bool CardGroup::Create(const std::vector<LayoutPosition>& CardVec2Data, const std::vector<int>& CardValuePool,
    std::optional<std::vector<int>> propIndexList, const std::optional<std::vector<LayoutPosition>>& turnOverList,
    int levelID, GameMode gameMode)
{
    if (CardValuePool.size() < CardVec2Data.size()) {
        engine::Log::Error("Board of level {} not created: {} faces for {} positions", levelID, CardValuePool.size(),
            CardVec2Data.size());
        return false;
    }
    for (const engine::Ref<Card>& ref : CardList)
        if (Card* card = ref.Get())
            card->m_Group.Reset();
    CardList.clear();
    m_Orders.clear();
    m_Cells.clear();
    m_LayerCounts.clear();
    m_Layers.clear();
    m_IndexDirty = false;
    CardList.reserve(CardVec2Data.size());
    m_Orders.reserve(CardVec2Data.size());
    m_Cells.reserve(CardVec2Data.size());
    for (size_t i = 0; i < CardVec2Data.size(); ++i) {
        const LayoutPosition& p = CardVec2Data[i];
        const int layer = LayerOf(p);
        Card* card = MakeCard(GetTransform());
        card->Init(layer, CardValuePool[i], p[0], p[1], CanTurnOver(p, turnOverList));
        card->SetSlibingIndex(static_cast<int>(i));
        card->GetTransform()->SetLocalPosition(CardLocalPosition(p[0], p[1], layer));
        Append(card);
    }

    if (propIndexList) {
        if (propIndexList->empty()) {
            const CardController* controller = CardController::Instance.Get();
            const int luckyCount = controller ? controller->SpecialNum(levelID, gameMode) : 0;
            const std::vector<int> faces(CardValuePool.begin(), CardValuePool.begin() + CardVec2Data.size());
            *propIndexList = DrawLuckyIndices(faces, luckyCount);
        }
        for (const int index : *propIndexList) {
            if (index < 0 || static_cast<size_t>(index) >= CardList.size()) {
                engine::Log::Warning("Lucky index {} outside the board of {} tiles; skipped", index, CardList.size());
                continue;
            }
            CardList[index]->SetIsFindCardProp(true);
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

Card* CardGroup::UndoCard(const CrushedCard& originalCard)
{
    Card* card = MakeCard(GetTransform());
    card->Init(originalCard.GroupIndex, originalCard.Value, originalCard.Vec2.X, originalCard.Vec2.Y, false);
    card->SetSlibingIndex(originalCard.OrderIndex);
    card->GetTransform()->SetLocalPosition(
        CardLocalPosition(originalCard.Vec2.X, originalCard.Vec2.Y, originalCard.GroupIndex));
    Append(card);

    // Undo order: lower layers first, then ascending x - y. Ties keep their list order.
    struct Entry {
        int Layer;
        engine::Decimal Diagonal;
        engine::Ref<Card> Tile;
    };
    std::vector<Entry> entries;
    entries.reserve(CardList.size());
    for (const engine::Ref<Card>& ref : CardList)
        if (const Card* c = ref.Get())
            entries.push_back({c->GroupIndex, c->Vec2.X - c->Vec2.Y, ref});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.Layer != b.Layer ? a.Layer < b.Layer : a.Diagonal < b.Diagonal;
    });
    CardList.clear();
    m_Orders.clear();
    for (Entry& e : entries) {
        e.Tile->m_ListOrder = m_NextOrder++;
        m_Orders.push_back(e.Tile->m_ListOrder);
        CardList.push_back(std::move(e.Tile));
    }
    for (const engine::Ref<Card>& ref : CardList)
        ref->GetObject()->SetAsLastSibling();
    return card;
}

void CardGroup::Awake()
{
    EventManager::Instance().RegisterEvent(
        EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE, EventCallback(this, &CardGroup::ShowCardSuccess));
}

void CardGroup::OnDestroy()
{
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
    for (const engine::Ref<Card>& ref : CardList)
        if (Card* card = ref.Get())
            card->ShowCardSuccess();
}

Card* CardGroup::GetCard(const FloatVec2& Vec2) const
{
    EnsureIndex();
    Card* first = nullptr;
    for (const int layer : m_Layers) {
        const auto it = m_Cells.find({layer, Vec2.X, Vec2.Y});
        if (it == m_Cells.end())
            continue;
        Card* card = it->second.Get();
        if (card && (!first || card->m_ListOrder < first->m_ListOrder))
            first = card;
    }
    return first;
}

void CardGroup::RemoveCard(Card* CurCard)
{
    if (!CurCard || CurCard->m_Group.Get() != this)
        return;
    const auto it = std::lower_bound(m_Orders.begin(), m_Orders.end(), CurCard->m_ListOrder);
    if (it == m_Orders.end() || *it != CurCard->m_ListOrder)
        return;
    const auto at = it - m_Orders.begin();
    m_Orders.erase(it);
    CardList.erase(CardList.begin() + at);
    if (!m_IndexDirty)
        Unindex(CurCard);
    CurCard->m_Group.Reset();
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
        Card* card = it->second.Get();
        if (card && std::find(found.begin(), found.end(), card) == found.end())
            found.push_back(card);
    }
    std::sort(found.begin(), found.end(), [](const Card* a, const Card* b) { return a->m_ListOrder < b->m_ListOrder; });
    return found;
}

std::vector<Card*> CardGroup::GetShowedCardList() const
{
    std::vector<Card*> list;
    for (const engine::Ref<Card>& ref : CardList)
        if (Card* card = ref.Get(); card && !card->IsCover)
            list.push_back(card);
    return list;
}

std::vector<Card*> CardGroup::GetUpwardShowedCardList() const
{
    std::vector<Card*> list;
    for (const engine::Ref<Card>& ref : CardList)
        if (Card* card = ref.Get(); card && !card->IsCover && !card->isTurnOver)
            list.push_back(card);
    return list;
}

std::vector<Card*> CardGroup::GetTurnOverShowedCardList() const
{
    std::vector<Card*> list;
    for (const engine::Ref<Card>& ref : CardList)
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
    for (const engine::Ref<Card>& ref : CardList) {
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
    return it == m_Cells.end() ? nullptr : it->second.Get();
}

bool CardGroup::IsCovered(const BoardCell& tile, int groupCount) const
{
    EnsureIndex();
    return FreeRule::IsCovered(tile, groupCount, m_Layers, [this](const BoardCell& cell) {
        const auto it = m_Cells.find(cell);
        return it != m_Cells.end() && it->second;
    });
}

const std::vector<int>& CardGroup::Layers() const
{
    EnsureIndex();
    return m_Layers;
}

engine::Vector3 CardGroup::CardLocalPosition(const engine::Decimal& x, const engine::Decimal& y, int layer)
{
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

void CardGroup::Append(Card* card)
{
    card->m_Group = this;
    card->m_ListOrder = m_NextOrder++;
    CardList.emplace_back(card);
    m_Orders.push_back(card->m_ListOrder);
    if (!m_IndexDirty)
        Index(card);
}

void CardGroup::Index(Card* card) const
{
    m_Cells.emplace(BoardCell{card->GroupIndex, card->Vec2.X, card->Vec2.Y}, card);
    if (m_LayerCounts[card->GroupIndex]++ == 0)
        m_Layers.insert(std::lower_bound(m_Layers.begin(), m_Layers.end(), card->GroupIndex), card->GroupIndex);
}

void CardGroup::Unindex(Card* card) const
{
    const auto it = m_Cells.find({card->GroupIndex, card->Vec2.X, card->Vec2.Y});
    if (it != m_Cells.end() && it->second.Get() == card)
        m_Cells.erase(it);
    const auto layer = m_LayerCounts.find(card->GroupIndex);
    if (layer != m_LayerCounts.end() && --layer->second == 0) {
        m_LayerCounts.erase(layer);
        m_Layers.erase(std::find(m_Layers.begin(), m_Layers.end(), card->GroupIndex));
    }
}

void CardGroup::EnsureIndex() const
{
    if (!m_IndexDirty)
        return;
    m_Cells.clear();
    m_LayerCounts.clear();
    m_Layers.clear();
    for (const engine::Ref<Card>& ref : CardList)
        if (Card* card = ref.Get())
            Index(card);
    m_IndexDirty = false;
}

} // namespace game
