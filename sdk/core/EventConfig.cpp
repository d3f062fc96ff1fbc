/*
 * Reads remote JSON texts into rule, active-day and cache-layer records, and gives the enums and
 * rules their text forms. Each parser starts from records holding their defaults and lets a
 * FieldReader overwrite the fields that are present. Reading is strict: one bad field fails the
 * whole text with a JsonReadError. Every list level adds the entry's index on the way out, so a
 * message reads like a path: entry 2: field "pre_events": entry 0: field "send_threshold": and
 * then the reason.
 */
#include "sdk/core/EventConfig.h"

#include "engine/json/Json.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <limits>

namespace Lumafen {

namespace {

using engine::Json;
using engine::JsonReadError;

// Capitalised for the log text; FieldReader::Bool would still accept these words, as it ignores
// case.
std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// For " 12\n" the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2. Text of
// nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Reads one field; a missing field or a null keeps `out`. Names the field in the error.
class FieldReader {
public:
    // Refuses a non-object once, so that the lookups by key in Find need no check of their own.
    explicit FieldReader(const Json& object) : m_Object(object)
    {
        if (!object.is_object())
            throw JsonReadError(fmt::format("expected an object, found {}", engine::DumpJson(object)));
    }

    void Text(std::string_view key, std::string& out) const
    {
        if (const Json* value = Find(key))
            Check(key, engine::JsonGet(*value, out, &m_Error));
    }

    void Int(std::string_view key, int32_t& out) const
    {
        const Json* value = Find(key);
        if (!value)
            return;
        if (value->is_string()) {
            const std::string text = Trimmed(value->get<std::string>());
            int32_t parsed = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
            // The number must fill the whole text: "12" is read, while "12abc" stops early,
            // "3000000000" overflows 32 bits and "+5" has a sign from_chars does not take. `out`
            // is written only after these tests.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                Fail(key, fmt::format("expected an integer, found text \"{}\"", value->get<std::string>()));
            out = parsed;
            return;
        }
        Check(key, engine::JsonGet(*value, out, &m_Error));
    }

    void Float(std::string_view key, float& out) const
    {
        const Json* value = Find(key);
        if (!value)
            return;
        double wide = 0;
        Check(key, engine::JsonGet(*value, wide, &m_Error));
        // Read as a double first because converting a value outside float's range is undefined.
        // 1e39 is refused here, while 0.1 passes and is rounded to the nearest float.
        if (wide > std::numeric_limits<float>::max() || wide < -std::numeric_limits<float>::max())
            Fail(key, fmt::format("{} is beyond a float's range", wide));
        out = static_cast<float>(wide);
    }

    void Bool(std::string_view key, bool& out) const
    {
        const Json* value = Find(key);
        if (!value)
            return;
        if (value->is_string()) {
            std::string text = Trimmed(value->get<std::string>());
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values. " TRUE " becomes "true" and is accepted; the text "1" is refused.
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (text != "true" && text != "false")
                Fail(key, fmt::format("expected true or false, found text \"{}\"", value->get<std::string>()));
            out = text == "true";
            return;
        }
        Check(key, engine::JsonGet(*value, out, &m_Error));
    }

    void Texts(std::string_view key, std::vector<std::string>& out) const
    {
        if (const Json* value = Find(key))
            Check(key, engine::JsonGet(*value, out, &m_Error));
    }

    template <class T, class ReadOne> void List(std::string_view key, std::vector<T>& out, ReadOne readOne) const
    {
        const Json* value = Find(key);
        if (!value)
            return;
        if (!value->is_array())
            Fail(key, fmt::format("expected a list, found {}", engine::DumpJson(*value)));
        // Filled apart and moved at the end, so a throwing entry leaves `out` untouched. A list
        // that is present replaces the old content, and an empty one clears it.
        std::vector<T> read;
        for (size_t i = 0; i < value->size(); ++i) {
            try {
                read.push_back(readOne((*value)[i]));
            } catch (const JsonReadError& e) {
                Fail(key, fmt::format("entry {}: {}", i, e.what()));
            }
        }
        out = std::move(read);
    }

private:
    // Treats a missing key and a JSON null alike, which is what keeps the defaults. The pointer
    // refers into the object being read.
    const Json* Find(std::string_view key) const
    {
        const auto it = m_Object.find(key);
        return it == m_Object.end() || it->is_null() ? nullptr : &*it;
    }
    // The callers run JsonGet as the argument, so its message is already in m_Error when this body
    // reads it.
    void Check(std::string_view key, bool ok) const
    {
        if (!ok)
            Fail(key, m_Error);
    }
    [[noreturn]] void Fail(std::string_view key, const std::string& what) const
    {
        throw JsonReadError(fmt::format("field \"{}\": {}", key, what));
    }

