#include "game/board/CardController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/board/CardDealerCache.h"
#include "game/board/FreeRule.h"
#include "game/board/LayoutIndex.h"
#include "game/data/CardConstant.h"
#include "game/data/DataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace game {

namespace {

bool Fail(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
    return false;
}

std::string PositionText(const LayoutPosition& p)
{
    return fmt::format("({}, {}, {})", p[0], p[1], p[2]);
}

constexpr int kNearX = 14;
constexpr int kNearY = 12;

struct PositionHash {
    size_t operator()(const LayoutPosition& p) const noexcept
    {
        size_t h = p[0].Hash();
        h ^= p[1].Hash() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= p[2].Hash() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h;
    }
};

using PositionSet = std::unordered_set<LayoutPosition, PositionHash>;

void EraseFirst(std::vector<LayoutPosition>& list, const LayoutPosition& p)
{
    if (const auto it = std::find(list.begin(), list.end(), p); it != list.end())
        list.erase(it);
}

void EraseAll(std::vector<LayoutPosition>& list, const LayoutPosition& p)
{
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

// The whole number at or below the value, held within +-2^62 so that a neighbouring bucket key never overflows.
// Clamping keeps nearby values at most as many buckets apart as their whole numbers are.
int64_t Floor(const engine::Decimal& value)
{
    constexpr int64_t kLimit = int64_t{1} << 62;
    if (value >= engine::Decimal(kLimit))
        return kLimit;
    if (value <= engine::Decimal(-kLimit))
        return -kLimit;
    const int64_t whole = value.ToInt64();
    return value.IsNegative() && !value.IsInteger() ? whole - 1 : whole;
}

std::vector<FloatVec2> Cells(const BoardCell& around, const FreeRule::CellOffset* offsets, size_t count)
{
    std::vector<FloatVec2> cells;
    cells.reserve(count);
    for (size_t i = 0; i < count; ++i)
        cells.emplace_back(FreeRule::Shift(around.X, offsets[i].dx), FreeRule::Shift(around.Y, offsets[i].dy));
    return cells;
}

// Picks for the mirrored face-down choice: by the number already picked, which position comes next.
using Pick = LayoutPosition (*)(const std::vector<LayoutPosition>&);

std::vector<LayoutPosition> MirroredPicks(
    std::vector<LayoutPosition>& cardList, int count, Pick (*choose)(size_t picked), bool verticalAxis)
{
    std::vector<LayoutPosition> picked;
    while (static_cast<int>(picked.size()) < count && !cardList.empty()) {
        const LayoutPosition pick = choose(picked.size())(cardList);
        picked.push_back(pick);
        EraseFirst(cardList, pick);
        const engine::Decimal& across = verticalAxis ? pick[0] : pick[1];
        if (!across.IsZero()) {
            const LayoutPosition mirror =
                verticalAxis ? LayoutPosition{-pick[0], pick[1], pick[2]} : LayoutPosition{pick[0], -pick[1], pick[2]};
            picked.push_back(mirror);
            EraseAll(cardList, mirror);
        }
    }
    return picked;
}

} // namespace

void CardController::Awake()
{
    Instance = this;
    CrushCardList.clear();
}

void CardController::OnDestroy()
{
    if (Instance.Get() == this)
        Instance.Reset();
}

bool CardController::CheckCovered(const Card* CurCard) const
{
    const CardGroup* group = cardGroup.Get();
    if (!CurCard || !group || !CurGameLevel)
        return false;
    return group->IsCovered({CurCard->GroupIndex, CurCard->Vec2.X, CurCard->Vec2.Y}, CurGameLevel->groupCount);
}

bool CardController::CheckCovered(
    const std::vector<std::optional<LayoutPosition>>& cardList, const LayoutPosition& card, int groupCount)
{
    return LayoutIndex(cardList).IsCovered(card, groupCount);
}

bool CardController::HasNeightbor(
    const std::vector<std::optional<LayoutPosition>>& group, const std::vector<FloatVec2>& Vec2List)
{
    for (const auto& entry : group)
        if (entry)
            for (const FloatVec2& cell : Vec2List)
                if ((*entry)[0] == cell.X && (*entry)[1] == cell.Y)
                    return true;
    return false;
}

void CardController::RefreshCover(const Card* removed)
{
    CardGroup* group = cardGroup.Get();
    if (!removed || !group)
        return;
    const BoardCell at{removed->GroupIndex, removed->Vec2.X, removed->Vec2.Y};
    for (Card* card : group->GetCardList(Cells(at, FreeRule::kSideCells, 6), at.Layer))
        card->RefreshCover(true);
    const std::vector<FloatVec2> nine = Cells(at, FreeRule::kNineCells, 9);
    const std::vector<int> layers = group->Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (*it < at.Layer && *it >= 0)
            for (Card* card : group->GetCardList(nine, *it))
                card->RefreshCover(true);
}

bool CardController::GetHighlight() const
{
    if (m_GameMode == GameMode::Hero)
        return m_IsUsedHighlight;
    return m_Hooks.HightLightState && m_Hooks.HightLightState();
}

Card* CardController::CreateCard(engine::Transform* Parent)
{
    engine::Object* parent = Parent ? Parent->GetObject() : GetObject();
    Card* card = nullptr;
    engine::Object* object = nullptr;
    if (CardTemplate) {
        object = engine::Resources::Instantiate(CardTemplate, parent);
        card = object->GetComponent<Card>();
        if (!card) {
            engine::Log::Error("Tile template has no Card component; one is added");
            card = object->AddComponent<Card>();
        }
    } else {
        object = engine::Object::Create("Card", parent);
        card = object->AddComponent<Card>();
    }
    object->GetTransform()->SetLocalScale(engine::Vector3::One());
    object->GetTransform()->SetLocalEulerAngles(engine::Vector3::Zero());
    return card;
}

bool CardController::OnLoad(const GameLevel& Level, GameMode gameMode)
{
    ResetLevel();
    CurGameLevel = Level;
    m_GameMode = gameMode;
    std::optional<std::vector<int>> lucky;
    if (SpecialNum(Level.id, gameMode) > 0)
        lucky.emplace();
    if (CreateLevel(std::move(lucky), std::nullopt, std::nullopt))
        return true;
    CurGameLevel.reset();
    return false;
}

void CardController::ResetLevel()
{
    IsPointCardDown = false;
    ClickedTurnOverCard = false;
    FirstSelectedCard.Reset();
    cardGroup.Reset();
    SelectCard.Reset();
    hintCard1.Reset();
    hintCard2.Reset();
    if (m_Hooks.OnTurnOverHandGuideShow)
        m_Hooks.OnTurnOverHandGuideShow(false, engine::Vector3::Zero(), 0);
    engine::Object* board = GetObject();
    for (size_t i = board->ChildCount(); i-- > 0;) {
        engine::Object* child = board->Child(i);
        engine::Tweens::Kill(child->GetTransform());
        engine::Object::Destroy(child);
    }
    engine::Transform* transform = GetTransform();
    transform->SetLocalScale(engine::Vector3::One());
    transform->SetLocalPosition({0, static_cast<float>(CardConstant::GroupOffsetY), 0});
    CrushCardList.clear();
}

bool CardController::CreateLevel(std::optional<std::vector<int>> propIndexList,
    std::optional<std::vector<int>> valueList, std::optional<std::vector<LayoutPosition>> turnOverList)
{
    if (!CurGameLevel) {
        engine::Log::Error("No level to create a board for");
        return false;
    }
    m_IsUsedHighlight = false;
    m_PropAniNum = 0;
    const GameLevel& level = *CurGameLevel;
    if (!valueList) {
        std::string problem;
        valueList = GroupValues(ResolveLevel(static_cast<int>(level.cardList.size())), level.cardList,
            level.groupCount, &problem);
        if (!valueList) {
            engine::Log::Error("Level {} ({}) not started: its layout cannot be dealt: {}", level.id,
                EnumName(m_GameMode), problem);
            return false;
        }
    }
    if (!turnOverList && TurnOverNum(level.id, m_GameMode) > 0)
        turnOverList = GetAllTurnOverCard(level.cardList);

    engine::Object* object = nullptr;
    CardGroup* group = nullptr;
    if (CardGroupTemplate) {
        object = engine::Resources::Instantiate(CardGroupTemplate, GetObject());
        group = object->GetComponent<CardGroup>();
        if (!group) {
            engine::Log::Error("Container template has no CardGroup component; one is added");
            group = object->AddComponent<CardGroup>();
        }
    } else {
        object = engine::Object::Create("CardGroup", GetObject());
        group = object->AddComponent<CardGroup>();
    }
    engine::Transform* transform = object->GetTransform();
    transform->SetLocalEulerAngles(engine::Vector3::Zero());
    transform->SetLocalScale(engine::Vector3::One());
    transform->SetLocalPosition({CardConstant::CardGroupOffsetForShadowX, 0, 0});

    if (!group->Create(level.cardList, *valueList, std::move(propIndexList), turnOverList, level.id, m_GameMode)) {
        engine::Object::Destroy(object);
        return false;
    }
    cardGroup = group;
    if (m_Hooks.OnLevelCreated)
        m_Hooks.OnLevelCreated();
    return true;
}

std::vector<int> CardController::ResolveLevel(int size)
{
    std::vector<int> pool;
    for (int face = 1; face <= CardConstant::CardTypeSize; ++face)
        pool.push_back(face);
    std::vector<int> queue;
    const int target = size < 20 ? size : 2 * size / 3;
    while (static_cast<int>(queue.size()) < target && !pool.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        queue.push_back(pool[i]);
        queue.push_back(pool[i]);
        pool.erase(pool.begin() + i);
    }
    while (static_cast<int>(queue.size()) < size) {
        const int face = engine::Random::Range(1, CardConstant::CardTypeSize + 1);
        queue.push_back(face);
        queue.push_back(face);
    }
    return queue;
}

std::optional<std::vector<int>> CardController::GroupValues(const std::vector<int>& originalValueList,
    const std::vector<LayoutPosition>& originalCardList, int groupCount, std::string* problem) const
{
    return GroupValues(originalValueList, originalCardList, groupCount,
        PassSize(static_cast<int>(originalValueList.size())), nullptr, problem);
}

std::optional<std::vector<int>> CardController::GroupValues(const std::vector<int>& originalValueList,
    const std::vector<LayoutPosition>& originalCardList, int groupCount, int passSize,
    std::vector<CardDealer::Pair>* pairs, std::string* problem)
{
    return CardDealerCache::Deal(originalValueList, originalCardList, groupCount, passSize, pairs, problem);
}

int CardController::PassSize(int n) const
{
    const GameMode mode = m_Hooks.CurrentGameMode ? m_Hooks.CurrentGameMode() : m_GameMode;
    const bool daily = m_Hooks.IsDailyLevel ? m_Hooks.IsDailyLevel() : m_GameMode == GameMode::Daily;
    return PassSize(n, daily || mode == GameMode::Relax || mode == GameMode::Daily);
}

int CardController::PassSize(int n, bool relaxRow)
{
    if (n < 20)
        return 1;
    if (relaxRow)
        return n < 40 ? 3 : n < 80 ? 4 : 5;
    return n < 100 ? 2 : 3;
}

std::vector<LayoutPosition> CardController::GetAllShowedPosition(
    const std::vector<std::optional<LayoutPosition>>& layers, int groupCount, const LayoutPosition* self)
{
    const LayoutIndex index(layers);
    std::vector<LayoutPosition> free;
    std::vector<LayoutPosition> near;
    for (const auto& entry : layers) {
        if (!entry || index.IsCovered(*entry, groupCount))
            continue;
        free.push_back(*entry);
        if (self && isNearly(*self, *entry, kNearX, kNearY))
            near.push_back(*entry);
    }
    return near.size() >= 2 ? near : free;
}

bool CardController::isNearly(const LayoutPosition& self, const LayoutPosition& other,
    const engine::Decimal& thresholdX, const engine::Decimal& thresholdY)
{
    return (other[0] - self[0]).Abs() < thresholdX && (other[1] - self[1]).Abs() < thresholdY;
}

std::vector<LayoutPosition> CardController::GetAllTurnOverCard(const std::vector<LayoutPosition>& cardList) const
{
    if (!CurGameLevel)
        return {};
    return GetAllTurnOverCard(
        cardList, TurnOverNum(CurGameLevel->id, m_GameMode), CurGameLevel->id, CurGameLevel->groupCount);
}

std::vector<LayoutPosition> CardController::GetAllTurnOverCard(
    const std::vector<LayoutPosition>& cardList, int count, int levelId, int groupCount)
{
    std::vector<LayoutPosition> top = GetTopCardList(cardList);
    if (count >= static_cast<int>(top.size()))
        return GetTurnOverListByGroup(cardList, count, groupCount);
    if (IsYSymmetry(top))
        return GetYCardList(top, count, levelId);
    if (IsXSymmetry(top))
        return GetXCardList(top, count);
    return GetEstCardList(top, count);
}

std::vector<LayoutPosition> CardController::GetTopCardList(const std::vector<LayoutPosition>& cardList)
{
    // Positions bucketed by whole-number cell; |dx| < 1.1 reaches at most two buckets away.
    struct Key {
        int64_t X, Y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept
        {
            return std::hash<int64_t>()(k.X * 0x9E3779B97F4A7C15ll) ^ std::hash<int64_t>()(k.Y);
        }
    };
    std::unordered_map<Key, std::vector<size_t>, KeyHash> buckets;
    std::vector<Key> keys;
    keys.reserve(cardList.size());
    for (size_t i = 0; i < cardList.size(); ++i) {
        keys.push_back({Floor(cardList[i][0]), Floor(cardList[i][1])});
        buckets[keys.back()].push_back(i);
    }
    const engine::Decimal reach = engine::Decimal::FromScaled(11, 1);
    std::vector<LayoutPosition> top;
    for (size_t i = 0; i < cardList.size(); ++i) {
        const LayoutPosition& p = cardList[i];
        bool covered = false;
        for (int64_t dx = -2; dx <= 2 && !covered; ++dx) {
            for (int64_t dy = -2; dy <= 2 && !covered; ++dy) {
                const auto bucket = buckets.find({keys[i].X + dx, keys[i].Y + dy});
                if (bucket == buckets.end())
                    continue;
                for (const size_t j : bucket->second) {
                    const LayoutPosition& q = cardList[j];
                    if (q[2] > p[2] && (q[0] - p[0]).Abs() < reach && (q[1] - p[1]).Abs() < reach) {
                        covered = true;
                        break;
                    }
                }
            }
        }
        if (!covered)
            top.push_back(p);
    }
    return top;
}

bool CardController::IsXSymmetry(const std::vector<LayoutPosition>& cardList)
{
    const PositionSet all(cardList.begin(), cardList.end());
    return std::all_of(cardList.begin(), cardList.end(),
        [&](const LayoutPosition& p) { return all.count({p[0], -p[1], p[2]}) > 0; });
}

bool CardController::IsYSymmetry(const std::vector<LayoutPosition>& cardList)
{
    const PositionSet all(cardList.begin(), cardList.end());
    return std::all_of(cardList.begin(), cardList.end(),
        [&](const LayoutPosition& p) { return all.count({-p[0], p[1], p[2]}) > 0; });
}

namespace {
// Which position the k-th mirrored pick starts from: the extremes first, then the centre.
Pick MirroredPickOrder(size_t picked)
{
    switch (picked) {
    case 0: return CardController::GetMinX;
    case 2: return CardController::GetMaxX;
    case 4: return CardController::GetMinY;
    case 8: return CardController::GetMaxY;
    default: return CardController::GetCenter;
    }
}
} // namespace

std::vector<LayoutPosition> CardController::GetXCardList(std::vector<LayoutPosition>& cardList, int count)
{
    return MirroredPicks(cardList, count, MirroredPickOrder, false);
}

std::vector<LayoutPosition> CardController::GetYCardList(std::vector<LayoutPosition>& cardList, int count, int levelId)
{
    // Level 4 brings the first face-down tiles; they start in the middle, where the player looks.
    if (levelId == 4)
        return MirroredPicks(
            cardList, count,
            [](size_t picked) -> Pick {
                switch (picked) {
                case 2: return GetMaxX;
                case 4: return GetMinY;
                default: return GetCenter;
                }
            },
            true);
    return MirroredPicks(cardList, count, MirroredPickOrder, true);
}

std::vector<LayoutPosition> CardController::GetEstCardList(std::vector<LayoutPosition>& cardList, int count)
{
    std::vector<LayoutPosition> picked;
    while (static_cast<int>(picked.size()) < count && !cardList.empty()) {
        picked.push_back(GetCenter(cardList));
        EraseFirst(cardList, picked.back());
    }
    return picked;
}

std::vector<LayoutPosition> CardController::GetTurnOverListByGroup(
    const std::vector<LayoutPosition>& cardList, int count, int groupCount)
{
    std::map<int, std::vector<LayoutPosition>> byLayer;
    for (const LayoutPosition& p : cardList)
        byLayer[LayerOf(p)].push_back(p);
    std::vector<LayoutPosition> picked;
    // The top layer is never used.
    for (auto it = byLayer.rbegin(); it != byLayer.rend() && static_cast<int>(picked.size()) < count; ++it) {
        if (int64_t{it->first} > int64_t{groupCount} - 2 || it->first < 0)
            continue;
        std::vector<LayoutPosition>& candidates = it->second;
        while (static_cast<int>(picked.size()) < count && !candidates.empty()) {
            const int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
            picked.push_back(candidates[i]);
            candidates.erase(candidates.begin() + i);
        }
    }
    return picked;
}

LayoutPosition CardController::GetCenter(const std::vector<LayoutPosition>& cardList)
{
    size_t best = 0;
    engine::Decimal bestDistance;
    for (size_t i = 0; i < cardList.size(); ++i) {
        const engine::Decimal distance = cardList[i][0].Abs() + cardList[i][1].Abs();
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return cardList.empty() ? LayoutPosition{} : cardList[best];
}

namespace {
// The position with the least (or greatest) coordinate on one axis; ties keep the first least and the last
// greatest, as the mirrored picks expect.
LayoutPosition Extreme(const std::vector<LayoutPosition>& cardList, int axis, bool greatest)
{
    size_t best = 0;
    for (size_t i = 1; i < cardList.size(); ++i) {
        const bool better = greatest ? cardList[i][axis] >= cardList[best][axis] : cardList[i][axis] < cardList[best][axis];
        if (better)
            best = i;
    }
    return cardList.empty() ? LayoutPosition{} : cardList[best];
}
} // namespace

LayoutPosition CardController::GetMinX(const std::vector<LayoutPosition>& cardList) { return Extreme(cardList, 0, false); }
LayoutPosition CardController::GetMaxX(const std::vector<LayoutPosition>& cardList) { return Extreme(cardList, 0, true); }
LayoutPosition CardController::GetMinY(const std::vector<LayoutPosition>& cardList) { return Extreme(cardList, 1, false); }
LayoutPosition CardController::GetMaxY(const std::vector<LayoutPosition>& cardList) { return Extreme(cardList, 1, true); }

void CardController::OnSaveLevelHistory(LevelHistoryData& historyData) const
{
    const CardGroup* group = cardGroup.Get();
    if (!CurGameLevel || !group)
        return;
    GameLevel level;
    level.id = CurGameLevel->id;
    level.limit = CurGameLevel->limit;
    level.groupCount = CurGameLevel->groupCount;
    std::vector<int32_t> values;
    std::vector<int32_t> lucky;
    std::vector<LayoutPosition> faceDown;
    int32_t k = 0;
    for (const engine::Ref<Card>& ref : group->GetCardList()) {
        const Card* card = ref.Get();
        if (!card)
            continue;
        const LayoutPosition p = card->GetPosition();
        level.cardList.push_back(p);
        if (card->IsFindCardProp)
            lucky.push_back(k);
        if (card->CanTurnOver)
            faceDown.push_back(p);
        values.push_back(card->Value);
        ++k;
    }
    historyData.gameLevel = std::move(level);
    historyData.valueList = std::move(values);
    historyData.propIndexList = std::move(lucky);
    historyData.turnOverIndexList = std::move(faceDown);
}

bool CardController::IsRestorable(const LevelHistoryData& data, std::string* problem)
{
    if (!data.gameLevel)
        return Fail(problem, "no layout");
    const std::vector<LayoutPosition>& cards = data.gameLevel->cardList;
    if (cards.empty())
        return Fail(problem, "no tiles");
    if (!data.valueList)
        return Fail(problem, "no faces");
    if (data.valueList->size() != cards.size())
        return Fail(problem, fmt::format("{} faces for {} positions", data.valueList->size(), cards.size()));
    const LayoutIndex index(cards);
    if (index.FirstDuplicate() >= 0)
        return Fail(problem, fmt::format("position {} {} is on the cell of an earlier one", index.FirstDuplicate(),
                                 PositionText(cards[index.FirstDuplicate()])));
    std::unordered_map<int32_t, int> counts;
    for (const int32_t face : *data.valueList)
        ++counts[face];
    // The first face in list order with an odd count, so the message does not depend on hashing.
    for (const int32_t face : *data.valueList)
        if (counts[face] % 2 != 0)
            return Fail(problem, fmt::format("face {} occurs {} times", face, counts[face]));
    if (data.propIndexList)
        for (const int32_t i : *data.propIndexList)
            if (i < 0 || static_cast<size_t>(i) >= cards.size())
                return Fail(problem, fmt::format("lucky index {} outside 0..{}", i, cards.size() - 1));
    if (data.turnOverIndexList)
        for (const LayoutPosition& p : *data.turnOverIndexList)
            if (std::find(cards.begin(), cards.end(), p) == cards.end())
                return Fail(problem, fmt::format("face-down position {} is not on the board", PositionText(p)));
    return true;
}

bool CardController::OnRecover(const LevelHistoryData& historyData, GameMode gameMode)
{
    std::string problem;
    if (!IsRestorable(historyData, &problem)) {
        engine::Log::Warning("Saved board ignored: {}", problem);
        return false;
    }
    ResetLevel();
    m_GameMode = gameMode;
    CurGameLevel = historyData.gameLevel;
    return CreateLevel(historyData.propIndexList, historyData.valueList, historyData.turnOverIndexList);
}

bool CardController::CanShuffle(const std::vector<LayoutPosition>& cardList) const
{
    const CardGroup* group = cardGroup.Get();
    if (!group || !CurGameLevel)
        return false;
    const LayoutIndex index(cardList);
    int free = 0;
    for (const LayoutPosition& p : cardList)
        if (!index.IsCovered(p, CurGameLevel->groupCount) && ++free > 1)
            break;
    if (free == 1)
        return false;
    std::set<int> layers;
    std::unordered_set<FloatVec2> ground;
    for (const engine::Ref<Card>& ref : group->GetCardList()) {
        const Card* card = ref.Get();
        if (!card)
            continue;
        layers.insert(card->GroupIndex);
        if (card->GroupIndex == 0)
            ground.insert(card->Vec2);
    }
    return ground.size() >= layers.size();
}

std::vector<LayoutPosition> CardController::RowLayout(const std::vector<LayoutPosition>& positions)
{
    std::vector<LayoutPosition> row;
    row.reserve(positions.size());
    for (const LayoutPosition& p : positions) {
        if (row.empty())
            row.push_back({p[0], p[1], engine::Decimal(0)});
        else
            row.push_back({row.back()[0] + engine::Decimal(2), row.back()[1], engine::Decimal(0)});
    }
    return row;
}

std::vector<int> CardController::RedealValues(
    const std::vector<int>& faces, std::vector<LayoutPosition>& positions, bool& rowLayout) const
{
    rowLayout = false;
    const int groupCount = CurGameLevel ? CurGameLevel->groupCount : 1;
    std::string problem;
    if (std::optional<std::vector<int>> dealt = GroupValues(faces, positions, groupCount, &problem))
        return *dealt;
    engine::Log::Warning("Re-deal laid out in a row: {}", problem);
    positions = RowLayout(positions);
    rowLayout = true;
    if (std::optional<std::vector<int>> dealt = GroupValues(faces, positions, groupCount, &problem))
        return *dealt;
    // Only faces without partners get here; keep them as they are rather than lose tiles.
    engine::Log::Error("Re-deal in a row failed, faces kept in order: {}", problem);
    std::vector<int> kept = faces;
    kept.resize(positions.size(), 0);
    return kept;
}

int CardController::SpecialNum(int levelId, GameMode mode) const
{
    return m_Hooks.GetSpecialNum ? m_Hooks.GetSpecialNum(levelId, mode) : DataManager::GetSpecialNum(levelId, mode);
}

int CardController::TurnOverNum(int levelId, GameMode mode) const
{
    return m_Hooks.GetTurnOverNum ? m_Hooks.GetTurnOverNum(levelId, mode) : DataManager::GetTurnOverNum(levelId, mode);
}

} // namespace game
