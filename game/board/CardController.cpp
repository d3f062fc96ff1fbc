/*
 * Runs the tile board from layout to result: it deals or restores a level, turns taps into
 * matches, carries out the props and reports a win or a dead end. A load goes through ResetLevel
 * and CreateLevel to the entry animation, whose end in EntryEnded unlocks play and tests the
 * board. Matched tiles leave the container at once in FindCard and are destroyed only when their
 * animation ends, so the rules see the board without them while they still fly. Three counters
 * span the animations: m_LockCount for input, m_Busy for shuffle and undo flights, m_PairFlights
 * for matched pairs; each start needs its matching end.
 */
#include "game/board/CardController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SafeArea.h"
#include "game/board/CardDealerCache.h"
#include "game/board/FreeRule.h"
#include "game/board/LayoutIndex.h"
#include "game/data/CardConstant.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/ExtensionMethod.h"
#include "game/data/DataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace game {

namespace {

// Returns false whatever happens, so a check can store its reason and leave in one statement. A
// null `problem` drops the text.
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

// Distances within which GetAllShowedPosition counts a free position as near. The comparison is
// strict, so a horizontal distance of exactly 14 is already too far.
constexpr int kNearX = 14;
constexpr int kNearY = 12;

// Mixes the coordinates in order, so positions with swapped values such as (1, 2, 0) and (2, 1, 0)
// normally get different hashes.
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

// Does nothing when the position is absent, which MirroredPicks relies on when it removes a
// mirror.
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
    // The conversion drops the fraction towards zero, so negative fractions need one more step
    // down: -1.5 becomes -1 and then -2, while -2 stays -2.
    const int64_t whole = value.ToInt64();
    return value.IsNegative() && !value.IsInteger() ? whole - 1 : whole;
}

// Board cells at the given offsets from a centre. The result carries no layer; the caller decides
// on which layers to look the cells up.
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

// Picks positions together with their mirrors and removes both from `cardList`, which is used up
// on the way. The count is tested before each pick and a mirror is added with its pick, so a count
// of 3 with no position on the axis returns 4.
std::vector<LayoutPosition> MirroredPicks(
    std::vector<LayoutPosition>& cardList, int count, Pick (*choose)(size_t picked), bool verticalAxis)
{
    std::vector<LayoutPosition> picked;
    while (static_cast<int>(picked.size()) < count && !cardList.empty()) {
        // The chooser sees the number picked so far, mirrors included, so its steps usually
        // advance by two.
        const LayoutPosition pick = choose(picked.size())(cardList);
        picked.push_back(pick);
        EraseFirst(cardList, pick);
        const engine::Decimal& across = verticalAxis ? pick[0] : pick[1];
        // A position on the axis is its own mirror and is added once. Otherwise the mirror is
        // added without looking for it in the list, so the caller must have checked the symmetry
        // first.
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
    // A newer board may already have taken over Instance; destroying the older one must not clear
    // it.
    if (Instance.Get() == this)
        Instance.Reset();
}

// Whether a tile is covered on the live board. The container's listed answer is used when its
// layer count matches the level's and it has one for this tile; otherwise the free rule is worked
// out from the tile's position.
bool CardController::CheckCovered(const Card* CurCard) const
{
    const CardGroup* group = cardGroup.Get();
    if (!CurCard || !group || !CurGameLevel)
        return false;
    if (group->GroupCount() == CurGameLevel->groupCount)
        if (const std::optional<bool> covered = group->IsCoveredListed(CurCard))
            return *covered;
    return group->IsCovered({CurCard->GroupIndex, CurCard->Vec2.X, CurCard->Vec2.Y}, CurGameLevel->groupCount);
}

// Builds a new index on each call. To ask about many positions of one layout, build a LayoutIndex
// once and query it, as GetAllShowedPosition does.
bool CardController::CheckCovered(
    const std::vector<std::optional<LayoutPosition>>& cardList, const LayoutPosition& card, int groupCount)
{
    return LayoutIndex(cardList).IsCovered(card, groupCount);
}

// Compares x and y and ignores the layer, so the list passed in should hold the positions of the
// layer being asked about. Empty entries are skipped.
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

// Re-evaluates the tiles that `removed` may have held down. It must run after that tile has left
// the container, as in FindCard, or the neighbours would still count it as a blocker.
void CardController::RefreshCover(const Card* removed)
{
    CardGroup* group = cardGroup.Get();
    if (!removed || !group)
        return;
    // The container's blocking relation gives the affected tiles directly; without an answer the
    // surrounding cells are searched below.
    if (const std::optional<std::vector<Card*>> blocked = group->BlockedBy(removed)) {
        for (Card* card : *blocked)
            card->RefreshCover(true);
        return;
    }
    // Fallback: the side cells on the tile's own layer, then the nine cells around it on the
    // layers beneath. Tiles above are left alone, since a tile does not cover what lies on top of
    // it.
    const BoardCell at{removed->GroupIndex, removed->Vec2.X, removed->Vec2.Y};
    for (Card* card : group->GetCardList(Cells(at, FreeRule::kSideCells, 6), at.Layer))
        card->RefreshCover(true);
    const std::vector<FloatVec2> nine = Cells(at, FreeRule::kNineCells, 9);
    const std::vector<int>& layers = group->Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (*it < at.Layer && *it >= 0)
            for (Card* card : group->GetCardList(nine, *it))
                card->RefreshCover(true);
}

// Cover shading follows the highlight prop in Hero mode and the player's setting elsewhere;
// without that hook it is off.
bool CardController::GetHighlight() const
{
    if (m_GameMode == GameMode::Hero)
        return m_IsUsedHighlight;
    return m_Hooks.HightLightState && m_Hooks.HightLightState();
}

// Makes a tile from the template, or a bare one without pictures when there is no template. A null
// parent places it under the board itself. The tile still has no face or place; Init must follow.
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

// Starts a fresh level. If no board can be built the level is dropped again, so the methods that
// test CurGameLevel do nothing afterwards.
bool CardController::OnLoad(const GameLevel& Level, GameMode gameMode)
{
    ResetLevel();
    CurGameLevel = Level;
    m_GameMode = gameMode;
    std::optional<std::vector<int>> lucky;
    // An engaged but empty list tells the container that this level has lucky tiles without naming
    // them; nullopt means none. A restored board passes its saved indexes instead.
    if (SpecialNum(Level.id, gameMode) > 0)
        lucky.emplace();
    if (CreateLevel(std::move(lucky), std::nullopt, std::nullopt))
        return true;
    CurGameLevel.reset();
    return false;
}

// Returns the board to an empty state before a load: references first, then delayed calls, then
// the child objects with their tweens. The animation counters are zeroed here because the killed
// sequences will never run the callbacks that would have lowered them.
void CardController::ResetLevel()
{
    IsPointCardDown = false;
    ClickedTurnOverCard = false;
    FirstSelectedCard.Reset();
    // The old container stops hearing the entry's end now, not when its object goes at the end of the frame.
    if (CardGroup* old = cardGroup.Get())
        old->StopListening();
    cardGroup.Reset();
    SelectCard.Reset();
    hintCard1.Reset();
    hintCard2.Reset();
    MatchEffect.Reset();
    HideHandGuide();
    // A retry must not inherit the previous play's delayed loss, bomb end or reminder.
    CancelInvoke();
    engine::Object* board = GetObject();
    // Walks backwards so that the remaining indexes stay valid if a child leaves the list. Its
    // tweens are killed first, or they would go on moving an object marked for destruction.
    for (size_t i = board->ChildCount(); i-- > 0;) {
        engine::Object* child = board->Child(i);
        engine::Tweens::KillTree(child);
        engine::Object::Destroy(child);
    }
    engine::Tweens::Kill(GetTransform());
    engine::Transform* transform = GetTransform();
    transform->SetLocalScale(engine::Vector3::One());
    transform->SetLocalPosition({0, static_cast<float>(CardConstant::GroupOffsetY), 0});
    CrushCardList.clear();
    m_LockCount = 0;
    m_Busy = 0;
    m_PairFlights = 0;
    sound = 0;
}

// Builds the board for CurGameLevel. Each argument left as nullopt is produced here, while a
// restored board hands in its saved values. ResetLevel must have run before; on false the board
// has no container.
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
    if (level.cardList.empty()) {
        engine::Log::Error("Level {} ({}) not started: its layout has no tiles", level.id, EnumName(m_GameMode));
        return false;
    }
    if (!valueList) {
        std::string problem;
        // ResolveLevel chooses which faces occur and GroupValues decides where they lie. A layout
        // that cannot be dealt ends the load here, before any object is created.
        valueList = GroupValues(ResolveLevel(static_cast<int>(level.cardList.size())), level.cardList,
            level.groupCount, &problem);
        if (!valueList) {
            engine::Log::Error("Level {} ({}) not started: its layout cannot be dealt: {}", level.id,
                EnumName(m_GameMode), problem);
            return false;
        }
    }
    // An engaged but empty list is kept as it is, so a saved board whose face-down tiles are gone
    // does not get new ones.
    if (!turnOverList && TurnOverNum(level.id, m_GameMode) > 0)
        turnOverList = GetAllTurnOverCard(level.cardList);

    CardGroup* group = CreateGroup();
    group->SetGroupCount(level.groupCount);
    // cardGroup is assigned only after Create has succeeded, so a half-built container is never
    // seen by the other methods.
    if (!group->Create(level.cardList, *valueList, std::move(propIndexList), turnOverList, level.id, m_GameMode)) {
        engine::Object::Destroy(group->GetObject());
        return false;
    }
    // The match effect is looked for on the container's first child. Without one the matches still
    // play their sound, just without particles.
    if (engine::Object* first = group->GetObject()->Child(0))
        MatchEffect = first->GetComponent<engine::ParticleSystem>();
    cardGroup = group;
    SetScaleAndPosition(false, std::nullopt);
    // Held through the entry animation and given back by EntryEnded.
    Lock();
    CardEnterAnim(std::nullopt);
    return true;
}

