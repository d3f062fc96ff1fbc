/*
 * Turns the player's stored rating history into a yes or no for the next prompt, and turns the
 * answer back into that history. ShowRateReviewFlow reads the preferences without changing them;
 * SetRated writes them, so an eligible prompt stays eligible until the game reports a skip or a
 * rating. Both sides measure days with StatusManager's hours since first open, which keeps their
 * day numbers comparable.
 */
#include "sdk/core/RateReviewManager.h"

#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/StatusManager.h"

namespace Lumafen {

namespace {

using engine::PlayerPrefs;

} // namespace

const std::vector<RateReviewManager::Interval>& RateReviewManager::DefaultIntervals()
{
    static const std::vector<Interval> intervals{{6, 0}, {30, 3}, {50, 7}};
    return intervals;
}

bool RateReviewManager::ShowRateReviewFlow(int currentLevel, bool skipFirstLevel, const std::vector<Interval>& intervalList)
{
    if (PlayerPrefs::HasKey(HasRated))
        return false;
    const std::vector<Interval>& intervals = intervalList.empty() ? DefaultIntervals() : intervalList;
    const int skips = PlayerPrefs::GetInt(RateCount, 0);
    const int lastDay = PlayerPrefs::GetInt(LastRateDay, 0);
    const int lastLevel = PlayerPrefs::GetInt(LastRateLevel, 0);
    const int day = StatusManager::Hours() / 24;

    // The flag is cleared on the next line even if a later test refuses the prompt, so the
    // exemption covers one check per process.
    const bool skipThisOne = skipFirstLevel && isFirstLevel;
    isFirstLevel = false;
    if (skipThisOne || skips < 0 || static_cast<size_t>(skips) >= intervals.size())
        return false;
    // The skip count picks the interval. With the defaults, a skip at level 6 on day 0 selects
    // {30, 3}, so the next prompt needs level 36 and day 3; after three skips the list is
    // exhausted.
    const Interval& interval = intervals[static_cast<size_t>(skips)];
    if (currentLevel - lastLevel < interval.levels || day - lastDay < interval.days)
        return false;
    // Nothing was shown when nobody listens: the caller must not count a prompt.
    if (!LumaEventHandler::CanInvokeEvent(LumaEventHandler::OnShowRateReviewFlowEvent, LumaEventHandler::NoticeLimit))
        return false;
    LumaEventHandler::ShowRateReviewFlowEvent();
    return true;
}

void RateReviewManager::ShowRateFlow() { LumaEventHandler::ShowRateReviewFlowEvent(); }

void RateReviewManager::SetRated(RateResult rateResult, int currentLevel, bool feedback)
{
    if (rateResult == RateResult::Skip) {
        PlayerPrefs::SetInt(RateCount, PlayerPrefs::GetInt(RateCount, 0) + 1);
        PlayerPrefs::SetInt(LastRateDay, StatusManager::Hours() / 24);
        PlayerPrefs::SetInt(LastRateLevel, currentLevel);
        return;
    }
    PlayerPrefs::SetInt(HasRated, 1);
    if (rateResult == RateResult::FullStar)
        engine::Application::OpenURL(std::string(StoreDetailsLink) + engine::Application::Identifier());
    else if (feedback)
        StatusManager::Feedback();
}

} // namespace Lumafen
