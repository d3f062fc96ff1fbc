/*
 * Keeps the revenue history and the ad caches that floor-based strategies build on. Fills go into
 * a bounded history that is mirrored to the stored preferences, and the largest entry guides the
 * floor of the next cycle. GetOptimalAd picks from the two caches and RemoveCachedAd takes an ad
 * out again. InitRequestType names each request from loadState and the previous layer and step, so
 * it has to be called once per request, after loadState is set.
 */
#include "sdk/ads/BaseAds.h"

#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdText.h"
#include "sdk/core/LumaLogger.h"

#include <algorithm>

namespace Lumafen {

using engine::PlayerPrefs;

namespace {

// Stored keys past this index are never looked for when a lowered size clears the old ones.
constexpr size_t kMaxClearedKeys = 100;

// Replaces the first occurrence of each three-character token: "x_{0}_{1}" with "A" and "2" gives
// "x_A_2". A token the pattern lacks is skipped.
std::string Fill(std::string pattern, const std::string& first, const std::string& second)
{
    for (auto [token, value] : {std::pair{"{0}", &first}, std::pair{"{1}", &second}})
        if (const auto at = pattern.find(token); at != std::string::npos)
            pattern.replace(at, 3, *value);
    return pattern;
}

} // namespace

std::string BaseAds::HistoryKey(const char* pattern, AdFormat adFormat, size_t index)
{
    return Fill(pattern, Name(adFormat), std::to_string(index));
}

void BaseAds::LoadAd(double revenue, LoadState state)
{
    const auto config = GetAdUnitId(revenue);
    if (!config || config->aid.empty())
        return;
    // Without history there is no revenue to aim at, so the request counts as BASE.
    LoadAd(*config, historyRevenueList.empty() ? LoadState::BASE : state);
}

void BaseAds::LoadHistory(AdFormat adFormat)
{
    if (!historyRevenueList.empty())
        return;
    // Missing keys are skipped rather than ending the loop, and a size of 0 or less reads nothing.
    for (int64_t i = 0; i < historySize; ++i) {
        const std::string key = HistoryKey(AdConst::HISTORY_MAX_REVENUE, adFormat, static_cast<size_t>(i));
        if (PlayerPrefs::HasKey(key))
            historyRevenueList.push_back(PlayerPrefs::GetFloat(key));
    }
}

void BaseAds::SetHistoryRevenue(AdFormat adFormat, double revenue)
{
    // Read what an earlier run stored before the first write of this run replaces it.
    LoadHistory(adFormat);
    historyRevenueList.push_back(revenue);
    // A negative size counts as 0, in which case the new entry is erased again at once and nothing
    // is stored.
    const int64_t limit = std::max<int64_t>(historySize, 0);
    const int64_t excess = static_cast<int64_t>(historyRevenueList.size()) - limit;
    if (excess > 0) {
        historyRevenueList.erase(historyRevenueList.begin(), historyRevenueList.begin() + excess);
        // A normal append exceeds the limit by one, and the rewrite below covers the old keys.
        // With the size lowered from 3 to 1, a list of 3 grows to 4, so the excess is 3 and the
        // old keys are deleted first.
        if (excess >= 2) {
            // The size was lowered: stale entries beyond the new size go too.
            for (size_t i = 0; i < kMaxClearedKeys; ++i) {
                const std::string key = HistoryKey(AdConst::HISTORY_MAX_REVENUE, adFormat, i);
                if (!PlayerPrefs::HasKey(key))
                    break;
                PlayerPrefs::DeleteKey(key);
            }
        }
    }
    for (size_t i = 0; i < historyRevenueList.size(); ++i)
        PlayerPrefs::SetFloat(HistoryKey(AdConst::HISTORY_MAX_REVENUE, adFormat, i),
                              static_cast<float>(historyRevenueList[i]));
}

double BaseAds::GetHistoryMaxRevenue(AdFormat adFormat)
{
    if (historySize > 0)
        LoadHistory(adFormat);
    // Stays 0.0 without history, and GetAdUnitId in the strategies can read that as no history.
    double max = 0.0;
    if (!historyRevenueList.empty())
        max = *std::max_element(historyRevenueList.begin(), historyRevenueList.end());
    LumaLogger::Log("max revenue : " + NumberText(max));
    return max;
}

std::optional<LumaAdInfo> BaseAds::GetOptimalAd() const
{
    const LumaAdInfo* best = nullptr;
    // The strict comparison keeps the earlier ad on a tie. The result is a copy, so it outlives a
    // later removal from the caches.
    for (const auto* list : {&lumaAdsList, &safeAdList})
        for (const auto& ad : *list)
            if (!best || ad.revenue > best->revenue)
                best = &ad;
    if (!best)
        return std::nullopt;
    return *best;
}

std::string BaseAds::InitRequestType()
{
    if (historyRevenueList.empty() || adsInfoList.empty()) {
        requestLayer = 0;
        requestStep = 0;
    } else {
        switch (loadState) {
        case LoadState::WIN:
            requestLayer = 1;
            requestStep = 0;
            break;
        case LoadState::BASE:
            requestLayer = 2;
            requestStep = 0;
            break;
        // A climb keeps the layer of the request it started from: after a WIN request "1_0" come
        // "1_1" and "1_2", after a BASE request "2_0" comes "2_1".
        case LoadState::TOP:
            requestStep += 1;
            break;
        }
    }
    return std::to_string(requestLayer) + "_" + std::to_string(requestStep);
}

void BaseAds::SetWinner(LumaAdInfo* base, LumaAdInfo* top)
{
    if (base && top)
        (base->revenue >= top->revenue ? base : top)->isWinner = true;
    else if (base)
        base->isWinner = true;
    else if (top)
        top->isWinner = true;
    baseAd.reset();
}

bool BaseAds::RemoveCachedAd(const LumaAdInfo& ad)
{
    const auto same = [&](const LumaAdInfo& cached) {
        // One unit can be cached several times, so the cache time is needed to tell its fills
        // apart.
        return cached.adUnitId == ad.adUnitId && cached.cacheTime == ad.cacheTime;
    };
    for (auto* list : {&lumaAdsList, &safeAdList}) {
        if (const auto it = std::find_if(list->begin(), list->end(), same); it != list->end()) {
            list->erase(it);
            return true;
        }
    }
    return false;
}

} // namespace Lumafen