// A container from the template, or a bare one without a template. The transform is set in both
// cases, so whatever placement the template carries does not matter.
CardGroup* CardController::CreateGroup()
{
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
    return group;
}

// Chooses the faces in pairs: first distinct ones, then repeats from all faces. For 30 tiles the
// target is 20, so ten distinct faces make 20 entries and five random pairs fill up to 30. Under
// 20 tiles the faces stay distinct as long as the pool lasts. Entries are added two at a time, so
// `size` is expected to be even.
std::vector<int> CardController::ResolveLevel(int size)
{
    std::vector<int> pool;
    for (int face = 1; face <= CardConstant::CardTypeSize; ++face)
        pool.push_back(face);
    std::vector<int> queue;
    const int target = size < 20 ? size : 2 * size / 3;
    while (static_cast<int>(queue.size()) < target && !pool.empty()) {
        // The upper bound is exclusive, so the index stays inside the pool.
        const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        queue.push_back(pool[i]);
        queue.push_back(pool[i]);
        // A face drawn here is not drawn again in this loop. If the pool runs out before the
        // target is reached, the next loop supplies the rest.
        pool.erase(pool.begin() + i);
    }
    while (static_cast<int>(queue.size()) < size) {
        const int face = engine::Random::Range(1, CardConstant::CardTypeSize + 1);
        queue.push_back(face);
        queue.push_back(face);
    }
    return queue;
}

// Deals with the pass size that suits the tile count and the mode, and does not ask for the pairs.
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

// The hooks tell the mode and the daily state when they are set; otherwise the mode given at
// loading decides both.
int CardController::PassSize(int n) const
{
    const GameMode mode = m_Hooks.CurrentGameMode ? m_Hooks.CurrentGameMode() : m_GameMode;
    const bool daily = m_Hooks.IsDailyLevel ? m_Hooks.IsDailyLevel() : m_GameMode == GameMode::Daily;
    return PassSize(n, daily || mode == GameMode::Relax || mode == GameMode::Daily);
}

// Under 20 tiles the result is 1 in every mode. Above that the relaxed row grows faster: 60 tiles
// give 4 there and 2 otherwise, 100 tiles give 5 and 3.
int CardController::PassSize(int n, bool relaxRow)
{
    if (n < 20)
        return 1;
    if (relaxRow)
        return n < 40 ? 3 : n < 80 ? 4 : 5;
    return n < 100 ? 2 : 3;
}

// Positions free under the free rule, narrowed to those near `self` when at least two are near. A
// free `self` in the list counts as near itself, so one other near position is then enough; with
// fewer, all free ones are returned.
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

// Both axes must be within their limits and the layer plays no part, so positions stacked on each
// other count as near.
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

// Chooses the face-down tiles of a new level. When the request reaches the number of tiles on top,
// they come at random from the lower layers; otherwise they come from the top, mirrored where the
// layout is symmetric. The left-right symmetry is tested first and so wins when both hold.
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

// The positions with nothing above them, in list order. This is not the free rule: neighbours on
// the same layer do not matter, and any higher layer counts when both distances are below 1.1.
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
            // The hexadecimal constant is too large for a signed type and is therefore unsigned,
            // so the product wraps instead of overflowing.
            return std::hash<int64_t>()(k.X * 0x9E3779B97F4A7C15ll) ^ std::hash<int64_t>()(k.Y);
        }
    };
    std::unordered_map<Key, std::vector<size_t>, KeyHash> buckets;
    std::vector<Key> keys;
    keys.reserve(cardList.size());
    for (size_t i = 0; i < cardList.size(); ++i) {
        keys.push_back({Floor(cardList[i][0]), Floor(cardList[i][1])});
        // Buckets hold indexes into cardList, so positions need not be copied. Example for the
        // reach of two: x 0.95 and 2.0 are 1.05 apart, yet fall in buckets 0 and 2.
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
                    // A position also meets itself in its own bucket; the strict layer comparison
                    // rules it out.
                    if (q[2] > p[2] && (q[0] - p[0]).Abs() < reach && (q[1] - p[1]).Abs() < reach) {
                        covered = true;
                        // Leaves only this bucket's loop; the two outer loops stop on `covered`.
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

// Symmetry about the horizontal axis: for each position the one with y negated must exist on the
// same layer. Positions on the axis match themselves, and an empty list counts as symmetric.
bool CardController::IsXSymmetry(const std::vector<LayoutPosition>& cardList)
{
    const PositionSet all(cardList.begin(), cardList.end());
    return std::all_of(cardList.begin(), cardList.end(),
        [&](const LayoutPosition& p) { return all.count({p[0], -p[1], p[2]}) > 0; });
}

// The same test about the vertical axis, with x negated.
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
    // Each pick off the axis adds two, so a run of such picks meets 0, 2, 4, 6 and 8 in turn:
    // left, right, bottom, centre, top. One pick on the axis makes the count odd, and the centre
    // is used until another evens it out.
    switch (picked) {
    case 0: return CardController::GetMinX;
    case 2: return CardController::GetMaxX;
    case 4: return CardController::GetMinY;
    case 8: return CardController::GetMaxY;
    default: return CardController::GetCenter;
    }
}
} // namespace

// Expects a list that passed IsXSymmetry, since mirrors are added unchecked. The list is reduced
// by the picks.
std::vector<LayoutPosition> CardController::GetXCardList(std::vector<LayoutPosition>& cardList, int count)
{
    return MirroredPicks(cardList, count, MirroredPickOrder, false);
}

// The counterpart for lists that passed IsYSymmetry, with a different order of picks for one
// level.
std::vector<LayoutPosition> CardController::GetYCardList(std::vector<LayoutPosition>& cardList, int count, int levelId)
{
    // Level 4 brings the first face-down tiles; they start in the middle, where the player looks.
    if (levelId == 4)
        return MirroredPicks(
            cardList, count,
            [](size_t picked) -> Pick {
                // The first pick is the centre here. If that lies on the axis the count becomes 1,
                // which is the centre again.
                switch (picked) {
                case 2: return GetMaxX;
                case 4: return GetMinY;
                default: return GetCenter;
                }
            },
            true);
    return MirroredPicks(cardList, count, MirroredPickOrder, true);
}

// For layouts without symmetry: takes the position nearest the centre again and again. It returns
// exactly `count` positions, or all of them when the list is shorter.
std::vector<LayoutPosition> CardController::GetEstCardList(std::vector<LayoutPosition>& cardList, int count)
{
    std::vector<LayoutPosition> picked;
    while (static_cast<int>(picked.size()) < count && !cardList.empty()) {
        picked.push_back(GetCenter(cardList));
        EraseFirst(cardList, picked.back());
    }
    return picked;
}

