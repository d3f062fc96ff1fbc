#pragma once

#include <string_view>
#include <vector>

namespace Lumafen {

// Decides when to ask the game, through the hub's rating event, to show a rating prompt, and records the player's
// answer: a skip moves the next prompt further out by levels and days, a rating ends the prompts for good.
// Static. Main thread only.
class RateReviewManager {
public:
    RateReviewManager() = delete;

    // The levels and days that must have passed since the last skip before the next prompt.
    struct Interval {
        int levels = 0;
        int days = 0;
    };
    enum class RateResult : int { NotFullStar = 0, FullStar = 1, Skip = 2 };

    // Stored ints: prompts skipped, the day index and level of the last skip, present once rated.
    static constexpr std::string_view RateCount = "luma_rate_count";
    static constexpr std::string_view LastRateDay = "luma_last_rate_day";
    static constexpr std::string_view LastRateLevel = "luma_last_rate_level";
    static constexpr std::string_view HasRated = "luma_has_rated";
    // Where FullStar sends the player: the store's page of the app's own package.
    static constexpr std::string_view StoreDetailsLink = "market://details?id=";

    // True until the first prompt check of the process.
    static inline bool isFirstLevel = true;

    static const std::vector<Interval>& DefaultIntervals();
    // Raises the rating event when the interval after the last skip has passed; true only when the event reached
    // a subscriber. An empty list means the default one.
    static bool ShowRateReviewFlow(int currentLevel, bool skipFirstLevel, const std::vector<Interval>& intervalList = {});
    // Raises the rating event whatever the counters say.
    static void ShowRateFlow();
    // Records the answer: a skip counts and remembers day and level; a rating stops the prompts, opens the store
    // page for full stars, and the feedback mail for fewer stars when asked.
    static void SetRated(RateResult rateResult, int currentLevel, bool feedback);

    // Forgets the first-check flag (a simulated restart in tests).
    static void ResetProcessState() { isFirstLevel = true; }
};

} // namespace Lumafen
