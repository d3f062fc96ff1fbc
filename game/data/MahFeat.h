#pragma once

#include "engine/json/Json.h"
#include "game/core/EnumNames.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Kinds of feat. A tile feat "Theme{t}{v}" counts pairs of face v matched in tile theme t. Combox5 is retired:
// it is never created, and a stored one is replaced by ComboX10 on load.
enum class FeatType {
    Theme128 = 0,
    Theme129 = 1,
    Theme130 = 2,
    Theme21 = 3,
    Theme211 = 4,
    Theme221 = 5,
    Theme31 = 6,
    Theme36 = 7,
    Theme35 = 8,
    Theme41 = 9,
    Theme435 = 10,
    Theme438 = 11,
    Theme51 = 12,
    Theme528 = 13,
    Theme529 = 14,
    Theme025 = 15,
    Theme026 = 16,
    Theme027 = 17,
    RelaxLevel = 18,
    ComboLevel = 19,
    HeroLevel = 20,
    LuckyTile = 21,
    ComboX10 = 22,
    DailyLevel = 23,
    Combox5 = 24,
};

template <> struct EnumMembers<FeatType> {
    static constexpr std::array<std::pair<FeatType, std::string_view>, 25> list{{
        {FeatType::Theme128, "Theme128"},
        {FeatType::Theme129, "Theme129"},
        {FeatType::Theme130, "Theme130"},
        {FeatType::Theme21, "Theme21"},
        {FeatType::Theme211, "Theme211"},
        {FeatType::Theme221, "Theme221"},
        {FeatType::Theme31, "Theme31"},
        {FeatType::Theme36, "Theme36"},
        {FeatType::Theme35, "Theme35"},
        {FeatType::Theme41, "Theme41"},
        {FeatType::Theme435, "Theme435"},
        {FeatType::Theme438, "Theme438"},
        {FeatType::Theme51, "Theme51"},
        {FeatType::Theme528, "Theme528"},
        {FeatType::Theme529, "Theme529"},
        {FeatType::Theme025, "Theme025"},
        {FeatType::Theme026, "Theme026"},
        {FeatType::Theme027, "Theme027"},
        {FeatType::RelaxLevel, "RelaxLevel"},
        {FeatType::ComboLevel, "ComboLevel"},
        {FeatType::HeroLevel, "HeroLevel"},
        {FeatType::LuckyTile, "LuckyTile"},
        {FeatType::ComboX10, "ComboX10"},
        {FeatType::DailyLevel, "DailyLevel"},
        {FeatType::Combox5, "Combox5"},
    }};
};

// The description texts of the feats; "{0}" takes the tier's target.
struct FeatDesc {
    static constexpr const char* MatchPairs = "Match {0} pairs";
    static constexpr const char* MatchLuckyTiles = "Match {0} lucky tiles";
    static constexpr const char* WinRelaxLevels = "Win {0} Relax levels";
    static constexpr const char* WinComboLevels = "Win {0} Combo levels";
    static constexpr const char* WinHeroLevels = "Win {0} Hero levels";
    static constexpr const char* WinDailyPuzzle = "Win Daily Puzzle {0}";
    static constexpr const char* ComboX10Times = "Combo x10 {0} times";
};

// One feat: a counter and ascending tier targets, claimed one tier at a time. Claiming does not reduce the
// counter; the next tier is measured from the same count. The DailyLevel feat counts fully passed calendar months
// and opens only once the calendar holds a run of seven passed days (its tier 0).
class MahFeat {
public:
    FeatType type = FeatType::Theme128;
    std::vector<int> limitList;
    int progress = 0;
    // Index of the last claimed tier; -1 when none.
    int rewardedIndex = -1;
    // Date of the last claim as "yyyy/MM/dd"; nothing before the first.
    std::optional<std::string> rewardTime;

    MahFeat() = default;
    MahFeat(FeatType featType, std::vector<int> limits, int startProgress = 0)
        : type(featType), limitList(std::move(limits)), progress(startProgress) {}

    // The tier targets a new feat of that type gets.
    static std::vector<int> LimitsOf(FeatType featType);

    // One step of a level or combo feat (nothing for DailyLevel); raises the red-point messages when the feat
    // becomes claimable, and the completion notice for ComboX10.
    void UpdateFeat();
    // One step up, or down with `minus`, of a counted feat; raises the red-point messages when the feat becomes
    // claimable, and the completion notice unless it is a level, daily or retired feat.
    void UpdateMahjongFeat(bool minus);
    // Whether the next tier can be claimed. For DailyLevel this first needs a seven-day run and then refreshes the
    // counter from the calendar's passed months.
    bool CanReward();
    // Claims the next tier and stamps today's date; false when nothing can be claimed.
    bool RewardFeat();
    // The next tier's target, -1 when all are claimed; 1 for DailyLevel without a seven-day run.
    int CurrentLimit();
    // The text of the next tier (of the last one when all are claimed); also kept as the description.
    std::string CurrentDesc();
    const std::string& Description() const { return description; }
    // "{type},{progress},{claimed index}, {claim date}, {description}, {tier count}".
    std::string ToString() const;

private:
    // Index of the next tier to claim; the tier count when every tier is claimed (or the stored index is past it).
    size_t NextTier() const;
    // Whether the next tier's target is reached, without the DailyLevel refresh.
    bool ReachedNextTier() const;

    std::string description;
};

// Keys "type", "limitList", "progress", "rewardedIndex", "rewardTime" (null when none); the description is not
// written.
void to_json(engine::Json& json, const MahFeat& feat);
// Missing keys keep their field; a field of the wrong type or an unknown type number throws engine::JsonReadError.
void from_json(const engine::Json& json, MahFeat& feat);

} // namespace game