// Takes random positions layer by layer from the top down and moves on only when a layer is used
// up. The result is shorter than `count` when the permitted layers hold too few.
std::vector<LayoutPosition> CardController::GetTurnOverListByGroup(
    const std::vector<LayoutPosition>& cardList, int count, int groupCount)
{
    std::map<int, std::vector<LayoutPosition>> byLayer;
    for (const LayoutPosition& p : cardList)
        byLayer[LayerOf(p)].push_back(p);
    std::vector<LayoutPosition> picked;
    // The top layer is never used.
    for (auto it = byLayer.rbegin(); it != byLayer.rend() && static_cast<int>(picked.size()) < count; ++it) {
        // With four layers, numbered 0 to 3, the highest one used is 2. The comparison is made in
        // 64 bits so that subtracting from a very small count cannot overflow.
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

// Distance is |x| + |y|, so (1, 1) is as far out as (2, 0). On a tie the earlier position wins; an
// empty list gives a default position.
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
        // Ties differ on purpose of the pick order: with x values 1, 5, 5 the greatest is the last
        // 5, while the least of 1, 1, 5 is the first 1.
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

// Writes the current board in the form OnRecover reads. Without a level or container the history
// data is left unchanged.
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
    // Counts the tiles actually saved rather than the container's slots, so the lucky indexes fit
    // the saved position list. If the second of three slots is empty, the third tile is saved as
    // index 1.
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

// Checks a saved board before anything is built from it and names the first problem found. The
// order matters: later checks index into the tiles and subtract one from their number, which needs
// the earlier checks for emptiness and equal sizes.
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
    for (const LayoutPosition& p : cards)
        if (LayerOf(p) >= data.gameLevel->groupCount)
            return Fail(problem, fmt::format("position {} stands on a layer at or above the layer count {}",
                                     PositionText(p), data.gameLevel->groupCount));
    const LayoutIndex index(cards);
    if (index.FirstDuplicate() >= 0)
        return Fail(problem, fmt::format("position {} {} is on the cell of an earlier one", index.FirstDuplicate(),
                                 PositionText(cards[index.FirstDuplicate()])));
    // Tiles leave in pairs of equal faces, so a face with an odd count could never be cleared.
    std::unordered_map<int32_t, int> counts;
    for (const int32_t face : *data.valueList)
        ++counts[face];
    // The first face in list order with an odd count, so the message does not depend on hashing.
    for (const int32_t face : *data.valueList)
        if (counts[face] % 2 != 0)
            return Fail(problem, fmt::format("face {} occurs {} times", face, counts[face]));
    // The lucky and face-down lists may be missing altogether; only entries that are present must
    // fit the board.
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
    // Tested before ResetLevel, so a rejected save leaves the current board untouched.
    if (!IsRestorable(historyData, &problem)) {
        engine::Log::Warning("Saved board ignored: {}", problem);
        return false;
    }
    ResetLevel();
    m_GameMode = gameMode;
    CurGameLevel = historyData.gameLevel;
    return CreateLevel(historyData.propIndexList, historyData.valueList, historyData.turnOverIndexList);
}

// Whether the present places can be dealt again. Exactly one free position rules it out, since a
// pair needs two. After that the bottom layer must have at least as many tiles as there are layers
// in use: three layers over two bottom tiles are refused.
bool CardController::CanShuffle(const std::vector<LayoutPosition>& cardList) const
{
    const CardGroup* group = cardGroup.Get();
    if (!group || !CurGameLevel)
        return false;
    const LayoutIndex index(cardList);
    int free = 0;
    // Stops at the second free position, because only the case of exactly one matters.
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

// Lays the same number of tiles side by side on layer 0, starting from the first position and 2
// apart. Three tiles starting at (3, 1, 2) become (3, 1, 0), (5, 1, 0) and (7, 1, 0).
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

// Deals `faces` onto `positions`. If that fails it replaces the positions with a row and tries
// again, so the caller must use the changed positions and read `rowLayout` to know that the layers
// are gone.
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
    // One face for each position whatever the input sizes were; positions without a face get 0.
    kept.resize(positions.size(), 0);
    return kept;
}

// A hook, when set, replaces the data store's answer; TurnOverNum works the same way.
int CardController::SpecialNum(int levelId, GameMode mode) const
{
    return m_Hooks.GetSpecialNum ? m_Hooks.GetSpecialNum(levelId, mode) : DataManager::GetSpecialNum(levelId, mode);
}

int CardController::TurnOverNum(int levelId, GameMode mode) const
{
    return m_Hooks.GetTurnOverNum ? m_Hooks.GetTurnOverNum(levelId, mode) : DataManager::GetTurnOverNum(levelId, mode);
}

// Selection and matching.

namespace {

constexpr float kPairJump = 0.25f;
constexpr float kPairSlide = 0.07f;
constexpr float kPairRest = 0.2f;
constexpr float kPairShrink = 0.3f;
constexpr float kShakeDuration = 0.6f;
constexpr float kShakeRange = 30;
constexpr float kShakeWeaken = 0.25f;
constexpr float kDieFade = 2;
// Shorter than the gray fade, so the loss is reported while the tiles are still darkening.
constexpr float kDieGameOver = 0.5f;
// Shorter than the bomb's flight of 0.3 + 0.1 + 0.3 + 0.4 = 1.1 seconds, so the board is tested
// while the tiles are still shrinking.
constexpr float kBombEnd = 0.8f;
constexpr float kFitTime = 0.8f;
constexpr float kFlightTime = 0.3f;
constexpr float kHandReminder = 10;
constexpr int kBombPairs = 5;
constexpr int kBonusPairs = 2;
constexpr const char* kHandGuideCall = "TryGuideTurnOverWithHand";

engine::Vector3 LocalOf(const Card* card)
{
    return card->GetTransform()->LocalPosition();
}

// Takes a reference, so a tile already destroyed elsewhere is skipped.
void Destroy(const engine::Ref<Card>& card)
{
    if (Card* c = card.Get())
        engine::Object::Destroy(c->GetObject());
}

// A jump of one hop, height 1, as the pair animations use.
engine::Tween Hop(Card* card, engine::Vector2 to, float duration)
{
    return engine::DOLocalJump(card->GetTransform(), {to.x, to.y, 0}, 1, 1, duration);
}

} // namespace

bool CardController::CheckPointCard() const
{
    return !IsGameOver();
}

void CardController::PlaySound(const std::string& name) const
{
    if (m_Hooks.PlaySound)
        m_Hooks.PlaySound(name);
}

// Locks nest, and the level controller hears only the first. A pair in flight can therefore
// overlap another holder without either releasing the other's lock.
void CardController::Lock()
{
    if (m_LockCount++ == 0 && m_Hooks.LockGame)
        m_Hooks.LockGame(true);
}

// Only the last release reaches the level controller. A call at zero is ignored, so the count
// cannot become negative after ResetLevel or Revive has zeroed it.
void CardController::Unlock()
{
    if (m_LockCount == 0)
        return;
    if (--m_LockCount == 0 && m_Hooks.LockGame)
        m_Hooks.LockGame(false);
}

// Hides the hand without cancelling a pending reminder; only ClickedTurnOverCard or a reset stops
// that one.
void CardController::HideHandGuide()
{
    if (m_Hooks.OnTurnOverHandGuideShow)
        m_Hooks.OnTurnOverHandGuideShow(false, engine::Vector3::Zero(), 0);
}

void CardController::RaiseMatchPair(int value) const
{
    EventManager::Instance().TriggerEvent(EventName::EVENT_FIND_MATCH_PAIR, value);
}

void CardController::RaiseComboPause(bool pause) const
{
    EventManager::Instance().TriggerEvent(EventName::EVENT_CONTROL_COMBO_PAUSE, pause);
}

// Resolves the tap on SelectCard. Tapping the selected tile deselects it, a tile of the same face
// as the selected one completes a pair, and any other tile takes over the selection. A pair leaves
// play here and finishes in MatchPairComplete.
void CardController::MatchCard()
{
    Card* selected = SelectCard.Get();
    if (!selected || selected->State != CardState::Active || IsBoardBusy())
        return;
    if (m_Hooks.StartTimer)
        m_Hooks.StartTimer(true);
    // A tap that closes the face-down guide is not counted as the player having found face-down
    // tiles, so the hand reminder remains possible after it.
    const bool closed = m_Hooks.OnTurnOverCardShow && m_Hooks.OnTurnOverCardShow(false);
    if (selected->isSelected) {
        selected->RefreshSelectState(false, false);
        CheckSelectCard(selected, false);
        FirstSelectedCard.Reset();
        return;
    }
    if (selected->CanTurnOver) {
        HideHandGuide();
        if (!closed)
            ClickedTurnOverCard = true;
    }
    Card* first = FirstSelectedCard.Get();
    if (first && first->Value == selected->Value) {
        // Both are undone in MatchPairComplete at the end of the pair's animation. The flight
        // count also makes UseUndoProp refuse until then.
        Lock();
        ++m_PairFlights;
        // Must come before the tiles leave play. With three free tiles of a face, selecting one
        // marks the other two; after the removal only one would be left, and CheckSelectCard skips
        // fewer than two, leaving its mark on.
        CheckSelectCard(first, false);
        FirstSelectedCard.Reset();
        SelectCard.Reset();
        // FindCard clears the hint flags, so the hint has to be compared first.
        UpdateOtherHintCard(first, selected);
        if (first->IsFindCardProp || selected->IsFindCardProp) {
            // The lucky pair stays in the container until its bonus pairs are chosen, so its taps
            // are switched off separately here.
            first->DisableTouch();
            selected->DisableTouch();
            UseFindCardProp(first, selected);
        } else {
            FindCard(first);
            FindCard(selected);
            DoMatchPair(first, selected);
        }
        CheckHandGuide();
        return;
    }
    // A different face: the old selection is released completely before the new one is marked, so
    // the two groups of equal tiles do not stay marked together.
    if (first) {
        first->RefreshSelectState(false, false);
        CheckSelectCard(first, false);
    }
    FirstSelectedCard = selected;
    selected->RefreshSelectState(true, false);
    CheckSelectCard(selected, true);
}

// The tiles around a tile that could hold it down: the side cells on its own layer and the nine
// cells on each layer above. Its own cell is included, so the tile itself is in the result.
// Presence is enough; whether each one really blocks is not tested.
std::vector<Card*> CardController::GetCoverCard(const Card* CurCard) const
{
    std::vector<Card*> found;
    const CardGroup* group = cardGroup.Get();
    if (!CurCard || !group)
        return found;
    const BoardCell at{CurCard->GroupIndex, CurCard->Vec2.X, CurCard->Vec2.Y};
    std::vector<FloatVec2> own = Cells(at, FreeRule::kSideCells, 6);
    own.emplace_back(at.X, at.Y);
    const std::vector<FloatVec2> nine = Cells(at, FreeRule::kNineCells, 9);
    for (const int layer : group->Layers()) {
        if (layer < at.Layer)
            continue;
        for (Card* card : group->GetCardList(layer == at.Layer ? own : nine, layer))
            found.push_back(card);
    }
    return found;
}

// Shakes a covered tile together with its surroundings. The tween id contains the tile's address,
// so the shake of one tile can be ended without touching its other tweens or its neighbours.
void CardController::ClickCoverCard(Card* card)
{
    for (Card* tile : GetCoverCard(card)) {
        engine::Transform* transform = tile->GetTransform();
        // A shake still running is ended where it began, so quick taps never walk a tile off its place.
        engine::Tweens::KillById(fmt::format("shake{}", static_cast<const void*>(tile)), true);
        ExtensionMethod::DoShakeLocalPosX(transform, kShakeDuration, kShakeRange, kShakeWeaken)
            .SetId(fmt::format("shake{}", static_cast<const void*>(tile)));
    }
}

// Marks or unmarks the other free tiles with the face of `card`. Nothing happens with fewer than
// two of them, and face-down tiles are left out because a mark would give their hidden face away.
void CardController::CheckSelectCard(Card* card, bool isSelect)
{
    const CardGroup* group = cardGroup.Get();
    if (!card || !group)
        return;
    std::vector<Card*> same;
    for (Card* other : group->FreeTilesOf(card->Value))
        if (other != card && !other->CanTurnOver)
            same.push_back(other);
    if (same.size() < 2)
        return;
    for (Card* other : same)
        other->RefreshSameState(isSelect);
}

// Clears the hint when a match uses just one of the hinted tiles, since the other has lost its
// shown partner. If both are hinted the hint was followed, and if neither is, it still holds.
void CardController::UpdateOtherHintCard(Card* firstCard, Card* secondCard)
{
    if (!firstCard || !secondCard || firstCard->isHinted == secondCard->isHinted)
        return;
    for (engine::Ref<Card>* hint : {&hintCard1, &hintCard2})
        if (Card* card = hint->Get())
            card->RefreshHintState(false);
    hintCard1.Reset();
    hintCard2.Reset();
}

// Takes one tile out of play but leaves its object for the animation. It is removed from the
// container first so that the tiles around it are judged without it. The two tiles of a pair must
// be passed one directly after the other, because undo takes the last two entries as a pair.
void CardController::FindCard(Card* card)
{
    CardGroup* group = cardGroup.Get();
    if (!card || !group)
        return;
    group->RemoveCard(card);
    CrushCardList.push_back(card->Crushed());
    RefreshCover(card);
    // The tile's own covered state is cleared, so it flies without shading.
    card->RefreshCover(false);
    card->DisableTouch();
    // Not selected but turned up, so a face-down tile shows its face during the flight.
    card->RefreshSelectState(false, true);
    card->isHinted = false;
    ExtensionMethod::SafeSetActive(card->HintEffect.Get(), false);
    // A tile out of play can no longer be the one waiting for its partner.
    if (FirstSelectedCard == card)
        FirstSelectedCard.Reset();
    if (SelectCard == card)
        SelectCard.Reset();
}

// The position is local to the effect's parent. The sound plays even when there is no effect.
void CardController::PlayMatchEffect(engine::Vector3 local) const
{
    if (engine::ParticleSystem* effect = MatchEffect.Get()) {
        effect->GetTransform()->SetLocalPosition(local);
        effect->Restart();
    }
    PlaySound("match_pair");
}

// Animates a pair that has already left play: both hop outwards, slide together, rest and shrink.
// For tiles at x 100 and 400 the middle is 250; they hop to -100 and 600 and then meet half a tile
// width either side of 250.
void CardController::DoMatchPair(Card* firstCard, Card* secondCard)
{
    RaiseMatchPair(firstCard->Value);
    const engine::Vector3 p1 = LocalOf(firstCard);
    const engine::Vector3 p2 = LocalOf(secondCard);
    const float mx = (p1.x + p2.x) / 2;
    const float my = (p1.y + p2.y) / 2;
    constexpr float W = CardConstant::CardWidth;
    Card* left = p1.x <= p2.x ? firstCard : secondCard;
    Card* right = left == firstCard ? secondCard : firstCard;
    // The effect is put in place now and started when the tiles meet. The insets shift it because
    // a tile's pivot is not at its visual centre.
    if (engine::ParticleSystem* effect = MatchEffect.Get())
        effect->GetTransform()->SetLocalPosition(
            {mx - (CardConstant::CardPivotInsetRight - CardConstant::CardPivotInsetLeft) / 2,
                my + (CardConstant::CardPivotInsetBottom - CardConstant::CardPivotInsetTop) / 2, 0});
    left->GetObject()->SetAsLastSibling();
    right->GetObject()->SetAsLastSibling();

    // The callbacks run later, when the tiles or the board may be gone, so they hold references
    // and look them up again.
    const engine::Ref<Card> first = firstCard;
    const engine::Ref<Card> second = secondCard;
    const engine::Ref<CardController> self = this;
    engine::Sequence pair = engine::Tweens::NewSequence();
    // Append starts a step after the previous ones and Join runs alongside the last, so both tiles
    // move together.
    pair.Append(Hop(left, {std::min(p1.x, p2.x) - 200, my}, kPairJump))
        .Join(Hop(right, {std::max(p1.x, p2.x) + 200, my}, kPairJump));
    pair.Append(engine::DOLocalMove(left->GetTransform(), {mx - W / 2, my, 0}, kPairSlide))
        .Join(engine::DOLocalMove(right->GetTransform(), {mx + W / 2, my, 0}, kPairSlide));
    pair.AppendCallback([self] {
        if (CardController* board = self.Get()) {
            if (engine::ParticleSystem* effect = board->MatchEffect.Get())
                effect->Restart();
            board->PlaySound("match_pair");
        }
    });
    pair.AppendInterval(kPairRest);
    pair.Append(engine::DOScale(left->GetTransform(), 0.0f, kPairShrink))
        .Join(engine::DOScale(right->GetTransform(), 0.0f, kPairShrink));
    pair.AppendCallback([self, first, second] {
        if (CardController* board = self.Get())
            board->MatchPairComplete(first.Get(), second.Get());
    });
    if (CardGroup* group = cardGroup.Get())
        pair.SetTarget(group->GetObject());
}

// The end of a normal or lucky match. The pair's lock is released before the board is tested,
// because a dead end takes a lock of its own there. Either tile may already be gone.
void CardController::MatchPairComplete(Card* firstCard, Card* secondCard)
{
    if (m_PairFlights > 0)
        --m_PairFlights;
    Unlock();
    if (m_Hooks.OnPairMatched)
        m_Hooks.OnPairMatched();
    Destroy(firstCard);
    Destroy(secondCard);
    // The refit is skipped once the game has ended.
    if (!CheckGameOver())
        SetScaleAndPosition(true, std::nullopt);
    // The removal may have uncovered the first face-down tile.
    TryGuide();
}

// Tests for the end and returns true when the game is won or lost. An empty board wins; a board
// without two equal free tiles starts the dead-end animation.
bool CardController::CheckGameOver()
{
    const CardGroup* group = cardGroup.Get();
    // The faces are about to change; the flight's landing runs the test.
    if (!group || IsBoardBusy())
        return false;
    if (group->isClear()) {
        if (m_Hooks.GameOver)
            m_Hooks.GameOver(true);
        return true;
    }
    if (group->HasFreePair())
        return false;
    DoDieAnim();
    return true;
}

// Locks the level without a matching Unlock: the lock stays until Revive or ResetLevel zeroes the
// count. The loss is a named delayed call so that both can cancel it.
void CardController::DoDieAnim()
{
    Lock();
    if (const CardGroup* group = cardGroup.Get())
        for (const engine::Ref<Card>& tile : group->GetCardList())
            tile->SetGray(kDieFade);
    Invoke("DieGameOver", kDieGameOver, [this] {
        if (m_Hooks.GameOver)
            m_Hooks.GameOver(false);
    });
}

// Props.

std::vector<CardController::CardPair> CardController::FindPairCard(std::vector<Card*>& list, int target)
{
    // Pairs equal faces in list order, up to `target`. With faces 4, 7, 4, 4 the third tile pairs
    // with the first and the fourth waits for another. Paired tiles are removed from the list so
    // that a later stage cannot use them again.
    std::vector<CardPair> pairs;
    std::unordered_map<int, Card*> waiting;
    for (Card* card : list) {
        if (static_cast<int>(pairs.size()) >= target)
            break;
        const auto it = waiting.find(card->Value);
        if (it != waiting.end()) {
            pairs.emplace_back(card, it->second);
            waiting.erase(it);
        } else {
            waiting.emplace(card->Value, card);
        }
    }
    std::unordered_set<const Card*> paired;
    for (const CardPair& p : pairs) {
        paired.insert(p.first);
        paired.insert(p.second);
    }
    std::erase_if(list, [&](const Card* c) { return paired.count(c) > 0; });
    return pairs;
}

// Pairs tiles of the first list with tiles of the second. A tile in both lists cannot pair with
// itself, and a tile of the second is used once. The used tiles are removed from their respective
// lists.
std::vector<CardController::CardPair> CardController::FindPairCard(
    std::vector<Card*>& list1, std::vector<Card*>& list2, int target)
{
    std::vector<CardPair> pairs;
    std::unordered_set<const Card*> used;
    for (Card* a : list1) {
        if (static_cast<int>(pairs.size()) >= target)
            break;
        for (Card* b : list2) {
            if (b->Value == a->Value && used.count(b) == 0 && b != a) {
                pairs.emplace_back(a, b);
                used.insert(b);
                break;
            }
        }
    }
    std::unordered_set<const Card*> firsts;
    for (const CardPair& p : pairs)
        firsts.insert(p.first);
    std::erase_if(list1, [&](const Card* c) { return firsts.count(c) > 0; });
    std::erase_if(list2, [&](const Card* c) { return used.count(c) > 0; });
    return pairs;
}

// Collects up to `target` pairs in stages: inside the preferred list, across both, inside the
// other, and last with the lucky tiles. The bomb prefers covered tiles and the lucky bonus free
// ones. With a target of 5, three pairs from the first stage leave at most two for the rest. The
// lists shrink along the way.
std::vector<CardController::CardPair> CardController::StagedPairs(std::vector<Card*>& show, std::vector<Card*>& cover,
    std::vector<Card*>& lucky, bool coveredFirst, int target)
{
    std::vector<Card*>& first = coveredFirst ? cover : show;
    std::vector<Card*>& second = coveredFirst ? show : cover;
    std::vector<CardPair> pairs = FindPairCard(first, target);
    const auto more = [&](const std::vector<CardPair>& found) { pairs.insert(pairs.end(), found.begin(), found.end()); };
    const auto left = [&] { return target - static_cast<int>(pairs.size()); };
    if (left() > 0)
        more(FindPairCard(first, second, left()));
    if (left() > 0)
        more(FindPairCard(second, left()));
    if (left() > 0) {
        // The lucky tiles against the free tiles followed by the covered ones.
        std::vector<Card*> rest = show;
        rest.insert(rest.end(), cover.begin(), cover.end());
        more(FindPairCard(lucky, rest, left()));
    }
    return pairs;
}

// Shows the first pair of equal uncovered tiles in list order. Returns false when there is none or
// when a hint is already showing, so a second use changes nothing.
bool CardController::UseHintProp()
{
    const CardGroup* group = cardGroup.Get();
    if (!group || IsBoardBusy())
        return false;
    std::unordered_map<int, Card*> seen;
    Card* later = nullptr;
    Card* earlier = nullptr;
    bool hinted = false;
    for (const engine::Ref<Card>& ref : group->GetCardList()) {
        Card* card = ref.Get();
        if (!card || card->IsCover)
            continue;
        hinted |= card->isHinted;
        // The scan goes on after a pair is found, because a tile that is already hinted may come
        // later in the list.
        if (later)
            continue;
        const auto it = seen.find(card->Value);
        if (it != seen.end()) {
            later = card;
            earlier = it->second;
        } else {
            seen.emplace(card->Value, card);
        }
    }
    if (hinted || !later) {
        HideHandGuide();
        return false;
    }
    // Hinting deselects a tile, so it must not remain the one waiting for a partner; the next tap
    // would be matched against a tile that no longer looks selected.
    if (FirstSelectedCard == later || FirstSelectedCard == earlier)
        FirstSelectedCard.Reset();
    later->RefreshHintState(true);
    earlier->RefreshHintState(true);
    hintCard1 = later;
    hintCard2 = earlier;
    HideHandGuide();
    return true;
}

// Deals the remaining faces anew. The faces and places are collected now, the tiles fly out,
// Regroup gives them their new faces off screen and they fly back in. The lock and the busy count
// taken here are returned by EntryEnded.
bool CardController::UseShuffleProp()
{
    CardGroup* group = cardGroup.Get();
    if (!group || IsBoardBusy())
        return false;
    Lock();
    ++m_Busy;
    // The undo list holds places and faces of the old deal, so it is no longer valid after a
    // shuffle.
    CrushCardList.clear();
    SelectCard.Reset();
    FirstSelectedCard.Reset();
    hintCard1.Reset();
    hintCard2.Reset();
    HideHandGuide();

    std::vector<engine::Ref<Card>> tiles;
    std::vector<int> faces;
    std::vector<int> luckyFaces;
    std::vector<LayoutPosition> positions;
    for (const engine::Ref<Card>& ref : group->GetCardList()) {
        Card* card = ref.Get();
        // Lucky faces are kept apart and their flags cleared; Regroup sets the flags again once
        // the new faces are known.
        if (card->IsFindCardProp) {
            luckyFaces.push_back(card->Value);
            card->SetIsFindCardProp(false);
        } else {
            faces.push_back(card->Value);
        }
        card->RefreshSelectState(false, false);
        card->isHinted = false;
        ExtensionMethod::SafeSetActive(card->HintEffect.Get(), false);
        positions.push_back(card->GetPosition());
        tiles.push_back(ref);
    }
    bool rowLayout = false;
    // Places that cannot be dealt again are given up for a single row.
    if (!CanShuffle(positions)) {
        positions = RowLayout(positions);
        rowLayout = true;
    }
    for (const int face : luckyFaces) {
        // Each lucky face returns at a random place in the first third of the list: with 30 faces
        // that is index 0 to 9. With fewer than three it goes to the front.
        const int third = static_cast<int>(faces.size()) / 3;
        const int at = third > 0 ? engine::Random::Range(0, third) : 0;
        faces.insert(faces.begin() + at, face);
    }
    const engine::Ref<CardController> self = this;
    // The lists are moved into the callback because it runs after this method has returned.
    CardExitAnim([self, tiles = std::move(tiles), faces = std::move(faces), luckyFaces = std::move(luckyFaces),
                     positions = std::move(positions), rowLayout]() mutable {
        if (CardController* board = self.Get())
            board->Regroup(std::move(tiles), std::move(faces), std::move(luckyFaces), std::move(positions), rowLayout);
    });
    return true;
}

// The middle of a shuffle, run while the tiles are off the screen. Tiles and positions correspond
// by index. In a row the tiles are set up anew on layer 0 and face up; otherwise they keep their
// place and take only a new face.
void CardController::Regroup(std::vector<engine::Ref<Card>> tiles, std::vector<int> faces,
    std::vector<int> luckyFaces, std::vector<LayoutPosition> positions, bool rowLayout)
{
    bool redealtInRow = false;
    const std::vector<int> dealt = RedealValues(faces, positions, redealtInRow);
    rowLayout |= redealtInRow;
    std::vector<engine::Vector3> locals;
    locals.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        Card* card = tiles[i].Get();
        const LayoutPosition& p = positions[i];
        const int face = i < dealt.size() ? dealt[i] : 0;
        if (!card)
            continue;
        if (rowLayout)
            card->Init(0, face, p[0], p[1], false);
        else
            card->Init(face);
        locals.push_back(CardGroup::CardLocalPosition(p[0], p[1], rowLayout ? 0 : LayerOf(p)));
    }
    // Lucky flags go to the highest tiles of the lucky faces, the first in list order on each layer.
    int top = 0;
    for (const LayoutPosition& p : positions)
        top = std::max(top, rowLayout ? 0 : LayerOf(p));
    for (int layer = top; layer >= 0 && !luckyFaces.empty(); --layer) {
        for (const engine::Ref<Card>& ref : tiles) {
            Card* card = ref.Get();
            if (!card || card->GroupIndex != layer)
                continue;
            // A face is struck off once used, so two lucky tiles of the same face mark two
            // different tiles.
            const auto it = std::find(luckyFaces.begin(), luckyFaces.end(), card->Value);
            if (it == luckyFaces.end())
                continue;
            luckyFaces.erase(it);
            card->SetIsFindCardProp(true);
            if (luckyFaces.empty())
                break;
        }
    }
    // A row has a new extent, and the tiles are still away from their places, so the fit is
    // calculated from the targets. Without a row the extent has not changed.
    if (rowLayout)
        SetScaleAndPosition(false, locals);
    EnterAnim(locals, true);
}

