/*
 * Keeps the counters as integers in PlayerPrefs under keys built from their arguments. The writer
 * and the reader of a counter share one key helper, so changing a helper's text would leave the
 * counts already stored unreachable.
 */
#include "sdk/core/AnalyticsPreference.h"

#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/ParamValue.h"

#include <fmt/format.h>

#include <limits>

namespace Lumafen {

using engine::PlayerPrefs;

void AnalyticsPreference::AddOne(const std::string& key)
{
    // A stored counter at the integer limit (a corrupt store) stays there instead of wrapping round.
    const int count = PlayerPrefs::GetInt(key, 0);
    PlayerPrefs::SetInt(key, count == std::numeric_limits<int>::max() ? count : count + 1);
}

std::string AnalyticsPreference::EventCountKey(std::string_view eventName)
{
    return "lumafen_event_sent_" + std::string(eventName);
}

std::string AnalyticsPreference::FillEcpmKey(int format, float ecpm)
{
    // The floor is matched as text, not compared: floors 50 and 50.5 are separate counters, so a
    // reader must pass the same float that was counted.
    return fmt::format("lumafen_{}_fill_{}", format, ParamText(static_cast<double>(ecpm)));
}

int AnalyticsPreference::GetEventCount(std::string_view eventName)
{
    return PlayerPrefs::GetInt(EventCountKey(eventName), 0);
}

void AnalyticsPreference::SetEventCount(std::string_view eventName) { AddOne(EventCountKey(eventName)); }

int AnalyticsPreference::GetAdFillEcpmCount(int format, float ecpm)
{
    return PlayerPrefs::GetInt(FillEcpmKey(format, ecpm), 0);
}

void AnalyticsPreference::SetAdFillEcpmCount(int format, float ecpm) { AddOne(FillEcpmKey(format, ecpm)); }

} // namespace Lumafen
