/*
 * Counts progress toward tiered goals, announces when a tier opens and hands tiers out one at a
 * time. Updates and claims both go through CanReward, which for the daily feat may first rewrite
 * the counter from the calendar. NextTier turns the last claimed index into the tier that the
 * claim check, the target and the text all work on. The JSON functions store the counter and the
 * claims; the description is rebuilt by CurrentDesc.
 */
#include "game/data/MahFeat.h"

#include "engine/app/Clock.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/data/ClampedSum.h"
#include "game/data/DailyPuzzleMonthData.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

void RaiseRedPoints()
{
    EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_EVENTS_RED_POINT);
    EventManager::Instance().TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
}

// Relies on the enum order: every Theme member has a number below RelaxLevel (18). A tile feat
// numbered after it would get an empty description.
bool IsTileFeat(FeatType type)
{
    return static_cast<int>(type) < static_cast<int>(FeatType::RelaxLevel);
}

} // namespace

// Positions matter as well as values, since rewardedIndex points into this list. Targets must
// ascend because only the next tier is compared with the counter.
std::vector<int> MahFeat::LimitsOf(FeatType featType)
{
    switch (featType) {
    case FeatType::RelaxLevel:
    case FeatType::ComboLevel:
    case FeatType::HeroLevel:
    case FeatType::LuckyTile:
        return {10, 50, 100, 200, 500, 1000};
    case FeatType::ComboX10:
    case FeatType::Combox5:
        return {20, 100, 200, 500, 1000, 1500};
    case FeatType::DailyLevel:
        // Tier 0 is the seven-day run; tier i needs i fully passed months.
        return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    default:
        return {10, 50, 100, 500, 1000};
    }
}

void MahFeat::UpdateFeat()
{
    if (type == FeatType::DailyLevel)
        return;
    // Taken before the step so that only the change to claimable is announced. With a target of
    // 10, going from 9 to 10 raises the messages; going from 10 to 11 does not.
    const bool before = CanReward();
    progress = AddClamped(progress, 1);
    if (before || !CanReward())
        return;
    RaiseRedPoints();
    if (type == FeatType::ComboX10)
        EventManager::Instance().TriggerEvent(EventName::EVENTS_NOTICE_COMPLETE, *this);
}

void MahFeat::UpdateMahjongFeat(bool minus)
{
    const bool before = CanReward();
    // Stepping down can make the feat unclaimable again, so a counter that goes 10, 9, 10 around a
    // target of 10 announces twice.
    progress = AddClamped(progress, minus ? -1 : 1);
    if (before || !CanReward())
        return;
    RaiseRedPoints();
    const bool quiet = type == FeatType::RelaxLevel || type == FeatType::ComboLevel || type == FeatType::HeroLevel
        || type == FeatType::DailyLevel || type == FeatType::Combox5;
    if (!quiet)
        EventManager::Instance().TriggerEvent(EventName::EVENTS_NOTICE_COMPLETE, *this);
}

size_t MahFeat::NextTier() const
{
    // Counted without `rewardedIndex + 1`, which overflows for a stored index of INT_MAX.
    if (rewardedIndex < 0)
        return 0;
    // With five tiers, a last claim of 2 gives 3, a last claim of 4 gives 5 (all claimed), and a
    // stored index of 9 is also held to 5.
    return std::min(static_cast<size_t>(rewardedIndex) + 1, limitList.size());
}

bool MahFeat::ReachedNextTier() const
{
    const size_t next = NextTier();
    // The size test must come first: once all tiers are claimed, or the list is empty, `next` is
    // one past the last entry.
    return next < limitList.size() && progress >= limitList[next];
}

bool MahFeat::CanReward()
{
    if (type == FeatType::DailyLevel) {
        if (!DailyPuzzleMonthData::CheckIsPassOneWeek())
            return false;
        const int months = DailyPuzzleMonthData::GetPassMonthNum(true);
        // With no fully passed month the stored counter stays. Tier 0 has target 0, so for a new
        // feat the seven-day run alone opens it.
        if (months > 0)
            progress = months;
    }
    return ReachedNextTier();
}

bool MahFeat::RewardFeat()
{
    if (!CanReward())
        return false;
    // CanReward has just shown that the next tier lies inside the list, so the new index is valid.
    // With targets 10, 50, 100, 500 and a counter of 120, three calls in a row succeed and the
    // fourth returns false.
    rewardedIndex = static_cast<int>(NextTier());
    const engine::DateTime today = engine::Clock::Today();
    rewardTime = fmt::format("{:04}/{:02}/{:02}", today.Year(), today.Month(), today.Day());
    return true;
}