// Continues after a dead end with a shuffle. The lock is zeroed first so that the shuffle's own
// lock is the only one left for EntryEnded to release, and a loss still waiting to be reported is
// cancelled.
void CardController::Revive()
{
    const CardGroup* group = cardGroup.Get();
    engine::Log::Info("Revive : {}", group ? group->GetShowedCardList().size() : 0);
    // The dead end's lock is over: the level controller is back in Start.
    m_LockCount = 0;
    CancelInvoke("DieGameOver");
    UseShuffleProp();
}

// Brings back the last removed pair. New tiles are made from the stored values and fly down to
// their places; the lock and the busy count are released when they land.
bool CardController::UseUndoProp()
{
    CardGroup* group = cardGroup.Get();
    // A pair still in flight holds the lock and is already on the undo list: undoing it now would restore it and
    // still count it when it lands. (The level controller's button is refused whenever the game is locked.)
    if (CrushCardList.empty() || !group || IsBoardBusy() || m_PairFlights > 0)
        return false;
    Lock();
    ++m_Busy;
    HideHandGuide();
    SelectCard.Reset();
    FirstSelectedCard.Reset();
    hintCard1.Reset();
    hintCard2.Reset();
    // Selection and hint are cleared on the tiles too, since the returning pair may cover them.
    for (const engine::Ref<Card>& ref : group->GetCardList()) {
        if (ref->isSelected)
            ref->RefreshSelectState(false, false);
        if (ref->isHinted)
            ref->RefreshHintState(false);
    }
    // A screen height in the board's local units, enough to start off screen: a height of 2000 at
    // scale 0.5 is 4000 local units.
    const float lift = CardConstant::ScreenHeight / BoardScaleY();
    engine::Sequence flight = engine::Tweens::NewSequence();
    int face = 0;
    // Two entries are one pair, the last one first.
    for (int k = 0; k < 2 && !CrushCardList.empty(); ++k) {
        Card* tile = group->UndoCard(CrushCardList.back());
        CrushCardList.pop_back();
        if (k == 0)
            face = tile->Value;
        // UndoCard has put the tile at its resting place; that is remembered as the target before
        // the tile is lifted.
        const engine::Vector3 at = LocalOf(tile);
        tile->GetTransform()->SetLocalPosition({at.x, at.y + lift, at.z});
        const engine::Tween move = engine::DOLocalMove(tile->GetTransform(), at, kFlightTime);
        if (k == 0)
            flight.Append(move);
        else
            flight.Join(move);
    }
    const engine::Ref<CardController> self = this;
    const engine::Ref<CardGroup> landing = group;
    flight.AppendCallback([self, landing] {
        CardController* board = self.Get();
        if (!board)
            return;
        // The tiles are brought into play before the refit and the unlock, so the first tap after
        // landing finds them ready.
        if (CardGroup* g = landing.Get())
            g->ShowCardSuccess();
        board->SetScaleAndPosition(true, std::nullopt);
        --board->m_Busy;
        board->Unlock();
    });
    flight.SetTarget(group->GetObject());
    if (DataManager* data = DataManager::Instance.Get()) {
        data->UpdateTask(TaskType::MatchTileA, face, true);
        data->UpdateTask(TaskType::MatchTileB, face, true);
        data->UpdateMahjongFeat(face, true);
    }
    return true;
}