    // Held by reference: the JSON must outlive the reader, so it cannot be built from a temporary
    // that is gone before the fields are read.
    const Json& m_Object;
    // Scratch space for JsonGet's message; mutable because the reading methods are const.
    mutable std::string m_Error;
};

Json ParseText(std::string_view text)
{
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed)
        throw JsonReadError(parsed.error);
    return std::move(*parsed.value);
}

// The top-level counterpart of FieldReader::List. It has no field name to report, so its errors
// start with the entry index.
template <class T, class ReadOne> std::vector<T> ParseList(std::string_view text, ReadOne readOne)
{
    const Json json = ParseText(text);
    if (!json.is_array())
        throw JsonReadError(fmt::format("expected a list, found {}", engine::DumpJson(json)));
    std::vector<T> list;
    for (size_t i = 0; i < json.size(); ++i) {
        try {
            list.push_back(readOne(json[i]));
        } catch (const JsonReadError& e) {
            throw JsonReadError(fmt::format("entry {}: {}", i, e.what()));
        }
    }
    return list;
}

EventConfig::PreEvent ReadPreEvent(const Json& json)
{
    EventConfig::PreEvent pre;
    const FieldReader r(json);
    r.Text("event_name", pre.event_name);
    r.Int("send_threshold", pre.send_threshold);
    return pre;
}

// An entry {"format": 1, "ecpm": 50} keeps the default threshold 1, so a single matching fill is
// asked for.
EventConfig::PreFillEcpm ReadPreFillEcpm(const Json& json)
{
    EventConfig::PreFillEcpm pre;
    const FieldReader r(json);
    r.Int("format", pre.format);
    r.Float("ecpm", pre.ecpm);
    r.Int("threshold", pre.threshold);
    return pre;
}

// The key strings are the remote format and must stay as spelled, "thresold_int" included: a key
// that is not found raises no error, it just leaves the default. A rule {"id": "Level"} keeps
// time_end -1, event_reset_period -1 and value_rate 1.
EventConfig ReadEventConfig(const Json& json)
{
    EventConfig rule;
    const FieldReader r(json);
    r.Text("id", rule.id);
    r.Text("event_name", rule.event_name);
    r.Text("adjust_event_token", rule.adjust_event_token);
    r.Text("af_event_name", rule.af_event_name);
    r.Text("fb_map_event", rule.fb_map_event);
    r.Bool("is_single", rule.is_single);
    r.Bool("is_hide", rule.is_hide);
    r.Bool("is_id", rule.is_id);
    r.Int("time_begin", rule.time_begin);
    r.Int("time_end", rule.time_end);
    r.Int("thresold_int", rule.thresold_int);
    r.Float("thresold_float", rule.thresold_float);
    r.Float("event_value", rule.event_value);
    r.Int("event_reset_period", rule.event_reset_period);
    r.Bool("event_reset_sent", rule.event_reset_sent);
    r.Bool("is_date", rule.is_date);
    r.Float("value_rate", rule.value_rate);
    r.List("pre_events", rule.pre_events, ReadPreEvent);
    r.List("pre_ecpm", rule.pre_ecpm, ReadPreFillEcpm);
    return rule;
}

// An entry {"cache_size": 6} keeps session_count 3 and the full range from 0 to 2147483647.
RewardedAdCacheLayer ReadLayer(const Json& json)
{
    RewardedAdCacheLayer layer;
    const FieldReader r(json);
    r.Int("session_count", layer.session_count);
    r.Int("min_threshold", layer.min_threshold);
    r.Int("max_threshold", layer.max_threshold);
    r.Int("cache_size", layer.cache_size);
    return layer;
}

} // namespace

std::string_view Name(EventType type)
{
    // Indexed by the enum's value, so the order must follow the enumerators. A value outside them
    // gives an empty name; a negative one turns into a huge index and fails the same test.
    static constexpr std::array<std::string_view, 5> names{"tCPA", "tROAS", "Accrue", "Session", "Impression"};
    const auto index = static_cast<size_t>(type);
    return index < names.size() ? names[index] : "";
}

std::string_view Name(AccrueEventId id)
{
    // Rules are matched by these texts through their `id`, so a changed spelling here would no
    // longer match the remote rules.
    static constexpr std::array<std::string_view, 5> names{"None", "Interstitial", "Rewarded", "Level", "FullscreenAd"};
    const auto index = static_cast<size_t>(id);
    return index < names.size() ? names[index] : "";
}

// Leaves out is_id, event_value, event_reset_sent, value_rate and both pre lists, so rules that
// differ only in those look the same in a log.
std::string EventConfig::ToString() const
{
    return fmt::format("id:{}, event_name:{}, af_event_name:{}, adjust_event_token:{}, fb_map_event:{}, is_single:{}, "
                       "time_begin:{}, time_end:{}, thresold_int:{}, ",
                       id, event_name, af_event_name, adjust_event_token, fb_map_event, BoolText(is_single),
                       time_begin, time_end, thresold_int)
        + fmt::format("thresold_float:{}, event_reset_period:{}, is_date:{}, is_hide:{}", thresold_float,
                      event_reset_period, BoolText(is_date), BoolText(is_hide));
}

std::vector<EventConfig> ParseEventConfigs(std::string_view text)
{
    return ParseList<EventConfig>(text, ReadEventConfig);
}

ActiveConfig ParseActiveConfig(std::string_view text)
{
    // A named local because the reader below keeps a reference to it. This text holds one object,
    // not a list; "{}" is valid and gives zero thresholds with no events.
    const Json json = ParseText(text);
    ActiveConfig config;
    const FieldReader r(json);
    r.Int("accrue_days_threshold", config.accrue_days_threshold);
    r.Int("consecutive_days_threshold", config.consecutive_days_threshold);
    r.Texts("gg_accrue_event_name", config.gg_accrue_event_name);
    r.Texts("gg_consecutive_event_name", config.gg_consecutive_event_name);
    r.Texts("adjust_accrue_event_token", config.adjust_accrue_event_token);
    r.Texts("adjust_consecutive_event_token", config.adjust_consecutive_event_token);
    return config;
}

std::vector<RewardedAdCacheLayer> ParseRewardedAdCacheLayers(std::string_view text)
{
    return ParseList<RewardedAdCacheLayer>(text, ReadLayer);
}

} // namespace Lumafen
