#pragma once

#include "game/board/GameController.h"
#include "game/core/GameMode.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One granted prop. The reward tables are its static operations; every list is made fresh on each call and owned
// by whoever receives it.
struct RewardInfo {
    PropType m_PropType = PropType::Hint;
    int m_Num = 0;

    RewardInfo(PropType propType, int num) : m_PropType(propType), m_Num(num) {}
    bool operator==(const RewardInfo&) const = default;

    // The reward of a finished five-level block; nothing off a block boundary, for level ids <= 0 and in Daily.
    static std::optional<std::vector<RewardInfo>> GetCompleteReward(int level, GameMode gameMode);
    // How many of the prop one rewarded video grants.
    static int GetVideoPropRewardNum(PropType propType);
    // The month reward of the daily calendar.
    static std::vector<RewardInfo> GetDailyPuzzleReward();
    // One random prop, drawn from the shared generator.
    static std::vector<RewardInfo> GetDailyQuestReward();
    // The contents of a claimed feat's three gift boxes, in box order: Bomb, Highlight and Shuffle shuffled, one
    // box holding 1 and the other two 2.
    static std::vector<RewardInfo> GetFeatBoxReward();
};

// The pause panel's free offer: one Hint beside one other prop chosen by the count of active days.
struct FreePropProduct {
    int id = 0;
    int HintNum = 0;
    int BombNum = 0;
    int ShuffleNum = 0;
    int LightNum = 0; // Highlight props

    bool operator==(const FreePropProduct&) const = default;

    // The offer of the day: Bomb when activeDay % 3 is 1, Highlight when 2, Shuffle otherwise.
    static FreePropProduct ForActiveDay(int activeDay);
    // The props with a positive count, in the order they are granted and reported: Hint, Bomb, Shuffle, Highlight.
    std::vector<RewardInfo> Rewards() const;
};

// Where a grant came from; fixes the type and cart its earning is reported with.
enum class RewardSource {
    Block,        // block reward, single
    BlockDoubled, // block reward multiplied by a video: twice the count unless told otherwise
    GameVideo,    // free prop by video on the game screen
    Month,        // month reward of the daily calendar
    Quest,        // daily-quest reward
    FeatFree,     // feat gift box opened free
    FeatVideo,    // feat gift box opened by video
    PauseVideo,   // the pause panel's offer by video
};

// The one step every reward path takes: raise the stored count, report the earning, refresh the toolbar counts.
struct RewardGrant {
    // The earning report; AnalyticsManager.EarnVirtualCurrency unless replaced (tests record it instead).
    static inline std::function<void(const std::string& currency, int value, const std::string& type,
                                     const std::string& cart)>
        Report;

    // The analytics type and cart of a source; the block rewards' carts follow the player's current mode.
    static std::pair<ResType, ResCart> TypeAndCart(RewardSource source);
    // The analytics currency of a prop; nothing for a value outside the four props.
    static std::optional<Resource> ResourceOf(PropType propType);

    // Grants each prop of the list (props outside the four and counts <= 0 are skipped, with a log line for the
    // former), then refreshes the toolbar once when the game screen is up.
    static void Grant(const std::vector<RewardInfo>& rewards, RewardSource source);
    static void Grant(const RewardInfo& reward, RewardSource source);
    // The same with each count taken `times` times (BlockDoubled alone grants twice in the forms above).
    static void Grant(const std::vector<RewardInfo>& rewards, RewardSource source, int times);
};

} // namespace game