// The flag must be set before the refresh, which reads it through GetHighlight. It lasts until the
// next board is created.
void CardController::UseHighlightProp()
{
    m_IsUsedHighlight = true;
    ChangeHighLightState();
}

// Removes up to five pairs at once, covered ones first. All of them leave play immediately and
// only their flight is animated. The level stays unlocked meanwhile.
bool CardController::UseBombProp()
{
    CardGroup* group = cardGroup.Get();
    if (!group || IsBoardBusy())
        return false;
    std::vector<Card*> show, cover, lucky;
    group->GetCoveredCardList(show, cover, lucky);
    const std::vector<CardPair> pairs = StagedPairs(show, cover, lucky, true, kBombPairs);
    // Refused before anything is spent or paused.
    if (pairs.empty())
        return false;
    // Paired with the ControlComboResume at the end of the last pair's flight.
    ++m_PropAniNum;
    RaiseComboPause(true);
    for (const CardPair& p : pairs) {
        // The hint is settled first: once out of play the tiles no longer say whether they were hinted.
        UpdateOtherHintCard(p.first, p.second);
        FindCard(p.first);
        FindCard(p.second);
        RaiseMatchPair(p.first->Value);
    }

    // The board's own scale and offset, needed to aim at points on the screen in local units.
    const float s = GetTransform()->LocalScale().x;
    const float P = GetTransform()->LocalPosition().x;
    constexpr float W = CardConstant::CardWidth;
    // One meeting point for each pair: four around the middle and the fifth in it. Divided by the
    // scale, 200 and 400 become 400 and 800 at scale 0.5.
    const engine::Vector2 centres[kBombPairs] = {
        {-200 / s, 400 / s}, {200 / s, 400 / s}, {-200 / s, -400 / s}, {200 / s, -400 / s}, {0, 0}};
    const engine::Ref<CardController> self = this;
    for (size_t i = 0; i < pairs.size(); ++i) {
        Card* l = nullptr;
        Card* r = nullptr;
        // The pair has already left play above, so here it is only sorted into left and right.
        GetLeftRightRect(pairs[i].first, pairs[i].second, l, r, false);
        const engine::Vector2 c = centres[i];
        const float d = c.x - P;
        // The flights run side by side with equal lengths, so one of them is enough to play the
        // effect and resume the combo.
        const bool last = i + 1 == pairs.size();
        const engine::Ref<Card> lr = l, rr = r;
        engine::Sequence fly = engine::Tweens::NewSequence();
        fly.AppendCallback([lr, rr] {
            for (const engine::Ref<Card>* t : {&lr, &rr})
                if (Card* card = t->Get())
                    card->GetObject()->SetAsLastSibling();
        });
        fly.Append(Hop(l, {d - W / 2 - 120, c.y}, 0.3f)).Join(Hop(r, {d + W / 2 + 120, c.y}, 0.3f));
        fly.Append(engine::DOLocalMoveX(l->GetTransform(), d - W / 2, 0.1f))
            .Join(engine::DOLocalMoveX(r->GetTransform(), d + W / 2, 0.1f));
        if (last)
            fly.AppendCallback([self, c] {
                if (CardController* board = self.Get())
                    board->PlayMatchEffect({c.x, c.y, 0});
            });
        fly.AppendInterval(0.3f);
        fly.Append(engine::DOScale(l->GetTransform(), 0.0f, 0.4f).SetEase(engine::Ease::InBack))
            .Join(engine::DOScale(r->GetTransform(), 0.0f, 0.4f).SetEase(engine::Ease::InBack));
        fly.AppendCallback([self, lr, rr, last] {
            if (CardController* board = self.Get(); board && last)
                board->ControlComboResume();
            Destroy(lr);
            Destroy(rr);
        });
        fly.SetTarget(group->GetObject());
    }
    // The bomb does not lock the level, so it has no unlock of its own to give back here.
    Invoke("BombEnd", kBombEnd, [this] {
        if (m_Hooks.OnPairMatched)
            m_Hooks.OnPairMatched();
        // The tiles are still shrinking now but are no longer in the container, so both the test
        // and the refit already see the remaining board.
        if (!CheckGameOver())
            SetScaleAndPosition(true, std::nullopt);
    });
    return true;
}

