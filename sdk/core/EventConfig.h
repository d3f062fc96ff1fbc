#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumafen {

// The five rule lists of the event rules, each under its own remote key.
enum class EventType : int32_t { tCPA = 0, tROAS = 1, Accrue = 2, Session = 3, Impression = 4 };

// The activity an `Accrue` rule counts, matched by name against the rule's `id`.
enum class AccrueEventId : int32_t { None = 0, Interstitial = 1, Rewarded = 2, Level = 3, FullscreenAd = 4 };

std::string_view Name(EventType type);
std::string_view Name(AccrueEventId id);

// One remote event rule: which event it sends, the window and period it counts in, its threshold and what must have
// happened before. Field names are the JSON keys of the remote lists.
struct EventConfig {
    // An event that must have been sent at least `send_threshold` times.
    struct PreEvent {
        std::string event_name;
        int32_t send_threshold = 0;
    };
    // Ad fills of `format` (0 interstitial, 1 rewarded, 2 other) at or above the floor `ecpm`, at least `threshold`.
    struct PreFillEcpm {
        int32_t format = 0;
        float ecpm = 0;
        int32_t threshold = 1;
    };

    std::string id = "None";
    std::string event_name;
    std::string adjust_event_token;
    std::string af_event_name;
    std::string fb_map_event;
    bool is_single = false;
    bool is_hide = false;
    bool is_id = false;
    int32_t time_begin = 0;
    int32_t time_end = -1;
    int32_t thresold_int = 0;
    float thresold_float = 0;
    float event_value = 0;
    int32_t event_reset_period = -1;
    bool event_reset_sent = false;
    bool is_date = false;
    float value_rate = 1;
    std::vector<PreEvent> pre_events;
    std::vector<PreFillEcpm> pre_ecpm;

    // The record's text form for log lines.
    std::string ToString() const;
};

// The active-day events: the event of the n-th active (or consecutive) day, sent while the install is younger than
// the threshold in calendar days.
struct ActiveConfig {
    int32_t accrue_days_threshold = 0;
    int32_t consecutive_days_threshold = 0;
    std::vector<std::string> gg_accrue_event_name;
    std::vector<std::string> gg_consecutive_event_name;
    std::vector<std::string> adjust_accrue_event_token;
    std::vector<std::string> adjust_consecutive_event_token;
};

// One layer of the rewarded cache size: players whose busiest recent session lies in [min, max] get `cache_size`.
struct RewardedAdCacheLayer {
    int32_t session_count = 3;
    int32_t min_threshold = 0;
    int32_t max_threshold = 2147483647;
    int32_t cache_size = 4;
};

// Remote JSON read into the records above. Each throws engine::JsonReadError with what was wrong; missing fields and
// nulls keep their defaults, and integers, floats and booleans may also come as their texts.
std::vector<EventConfig> ParseEventConfigs(std::string_view text);
ActiveConfig ParseActiveConfig(std::string_view text);
std::vector<RewardedAdCacheLayer> ParseRewardedAdCacheLayers(std::string_view text);

} // namespace Lumafen
