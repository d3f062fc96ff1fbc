/*
 * Decides which props each reward holds and adds granted props to the player's stored counts. The
 * table functions only build lists; nothing is stored until a list is passed to
 * RewardGrant::Grant. Grant resolves the report names from the source, then takes the entries one
 * by one: prop to resource, count times factor, store, report. The toolbar refresh comes last, so
 * it sees the finished counts.
 */
#include "game/screens/RewardInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/ClampedSum.h"
#include "game/data/PlayerDataModule.h"
#include "sdk/core/AnalyticsManager.h"

#include <algorithm>

namespace game {

std::optional<std::vector<RewardInfo>> RewardInfo::GetCompleteReward(int level, GameMode gameMode)
{
    if (level <= 0 || level % 5 != 0 || gameMode == GameMode::Daily)
        return std::nullopt;
    // The division is exact, since the guard lets only multiples of 5 through. Level 30 is block
    // 6: Relax gives one Shuffle (6 % 3 = 0), Combo one Bomb (6 % 3 = 0) and Hero one Shuffle (6 %
    // 4 = 2).
    const int n = level / 5;
    switch (gameMode) {
    case GameMode::Relax:
        if (n % 3 != 0)
            return std::vector<RewardInfo>{{PropType::Hint, 2}};
        return std::vector<RewardInfo>{{PropType::Shuffle, 1}};
    case GameMode::Combo:
        // Must be tested before the cycle of three: block 10 (level 50) would otherwise match 10 %
        // 3 = 1 and give two Hints instead of the bundle.
        if (n % 10 == 0)
            return std::vector<RewardInfo>{{PropType::Bomb, 1}, {PropType::Hint, 1}, {PropType::Shuffle, 1}};
        switch (n % 3) {
        case 1: return std::vector<RewardInfo>{{PropType::Hint, 2}};
        case 2: return std::vector<RewardInfo>{{PropType::Shuffle, 1}};
        default: return std::vector<RewardInfo>{{PropType::Bomb, 1}};
        }
    default:
        // Hero, and any other value of the mode.
        if (n % 10 == 0)
            return std::vector<RewardInfo>{
                {PropType::Bomb, 1}, {PropType::Hint, 1}, {PropType::Shuffle, 1}, {PropType::Highlight, 1}};
        // The cycle runs on the block number itself, so a tenth block uses up its slot without
        // shifting the rest: block 9 gives two Hints (9 % 4 = 1), block 10 the bundle, block 11 a
        // Bomb (11 % 4 = 3).
        switch (n % 4) {
        case 1: return std::vector<RewardInfo>{{PropType::Hint, 2}};
        case 2: return std::vector<RewardInfo>{{PropType::Shuffle, 1}};
        case 3: return std::vector<RewardInfo>{{PropType::Bomb, 1}};
        default: return std::vector<RewardInfo>{{PropType::Highlight, 1}};
        }
    }
}

int RewardInfo::GetVideoPropRewardNum(PropType propType)
{
    switch (propType) {
    case PropType::Bomb:
    case PropType::Shuffle:
    case PropType::Highlight: return 1;
    case PropType::Hint: break;
    }
    return 2;
}

std::vector<RewardInfo> RewardInfo::GetDailyPuzzleReward()
{
    return {{PropType::Bomb, 4}, {PropType::Shuffle, 4}, {PropType::Highlight, 4}};
}

std::vector<RewardInfo> RewardInfo::GetDailyQuestReward()
{
    // One draw is checked against rising limits, so each prop owns the span up from the previous
    // limit: 0 to 39 Hint, 40 to 59 Shuffle, 60 to 79 Bomb, the rest Highlight. The order of the
    // tests therefore matters.
    const int r = engine::Random::Range(0, 100);
    if (r < 40)
        return {{PropType::Hint, 1}};
    if (r < 60)
        return {{PropType::Shuffle, 1}};
    if (r < 80)
        return {{PropType::Bomb, 1}};
    return {{PropType::Highlight, 1}};
}

std::vector<RewardInfo> RewardInfo::GetFeatBoxReward()
{
    std::vector<PropType> left{PropType::Bomb, PropType::Highlight, PropType::Shuffle};
    std::vector<RewardInfo> boxes;
    bool oneDealt = false;
    for (int box = 0; box < 3; ++box) {
        // The drawn number is an offset into the props still left, so the upper bound has to be
        // exclusive; with two left it may be 0 or 1.
        const auto pick = left.begin() + engine::Random::Range(0, static_cast<int>(left.size()));
        // Copied out before the erase, which invalidates the iterator. Erasing the prop keeps it
        // from turning up in a second box.
        const PropType type = *pick;
        left.erase(pick);
        int count = 2;
        // Until a 1 has been dealt the count is drawn as 1 or 2, and the last box is forced to 1
        // if both draws gave 2. Draws of 2 and 1 end as 2, 1, 2; draws of 2 and 2 end as 2, 2, 1.
        if (!oneDealt)
            count = box == 2 ? 1 : engine::Random::Range(1, 3);
        oneDealt = oneDealt || count == 1;
        boxes.emplace_back(type, count);
    }
    return boxes;
}

FreePropProduct FreePropProduct::ForActiveDay(int activeDay)
{
    FreePropProduct offer;
    offer.HintNum = 1;
    // A negative remainder also falls to the default: day 4 gives a Bomb, day 5 a Highlight, and
    // days 0, 6 and -1 a Shuffle.
    switch (activeDay % 3) {
    case 1: offer.BombNum = 1; break;
    case 2: offer.LightNum = 1; break;
    default: offer.ShuffleNum = 1; break;
    }
    return offer;
}

std::vector<RewardInfo> FreePropProduct::Rewards() const
{
    std::vector<RewardInfo> rewards;
    const std::pair<PropType, int> props[] = {
        {PropType::Hint, HintNum}, {PropType::Bomb, BombNum}, {PropType::Shuffle, ShuffleNum},
        {PropType::Highlight, LightNum}};
    for (const auto& [type, count] : props)
        if (count > 0)
            rewards.emplace_back(type, count);
    return rewards;
}

std::pair<ResType, ResCart> RewardGrant::TypeAndCart(RewardSource source)
{
    switch (source) {
    case RewardSource::Block: return {ResType::Reward, GameController::GetResCart()};
    case RewardSource::BlockDoubled: {
        // A doubled block is reported under the ad cart of the current one. Daily keeps its own
        // cart, and whatever is not Combo, Hero or Daily is reported as RelaxGameAd.
        switch (GameController::GetResCart()) {
        case ResCart::ComboGame: return {ResType::AdReward, ResCart::ComboGameAd};
        case ResCart::HeroGame: return {ResType::AdReward, ResCart::HeroGameAd};
        case ResCart::Daily: return {ResType::AdReward, ResCart::Daily};
        default: return {ResType::AdReward, ResCart::RelaxGameAd};
        }
    }
    case RewardSource::GameVideo: return {ResType::Ad, ResCart::GameAd};
    case RewardSource::Month: return {ResType::Reward, ResCart::Daily};
    case RewardSource::Quest: return {ResType::Reward, ResCart::Quest};
    case RewardSource::FeatFree: return {ResType::Reward, ResCart::Feat};
    case RewardSource::FeatVideo: return {ResType::Ad, ResCart::FeatAd};
    case RewardSource::PauseVideo: return {ResType::Ad, ResCart::PauseAd};
    }
    // Reached only by a value outside the enumerators, which is then reported like a plain Block.
    return {ResType::Reward, GameController::GetResCart()};
}

std::optional<Resource> RewardGrant::ResourceOf(PropType propType)
{
    switch (propType) {
    case PropType::Bomb: return Resource::Bomb;
    case PropType::Hint: return Resource::Hint;
    case PropType::Shuffle: return Resource::Shuffle;
    case PropType::Highlight: return Resource::Highlight;
    }
    return std::nullopt;
}

namespace {

// Adds to the stored count of the prop; false for a value outside the four props.
bool AddToStore(PropType propType, int count)
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    switch (propType) {
    case PropType::Bomb: player.SetBombPropCount(AddClamped(player.BombPropCount(), count)); return true;
    case PropType::Hint: player.SetHintPropCount(AddClamped(player.HintPropCount(), count)); return true;
    case PropType::Shuffle: player.SetShufflePropCount(AddClamped(player.ShufflePropCount(), count)); return true;
    case PropType::Highlight:
        player.SetHighlightPropCount(AddClamped(player.HighlightPropCount(), count));
        return true;
    }
    return false;
}

} // namespace