// Sorts two tiles by their local x; at equal x the first is the left one. With `setLast` they are
// also taken out of play, left one first.
void CardController::GetLeftRightRect(
    Card* firstCard, Card* secondCard, Card*& leftRect, Card*& rightRect, bool setLast)
{
    const bool firstLeft = LocalOf(firstCard).x <= LocalOf(secondCard).x;
    leftRect = firstLeft ? firstCard : secondCard;
    rightRect = firstLeft ? secondCard : firstCard;
    if (setLast) {
        FindCard(leftRect);
        FindCard(rightRect);
    }
}

// A lucky match: up to two bonus pairs are removed along with the matched one and all are shown in
// one sequence. MatchCard has already taken the lock and counted the flight; the MatchPairComplete
// at the end gives both back.
void CardController::UseFindCardProp(Card* firstCard, Card* secondCard)
{
    CardGroup* group = cardGroup.Get();
    if (!group || !firstCard || !secondCard)
        return;
    ++m_PropAniNum;
    RaiseComboPause(true);
    // One lucky tile is enough to get here; both now show the lucky background.
    firstCard->SetIsFindCardProp(true);
    secondCard->SetIsFindCardProp(true);
    RaiseMatchPair(firstCard->Value);
    if (DataManager* data = DataManager::Instance.Get()) {
        data->UpdateTask(TaskType::LuckyTile, 0, false);
        data->UpdateFeat(FeatType::LuckyTile);
    }
    std::vector<Card*> show, cover, lucky;
    group->GetCoveredCardList(show, cover, lucky);
    // The matched pair is still in the container, so it is taken out of the candidates or it could
    // be chosen as its own bonus.
    for (std::vector<Card*>* list : {&show, &cover, &lucky})
        std::erase_if(*list, [&](const Card* c) { return c == firstCard || c == secondCard; });
    const std::vector<CardPair> bonus = StagedPairs(show, cover, lucky, false, kBonusPairs);
    for (const CardPair& p : bonus) {
        UpdateOtherHintCard(p.first, p.second);
        FindCard(p.first);
        FindCard(p.second);
        RaiseMatchPair(p.first->Value);
    }
    Card* ml = nullptr;
    Card* mr = nullptr;
    // The matched pair leaves play after the bonus pairs and so lies last on the undo list: the
    // first undo brings it back, later ones the bonus.
    GetLeftRightRect(firstCard, secondCard, ml, mr, true);

    const engine::Vector3 P = GetTransform()->LocalPosition();
    constexpr float W = CardConstant::CardWidth;
    // Subtracting the board's offset turns heights and centre lines given around the middle of the
    // screen into local positions; xl and xr lie half a tile width to each side.
    const float a = 20 - P.y;
    const float xl = -P.x - W / 2;
    const float xr = -P.x + W / 2;
    struct Duo {
        engine::Ref<Card> L, R;
    };
    std::vector<Duo> duos;
    for (const CardPair& p : bonus) {
        Card* l = nullptr;
        Card* r = nullptr;
        GetLeftRightRect(p.first, p.second, l, r, false);
        duos.push_back({l, r});
    }
    const engine::Ref<CardController> self = this;
    // Returns the callback instead of raising the tiles at once, so each pair comes to the front
    // only when its turn in the sequence arrives.
    const auto toTop = [](std::vector<engine::Ref<Card>> tiles) {
        return [tiles] {
            for (const engine::Ref<Card>& t : tiles)
                if (Card* card = t.Get())
                    card->GetObject()->SetAsLastSibling();
        };
    };
    const auto effectAt = [self](float y) {
        return [self, y] {
            if (CardController* board = self.Get())
                board->PlayMatchEffect({0, y, 0});
        };
    };
    engine::Sequence s = engine::Tweens::NewSequence();
    s.AppendCallback(toTop({ml, mr}));
    // The matched pair meets in the middle first: a hop of 0.25 seconds, a slide of 0.1, then the
    // effect and a short rest.
    s.Append(Hop(ml, {xl - 400, 0}, 0.25f)).Join(Hop(mr, {xr + 400, 0}, 0.25f));
    s.Append(engine::DOLocalMoveX(ml->GetTransform(), xl, 0.1f)).Join(engine::DOLocalMoveX(mr->GetTransform(), xr, 0.1f));
    s.AppendCallback(effectAt(0));
    s.AppendInterval(0.2f);
    if (!duos.empty())
        s.AppendCallback(toTop({duos[0].L, duos[0].R}));
    // The matched pair grows and rises to make room, as one step of 0.3 seconds.
    s.Append(engine::DOScale(ml->GetTransform(), 1.3f, 0.3f).SetEase(engine::Ease::OutBack))
        .Join(engine::DOLocalMove(ml->GetTransform(), {1.3f * xl, a + 600, 0}, 0.3f).SetEase(engine::Ease::OutBack))
        .Join(engine::DOScale(mr->GetTransform(), 1.3f, 0.3f).SetEase(engine::Ease::OutBack))
        .Join(engine::DOLocalMove(mr->GetTransform(), {1.3f * xr, a + 600, 0}, 0.3f).SetEase(engine::Ease::OutBack));
    if (!duos.empty()) {
        Card* l = duos[0].L.Get();
        Card* r = duos[0].R.Get();
        // Joined to the rising step, so the first bonus pair arrives while the matched one moves
        // up. Its hop is shorter than that step, so the slide begins when the step ends.
        s.Join(Hop(l, {xl - 400, a}, 0.25f)).Join(Hop(r, {xr + 400, a}, 0.25f));
        s.Append(engine::DOLocalMoveX(l->GetTransform(), xl, 0.1f)).Join(engine::DOLocalMoveX(r->GetTransform(), xr, 0.1f));
        s.AppendCallback(effectAt(a));
        if (duos.size() > 1)
            s.AppendCallback(toTop({duos[1].L, duos[1].R}));
    }
    // The second bonus pair follows the first and meets 400 units lower.
    if (duos.size() > 1) {
        Card* l = duos[1].L.Get();
        Card* r = duos[1].R.Get();
        s.Append(Hop(l, {xl - 400, a - 400}, 0.25f)).Join(Hop(r, {xr + 400, a - 400}, 0.25f));
        s.Append(engine::DOLocalMoveX(l->GetTransform(), xl, 0.1f)).Join(engine::DOLocalMoveX(r->GetTransform(), xr, 0.1f));
        s.AppendCallback(effectAt(a - 400));
    }
    s.AppendInterval(0.2f);
    s.Append(engine::DOScale(ml->GetTransform(), 0.0f, 0.4f).SetEase(engine::Ease::InBack))
        .Join(engine::DOScale(mr->GetTransform(), 0.0f, 0.4f).SetEase(engine::Ease::InBack));
    // Joined to the shrinking of the matched pair, so all the tiles vanish together.
    for (const Duo& duo : duos)
        s.Join(engine::DOScale(duo.L->GetTransform(), 0.0f, 0.4f).SetEase(engine::Ease::InBack))
            .Join(engine::DOScale(duo.R->GetTransform(), 0.0f, 0.4f).SetEase(engine::Ease::InBack));
    const engine::Ref<Card> first = firstCard, second = secondCard;
    s.AppendCallback([self, duos, first, second] {
        // The bonus tiles are destroyed even when the board is gone; the matched pair is left to
        // MatchPairComplete, which also tests for the end.
        for (const Duo& duo : duos) {
            Destroy(duo.L);
            Destroy(duo.R);
        }
        if (CardController* board = self.Get()) {
            board->ControlComboResume();
            board->MatchPairComplete(first.Get(), second.Get());
        }
    });
    s.SetTarget(group->GetObject());
}