int MahFeat::CurrentLimit()
{
    if (type == FeatType::DailyLevel && !DailyPuzzleMonthData::CheckIsPassOneWeek())
        return 1;
    const size_t next = NextTier();
    return next < limitList.size() ? limitList[next] : -1;
}

std::string MahFeat::CurrentDesc()
{
    // Held to the last entry because NextTier equals the list size when all tiers are claimed. An
    // empty list gives 0 instead of an out-of-range read.
    const int target = limitList.empty() ? 0 : limitList[std::min(NextTier(), limitList.size() - 1)];
    const auto with = [](const char* pattern, const auto& value) {
        // The pattern arrives as a parameter, so fmt can't check it at compile time; fmt::runtime
        // moves that check to the call, where a malformed pattern throws.
        return fmt::format(fmt::runtime(pattern), value);
    };
    switch (type) {
    case FeatType::RelaxLevel:
        description = with(FeatDesc::WinRelaxLevels, target);
        break;
    case FeatType::ComboLevel:
        description = with(FeatDesc::WinComboLevels, target);
        break;
    case FeatType::HeroLevel:
        description = with(FeatDesc::WinHeroLevels, target);
        break;
    case FeatType::LuckyTile:
        description = with(FeatDesc::MatchLuckyTiles, target);
        break;
    case FeatType::ComboX10:
        description = with(FeatDesc::ComboX10Times, target);
        break;
    case FeatType::DailyLevel:
        // Tier 0 would otherwise read "0 month". After it is claimed, the next target is 1 and the
        // text becomes "Win Daily Puzzle 1 month".
        description = with(FeatDesc::WinDailyPuzzle,
            rewardedIndex < 0 ? std::string("1 week") : fmt::format("{} month", target));
        break;
    default:
        description = IsTileFeat(type) ? with(FeatDesc::MatchPairs, target) : std::string();
        break;
    }
    return description;
}

std::string MahFeat::ToString() const
{
    // Prints the description as last built, so it is empty until CurrentDesc has run.
    return fmt::format("{},{},{}, {}, {}, {}", EnumName(type), progress, rewardedIndex, rewardTime.value_or(""),
        description, limitList.size());
}

void to_json(engine::Json& json, const MahFeat& feat)
{
    json = engine::Json::object();
    json["type"] = static_cast<int>(feat.type);
    json["limitList"] = feat.limitList;
    json["progress"] = feat.progress;
    json["rewardedIndex"] = feat.rewardedIndex;
    json["rewardTime"] = feat.rewardTime ? engine::Json(*feat.rewardTime) : engine::Json(nullptr);
}

void from_json(const engine::Json& json, MahFeat& feat)
{
    if (!json.is_object())
        throw engine::JsonReadError(fmt::format("expected a feat object, found {}", json.type_name()));
    std::string error;
    MahFeat read = feat;
    if (!engine::JsonReadOptional(json, "type", read.type, &error)
        || !engine::JsonReadOptional(json, "progress", read.progress, &error)
        || !engine::JsonReadOptional(json, "rewardedIndex", read.rewardedIndex, &error))
        throw engine::JsonReadError(error);
    // A number outside the enum is recognised by EnumName giving back its plain digits, such as
    // "25". This works because no listed name is itself a number.
    if (EnumName(read.type) == std::to_string(static_cast<int>(read.type)))
        throw engine::JsonReadError(fmt::format("field \"type\": {} is no feat type", static_cast<int>(read.type)));
    if (const auto limits = json.find("limitList"); limits != json.end()) {
        // A null list therefore ends up empty, which leaves the feat with no tier to claim.
        read.limitList.clear();
        if (!limits->is_null()) {
            if (!limits->is_array())
                throw engine::JsonReadError(
                    fmt::format("field \"limitList\": expected an array, found {}", limits->type_name()));
            for (size_t i = 0; i < limits->size(); ++i) {
                int value = 0;
                if (!engine::JsonGet((*limits)[i], value, &error))
                    throw engine::JsonReadError(fmt::format("field \"limitList\" entry {}: {}", i, error));
                read.limitList.push_back(value);
            }
        }
    }
    // A null clears the claim date, while a missing key keeps it.
    if (const auto time = json.find("rewardTime"); time != json.end()) {
        if (time->is_null()) {
            read.rewardTime.reset();
        } else {
            std::string text;
            if (!engine::JsonGet(*time, text, &error))
                throw engine::JsonReadError(fmt::format("field \"rewardTime\": {}", error));
            read.rewardTime = std::move(text);
        }
    }
    feat = std::move(read);
}

} // namespace game