void RewardGrant::Grant(const std::vector<RewardInfo>& rewards, RewardSource source)
{
    Grant(rewards, source, source == RewardSource::BlockDoubled ? 2 : 1);
}

void RewardGrant::Grant(const std::vector<RewardInfo>& rewards, RewardSource source, int times)
{
    // Resolved once before the loop, so all entries of one call are reported under the same type
    // and cart.
    const auto [type, cart] = TypeAndCart(source);
    const std::string typeName = EnumName(type);
    const std::string cartName = EnumName(cart);
    for (const RewardInfo& reward : rewards) {
        const std::optional<Resource> resource = ResourceOf(reward.m_PropType);
        if (!resource) {
            engine::Log::Warning("Reward of unknown prop type " + std::to_string(static_cast<int>(reward.m_PropType))
                                 + " skipped");
            continue;
        }
        // The product is formed in 64 bits, because 2000000000 * 2 would overflow an int before
        // the clamp could act.
        const int count = ClampToInt32(int64_t{reward.m_Num} * times);
        // The entry's own count is tested as well as the product, since two negatives would pass
        // as a positive: -2 taken -1 times is 2.
        if (reward.m_Num <= 0 || count <= 0)
            continue;
        // The result can be ignored: ResourceOf has already turned away everything but the four
        // props that AddToStore accepts.
        AddToStore(reward.m_PropType, count);
        if (Report)
            Report(EnumName(*resource), count, typeName, cartName);
        else
            Lumafen::AnalyticsManager::EarnVirtualCurrency(EnumName(*resource), count, typeName, cartName);
    }
    // Runs even when the list was empty or every entry was skipped.
    if (GameController::Instance)
        GameController::Instance->RefreshPropCount();
}

void RewardGrant::Grant(const RewardInfo& reward, RewardSource source)
{
    Grant(std::vector<RewardInfo>{reward}, source);
}

} // namespace game