// Prop animations can overlap, and the combo resumes when the last one ends. With two running the
// first call lowers the count to 1 and the pause stays; the second resumes. The count is held at
// zero.
void CardController::ControlComboResume()
{
    const int before = m_PropAniNum--;
    if (before <= 1) {
        m_PropAniNum = 0;
        RaiseComboPause(false);
    }
}

// Fitting and animations.

float CardController::BoardScaleY() const
{
    // The result is used as a divisor for the flight heights, so a scale that is zero or negative
    // is replaced by 1.
    const float s = GetTransform()->LocalScale().y;
    return s > 0 ? s : 1;
}

// Scales and centres the board so that its tiles fit the free part of the screen. Animated refits
// run only with the player's setting on. With a position list the fit uses those targets instead
// of the tiles and is applied at once.
void CardController::SetScaleAndPosition(bool anim, const std::optional<std::vector<engine::Vector3>>& positionList)
{
    if (anim && !(m_Hooks.AutoFitState && m_Hooks.AutoFitState()))
        return;
    const float screenHeight = engine::SafeArea::GetScreenHeight();
    CardConstant::MaxHeight =
        screenHeight - engine::SafeArea::GetTopHeight() - engine::SafeArea::GetBottomHeight() - 540;
    // Kept for the flight heights of entry, exit and undo, so a fit must have run before those.
    CardConstant::ScreenHeight = screenHeight;

    // The extent starts at the origin and so always contains it: tiles from x 100 to 300 are
    // measured as 0 to 300.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    const auto widen = [&](const engine::Vector3& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    if (positionList) {
        for (const engine::Vector3& p : *positionList)
            widen(p);
    } else if (const CardGroup* group = cardGroup.Get()) {
        for (const engine::Ref<Card>& tile : group->GetCardList())
            widen(LocalOf(tile.Get()));
    }
    const float h = maxY - minY + CardConstant::CardPivotInsetBottom + CardConstant::CardPivotInsetTop;
    const float w = maxX - minX + CardConstant::CardPivotInsetLeft + CardConstant::CardPivotInsetRight;
    // The tighter direction decides. A board 2000 high and 1000 wide in a space of 1000 by 800 has
    // the ratio 2 against 1.25, so the height gives a scale of 0.5. Small boards are held at 0.8.
    float s = h / w > CardConstant::MaxHeight / CardConstant::MaxWidth ? CardConstant::MaxHeight / h
                                                                       : CardConstant::MaxWidth / w;
    s = std::min(s, 0.8f);
    const float cx = (maxX + minX) / 2;
    const float cy = (maxY + minY) / 2;
    engine::Transform* board = GetTransform();
    // A change this small is ignored, and the position then stays as well. A given list is applied
    // regardless.
    if (!positionList && std::fabs(s - board->LocalScale().x) <= 0.005f)
        return;
    // One formula for both forms, so the first animated refit does not move a board whose scale it keeps: the
    // board's vertical offset stays in screen units whatever the scale.
    const float offset = static_cast<float>(CardConstant::CardGroupOffsetY + CardConstant::GroupOffsetY);
    // Moves the scaled centre of the tiles to the middle: with cx 100 and scale 0.5 the board goes
    // to x -50, where the point at 100 lands on 0.
    const engine::Vector3 target{-s * cx, offset - s * cy, 0};
    // A fit still running would otherwise keep pulling the board towards its old target.
    engine::Tweens::Kill(board);
    if (!positionList && anim) {
        engine::DOScale(board, s, kFitTime);
        engine::DOLocalMove(board, target, kFitTime);
    } else {
        board->SetLocalScale({s, s, s});
        board->SetLocalPosition(target);
    }
}

