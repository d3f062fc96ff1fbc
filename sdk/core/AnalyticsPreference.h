#pragma once

#include <string>
#include <string_view>

namespace Lumafen {

// The stored counters that the event rules test: events sent (or counted by hidden rules) by name, and ad fills at
// or above an eCPM floor by format code (0 interstitial, 1 rewarded, 2 other). Missing counters read 0.
// Main thread only.
class AnalyticsPreference {
public:
    AnalyticsPreference() = delete;

    // Adds one to a stored counter.
    static void AddOne(const std::string& key);
    static int GetEventCount(std::string_view eventName);
    // Adds 1.
    static void SetEventCount(std::string_view eventName);
    static int GetAdFillEcpmCount(int format, float ecpm);
    // Adds 1.
    static void SetAdFillEcpmCount(int format, float ecpm);

    // "lumafen_event_sent_" + name.
    static std::string EventCountKey(std::string_view eventName);
    // "lumafen_{format}_fill_{floor}", the floor widened to double in its shortest text ("50", "0.10000000149011612").
    static std::string FillEcpmKey(int format, float ecpm);
};

} // namespace Lumafen