void CardController::CardEnterAnim(const std::optional<std::vector<engine::Vector3>>& positionList)
{
    EnterAnim(positionList, false);
}

// Drops the tiles into place one after another. Without a list they are lifted first and fall back
// to where they stood; with one they start where the exit left them. Tile 10 starts at 0.2 seconds
// and lands at 0.5.
void CardController::EnterAnim(const std::optional<std::vector<engine::Vector3>>& positionList, bool endsFlight)
{
    CardGroup* group = cardGroup.Get();
    if (!group) {
        // Without a container there is nothing to move, but the lock and busy count still have to
        // be released.
        EntryEnded(endsFlight);
        return;
    }
    const std::vector<engine::Ref<Card>> tiles = group->GetCardList();
    const float lift = CardConstant::ScreenHeight / BoardScaleY();
    engine::Sequence entry = engine::Tweens::NewSequence();
    const engine::Ref<CardController> self = this;
    for (size_t i = 0; i < tiles.size(); ++i) {
        engine::Transform* transform = tiles[i]->GetTransform();
        engine::Vector3 target = transform->LocalPosition();
        if (positionList && i < positionList->size())
            target = (*positionList)[i];
        else
            transform->SetLocalPosition({target.x, target.y + lift, target.z});
        const float start = 0.1f + 0.01f * static_cast<float>(i);
        entry.Insert(start, engine::DOLocalMove(transform, target, kFlightTime));
        entry.InsertCallback(start + kFlightTime, [self] {
            if (CardController* board = self.Get()) {
                // One landing in six is heard, beginning with the first, so that the sounds do not
                // pile up at a hundredth of a second apart.
                if (board->sound % 6 == 0)
                    board->PlaySound("flow_desk");
                ++board->sound;
            }
        });
    }
    entry.AppendCallback([self, endsFlight] {
        if (CardController* board = self.Get())
            board->EntryEnded(endsFlight);
    });
    entry.SetTarget(group->GetObject());
}

// Everything that waits for an entry, in order. The event comes first so that the tiles are in
// play when the board is tested. The busy count and the lock go down before that test, which does
// nothing on a busy board and may take a lock of its own.
void CardController::EntryEnded(bool endsFlight)
{
    EventManager::Instance().TriggerEvent(EventName::EVENT_REFRESH_CARDGROUP_ANI_COMPLETE);
    if (endsFlight && m_Busy > 0)
        --m_Busy;
    Unlock();
    CheckGameOver();
    if (m_Hooks.OnLevelLoaded)
        m_Hooks.OnLevelLoaded();
    TryGuide();
    CheckHandGuide();
    sound = 0;
}

// Sends the tiles up off the screen and then calls back. Without a container the callback runs at
// once, so the caller's next step is not lost.
void CardController::CardExitAnim(std::function<void()> Callback)
{
    CardGroup* group = cardGroup.Get();
    if (!group) {
        if (Callback)
            Callback();
        return;
    }
    const std::vector<engine::Ref<Card>> tiles = group->GetCardList();
    const float lift = CardConstant::ScreenHeight / BoardScaleY();
    engine::Sequence exit = engine::Tweens::NewSequence();
    for (size_t k = 0; k < tiles.size(); ++k) {
        // Runs from the end of the list, so the tiles entered last leave first.
        engine::Transform* transform = tiles[tiles.size() - 1 - k]->GetTransform();
        exit.Insert(0.01f * static_cast<float>(k),
            engine::DOLocalMoveY(transform, transform->LocalPosition().y + lift, kFlightTime));
    }
    exit.AppendCallback([Callback = std::move(Callback)] {
        if (Callback)
            Callback();
    });
    exit.SetTarget(group->GetObject());
}

void CardController::RefreshCardTheme()
{
    const CardGroup* group = cardGroup.Get();
    if (!group)
        return;
    // The theme is loaded before the tiles ask for their pictures, or they would take the old ones
    // again.
    if (DataManager* data = DataManager::Instance.Get())
        data->LoadTheme();
    for (const engine::Ref<Card>& tile : group->GetCardList())
        tile->SetThemeChange();
}

// Applies the current highlight state to every tile in the container; covered tiles get their
// shading from it.
void CardController::ChangeHighLightState()
{
    const CardGroup* group = cardGroup.Get();
    if (!group)
        return;
    const bool highlight = GetHighlight();
    for (const engine::Ref<Card>& tile : group->GetCardList())
        tile->RefreshLight(highlight);
}

// Face-down guide.

std::vector<Card*> CardController::GetTurnOverCard() const
{
    // Face-down tiles that are free now; covered ones cannot be tapped and are left out.
    std::vector<Card*> tiles;
    if (const CardGroup* group = cardGroup.Get())
        for (Card* card : group->GetShowedCardList())
            if (card->CanTurnOver)
                tiles.push_back(card);
    return tiles;
}

// Lifts the free face-down tiles above the guide and opens it, unless the player has already seen
// it. It is called after entries and matches, so the guide waits until such a tile is free.
void CardController::TryGuide()
{
    if (TurnOverGuide() || !CurGameLevel || TurnOverNum(CurGameLevel->id, m_GameMode) <= 0)
        return;
    const std::vector<Card*> tiles = GetTurnOverCard();
    if (tiles.empty())
        return;
    for (Card* card : tiles)
        card->SetGuideLayer(true);
    if (m_Hooks.OnTurnOverCardShow)
        m_Hooks.OnTurnOverCardShow(true);
}

void CardController::EndGuide()
{
    // Every lifted tile, also one that an undo has covered since.
    if (const CardGroup* group = cardGroup.Get())
        for (const engine::Ref<Card>& tile : group->GetCardList())
            if (tile->HasGuideLayer())
                tile->SetGuideLayer(false);
}

// Starts the hand reminder again from zero, so it appears ten seconds after the latest match or
// entry. Once the player has tapped a face-down tile it is no longer set.
void CardController::CheckHandGuide()
{
    if (!CurGameLevel || TurnOverNum(CurGameLevel->id, m_GameMode) <= 0 || ClickedTurnOverCard)
        return;
    CancelInvoke(kHandGuideCall);
    Invoke(kHandGuideCall, kHandReminder, [this] { TryGuideTurnOverWithHand(); });
}

// Points at a face-down tile that has a free partner, but only when no pair is visible among the
// tiles lying face up.
void CardController::TryGuideTurnOverWithHand()
{
    const CardGroup* group = cardGroup.Get();
    if (!group || ClickedTurnOverCard)
        return;
    std::unordered_map<int, Card*> seen;
    for (Card* card : group->GetUpwardShowedCardList()) {
        if (!seen.emplace(card->Value, card).second)
            return; // a visible pair is there to take
    }
    Card* candidate = nullptr;
    for (Card* card : group->GetTurnOverShowedCardList()) {
        const auto it = seen.find(card->Value);
        if (it == seen.end()) {
            seen.emplace(card->Value, card);
            continue;
        }
        // A partner that shows its face ends the search. One that shows its back is kept only as a
        // fallback: with 5 face up and 8, 8, 5 face down, the second 8 is noted first and the 5
        // then replaces it.
        candidate = card;
        if (!it->second->isTurnOver)
            break;
    }
    if (candidate && m_Hooks.OnTurnOverHandGuideShow)
        m_Hooks.OnTurnOverHandGuideShow(true, candidate->GetCenter(), GetTransform()->LocalScale().x);
}

} // namespace game
