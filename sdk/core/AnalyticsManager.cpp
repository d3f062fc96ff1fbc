/*
 * Passes analytics calls on to the back-ends, and stores events and user properties in PlayerPrefs
 * until the main back-end is ready. Initialize starts both back-ends; the main one's answer runs
 * OnMainReady, which opens the live path, replays the stored items and then tells the caller. From
 * then on FanOut hands each call to the platforms that have joined. All of it shares the one State
 * behind S(), whose isInitialized flag decides between storing and sending. Level completion and
 * the A/B property go to AnalyticsHooks instead and do not depend on that flag.
 */
#include "sdk/core/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsHooks.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/FirebasePlatform.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/StatusManager.h"

#include <deque>
#include <optional>

namespace Lumafen {

namespace {

// One of the two stored caches: a JSON list under one key, kept here as the texts of its items, so adding an item
// costs one item's serialisation and the list never outgrows its cap. The stored text is read again only when it is
// not the text last written here (another writer, a cleared store).
class StoredList {
public:
    // The key is kept as a view, so its text must outlive the list; the constants passed by State
    // do.
    explicit StoredList(std::string_view key) : m_Key(key) {}

    // Appends `item`; answers the item that had to go to make room, if any.
    std::optional<std::string> Append(const engine::Json& item)
    {
        // Comes first, so that the item is added to what the store holds now. It also trims the
        // list to the cap, which is why removing one item below is enough.
        Sync();
        std::optional<std::string> dropped;
        if (m_Items.size() >= AnalyticsManager::kMaxCachedItems) {
            dropped = std::move(m_Items.front());
            m_Items.pop_front();
        }
        m_Items.push_back(engine::DumpJson(item));
        Write();
        return dropped;
    }

    // The stored items, oldest first.
    std::vector<engine::Json> Items()
    {
        // Works on parsed copies: the list may change while the caller goes through the result. An
        // item whose text does not parse is left out.
        Sync();
        std::vector<engine::Json> items;
        for (const auto& text : m_Items)
            if (auto parsed = engine::ParseJson(text))
                items.push_back(std::move(*parsed.value));
        return items;
    }

    void Delete()
    {
        engine::PlayerPrefs::DeleteKey(m_Key);
        m_Items.clear();
        m_Written.clear();
        // Empty and loaded is the state that matches a deleted key, so there is nothing to read
        // back.
        m_Loaded = true;
    }

    // Clears the memory only. The stored text stays, and the next Sync reads it as a new process
    // would.
    void Forget()
    {
        m_Items.clear();
        m_Written.clear();
        m_Loaded = false;
    }

private:
    void Sync()
    {
        std::string stored = engine::PlayerPrefs::GetString(m_Key);
        // The flag is needed besides the comparison: before the first read, m_Written says nothing
        // about the store.
        if (m_Loaded && stored == m_Written)
            return;
        m_Loaded = true;
        m_Items.clear();
        // Keeps the text exactly as read. The items are serialised anew below and could differ
        // from it in spacing, which would make each later comparison fail.
        m_Written = stored;
        if (stored.empty())
            return;
        engine::JsonParseResult parsed = engine::ParseJson(stored);
        if (!parsed || !parsed.value->is_array()) {
            // A cache that cannot be read would otherwise stop every later start; what it held is lost either way.
            engine::Log::Warning("Analytics cache {} is not a JSON list ({}); it is dropped", m_Key,
                                 parsed ? "another JSON value" : parsed.error);
            Delete();
            return;
        }
        for (const auto& item : *parsed.value)
            m_Items.push_back(engine::DumpJson(item));
        // A stored list can be longer than the cap if something else wrote it. The oldest items
        // go, and the store itself is shortened by the next Write.
        while (m_Items.size() > AnalyticsManager::kMaxCachedItems)
            m_Items.pop_front();
    }

    // Joins the item texts without parsing them: {"a":1} and {"b":2} become [{"a":1},{"b":2}].
    // m_Written takes the same text, so the next Sync recognises it as its own.
    void Write()
    {
        std::string text = "[";
        for (size_t i = 0; i < m_Items.size(); ++i) {
            if (i)
                text += ',';
            text += m_Items[i];
        }
        text += ']';
        engine::PlayerPrefs::SetString(m_Key, text);
        m_Written = std::move(text);
    }

    std::string_view m_Key;
    std::deque<std::string> m_Items;
    std::string m_Written;
    bool m_Loaded = false;
};

// isInitialized depends on the main back-end alone; facebookPlatform is set from Initialize on but
// enters platforms only when it reports ready.
struct State {
    std::vector<std::shared_ptr<AnalyticsPlatform>> platforms;
    std::shared_ptr<FacebookPlatform> facebookPlatform;
    std::shared_ptr<FirebasePlatform> mainPlatform;
    bool isInitializing = false;
    bool isInitialized = false;
    // One line per process says that the cap was reached.
    bool warnedEventsFull = false;
    bool warnedPropertiesFull = false;
    StoredList events{AnalyticsManager::CACHED_EVENT_KEY};
    StoredList properties{AnalyticsManager::CACHED_PROPERTY_KEY};
};

// Built on the first call, so code that runs during static initialisation of another source file
// finds it complete.
State& S()
{
    static State state;
    return state;
}

engine::Json ToJson(const ParamValue& value)
{
    // The lambda names its return type because the branches give different types, which must all
    // become Json. Widening 0.1f directly would store 0.10000000149011612.
    return std::visit(
        [](const auto& v) -> engine::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, float>)
                return engine::Json(std::stod(ParamText(v))); // the float's own digits, not its widened double's
            else if constexpr (std::is_same_v<T, engine::Decimal>) {
                engine::Json json;
                to_json(json, v);
                return json;
            } else if constexpr (std::is_same_v<T, EnumName>)
                return v.name; // by member name, as the live path sends it
            else
                return v;
        },
        value);
}

// The reverse of ToJson, though not type for type: a float comes back as a double and an EnumName
// as a plain string.
ParamValue FromJson(const engine::Json& json)
{
    switch (json.type()) {
    case engine::Json::value_t::boolean: return json.get<bool>();
    case engine::Json::value_t::number_integer: return json.get<int64_t>();
    // The parser gives this type to non-negative whole numbers, so a stored 5 comes through here
    // and returns as int64_t. Only values above INT64_MAX become a double, which may round them.
    case engine::Json::value_t::number_unsigned: {
        uint64_t u = json.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT64_MAX))
            return static_cast<int64_t>(u);
        return static_cast<double>(u);
    }
    case engine::Json::value_t::number_float: return json.get<double>();
    case engine::Json::value_t::string: return json.get<std::string>();
    case engine::Json::value_t::null: return std::monostate{};
    // A list or an object has no ParamValue of its own, so it travels as its JSON text.
    default: return engine::DumpJson(json);
    }
}

// A null pointer becomes JSON null and an empty map becomes {}. Replay tells the two apart again,
// so a back-end gets what the live call would have given it.
engine::Json ToJson(const ParamMap* parameters)
{
    if (!parameters)
        return nullptr;
    engine::Json object = engine::Json::object();
    for (const auto& [name, value] : *parameters)
        object[name] = ToJson(value);
    return object;
}

// Gives an empty string for a missing field, a field that is not text, or an item that is not an
// object. Replay can therefore call it before checking the item's type.
std::string TextField(const engine::Json& item, const char* field)
{
    auto it = item.find(field);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class Call> void FanOut(Call&& call)
{
    // A copy, because a call may lead to a platform joining or to a reset, either of which would
    // invalidate the iteration. The shared pointers also keep each platform alive until the loop
    // ends.
    const auto platforms = S().platforms;
    for (const auto& platform : platforms)
        call(*platform);
}

// The replay gives every back-end every cached item once: a back-end that throws loses that item only, and the
// start goes on.
template <class Call> void GuardedFanOut(const std::string& what, Call&& call)
{
    const auto platforms = S().platforms;
    for (const auto& platform : platforms) {
        try {
            call(*platform);
        } catch (const std::exception& e) {
            engine::Log::Error("Analytics back-end failed to take cached {}: {}", what, e.what());
        }
    }
}

} // namespace

void AnalyticsManager::Initialize(std::function<void()> onInitializeComplete)
{
    State& s = S();
    // A second call returns here without running its onInitializeComplete.
    if (s.isInitialized || s.isInitializing)
        return;
    s.isInitializing = true;
    StatusManager::SessionStart();

    s.facebookPlatform = std::make_shared<FacebookPlatform>();
    auto main = std::make_shared<FirebasePlatform>();
    // Set before Init, since the callback compares itself with it and may be run at once.
    s.mainPlatform = main;
    // The weak pointer keeps the callback from holding its own platform alive. The comparison
    // drops a late answer from a platform that ResetProcessState has let go and a new Initialize
    // has replaced.
    main->Init([weak = std::weak_ptr<FirebasePlatform>(main), done = std::move(onInitializeComplete)]() mutable {
        if (auto platform = weak.lock(); platform && platform == S().mainPlatform)
            OnMainReady(platform, std::move(done));
    });
    auto social = s.facebookPlatform;
    social->Init([weak = std::weak_ptr<FacebookPlatform>(social)] {
        auto platform = weak.lock();
        // Joins without a replay of its own: it receives the cached items only if it is in the
        // list before OnMainReady runs.
        if (platform && platform == S().facebookPlatform)
            S().platforms.push_back(platform);
    });
}

void AnalyticsManager::OnMainReady(const std::shared_ptr<FirebasePlatform>& main,
                                   std::function<void()> onInitializeComplete)
{
    State& s = S();
    if (s.isInitialized)
        return;
    // The order matters. The platform must be in the list to receive the replay, and isInitialized
    // must be set first, or an event sent during the replay would be cached and then deleted with
    // the rest. The caller's callback comes last, so what it sends follows the cached items.
    s.platforms.push_back(main);
    s.isInitializing = false;
    s.isInitialized = true;
    Replay();
    if (onInitializeComplete)
        onInitializeComplete();
}

void AnalyticsManager::Replay()
{
    State& s = S();
    std::vector<engine::Json> events = s.events.Items();
    if (!events.empty()) {
        for (const auto& item : events) {
            std::string name = TextField(item, "eventName");
            if (!item.is_object() || name.empty()) {
                engine::Log::Warning("Analytics cache entry {} has no event name; it is dropped", engine::DumpJson(item));
                continue;
            }
            // Stays empty when the event was cached with a null map, so that given is null again;
            // a stored {} gives an empty map instead.
            std::optional<ParamMap> parameters;
            if (auto it = item.find("parameters"); it != item.end() && it->is_object()) {
                parameters.emplace();
                for (auto p = it->begin(); p != it->end(); ++p)
                    parameters->Set(p.key(), FromJson(p.value()));
            }
            const ParamMap* given = parameters ? &*parameters : nullptr;
            GuardedFanOut("event " + name, [&](AnalyticsPlatform& p) { p.SendEvent(name, given); });
        }
    }
    // Deleted after the round and not before it, so a round cut short leaves the items stored for
    // the next start.
    s.events.Delete();

    std::vector<engine::Json> properties = s.properties.Items();
    for (const auto& item : properties) {
        if (!item.is_object())
            continue;
        std::string name = TextField(item, "propertyName");
        std::string value = TextField(item, "propertyValue");
        GuardedFanOut("user property " + name, [&](AnalyticsPlatform& p) { p.UserProperty(name, value); });
    }
    s.properties.Delete();
}

void AnalyticsManager::CacheEvent(const std::string& eventName, const ParamMap* parameters)
{
    // Pairs that start with a string make this a JSON object, such as
    // {"eventName":"x","parameters":{"a":1}}. Replay looks the fields up by these names, and
    // caches already stored carry them, so both ends must change together.
    engine::Json item{{"eventName", eventName}, {"parameters", ToJson(parameters)}};
    if (auto dropped = S().events.Append(item); dropped && !S().warnedEventsFull) {
        S().warnedEventsFull = true;
        engine::Log::Warning("Analytics cache is full ({} events); the oldest are dropped from now on, first {}",
                             kMaxCachedItems, *dropped);
    }
    LumaLogger::Log("CacheEvent " + eventName);
}

void AnalyticsManager::CacheProperty(const std::string& name, const std::string& value)
{
    // Entries are not merged by name. Two values for one property are both stored and replayed in
    // order, so the newer one is sent last.
    engine::Json item{{"propertyName", name}, {"propertyValue", value}};
    if (auto dropped = S().properties.Append(item); dropped && !S().warnedPropertiesFull) {
        S().warnedPropertiesFull = true;
        engine::Log::Warning("Analytics cache is full ({} user properties); the oldest are dropped from now on, first {}",
                             kMaxCachedItems, *dropped);
    }
    LumaLogger::Log("CacheUserProperty " + name + ": " + value);
}

bool AnalyticsManager::IsInitialized()
{
    return S().isInitialized;
}

// Null before Initialize and after ResetProcessState. A non-null result does not mean that the
// platform is ready.
std::shared_ptr<FacebookPlatform> AnalyticsManager::FB()
{
    return S().facebookPlatform;
}

std::vector<std::shared_ptr<AnalyticsPlatform>> AnalyticsManager::Platforms()
{
    return S().platforms;
}

void AnalyticsManager::SendEvent(const std::string& eventName)
{
    if (!S().isInitialized) {
        // Cached as an empty map rather than null, because the live path below passes an empty map
        // too.
        ParamMap empty;
        CacheEvent(eventName, &empty);
        return;
    }
    FanOut([&](AnalyticsPlatform& p) {
        // Each back-end gets a map of its own, so nothing is shared between them.
        ParamMap own;
        p.SendEvent(eventName, &own);
    });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const ParamMap* parameters)
{
    if (!S().isInitialized) {
        CacheEvent(eventName, parameters);
        return;
    }
    FanOut([&](AnalyticsPlatform& p) { p.SendEvent(eventName, parameters); });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const ParamMap& parameters)
{
    SendEvent(eventName, &parameters);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const ParamValue& param)
{
    if (!S().isInitialized) {
        // The cache holds only named parameters, so the bare value is stored under "param" and
        // replayed as a map with that one entry. The live path passes the value itself.
        ParamMap cached{{"param", param}};
        CacheEvent(eventName, &cached);
        return;
    }
    FanOut([&](AnalyticsPlatform& p) { p.SendEvent(eventName, param); });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& eventParam, const ParamValue& param)
{
    if (!S().isInitialized) {
        ParamMap cached{{eventParam, param}};
        CacheEvent(eventName, &cached);
        return;
    }
    FanOut([&](AnalyticsPlatform& p) {
        ParamMap own{{eventParam, param}};
        p.SendEvent(eventName, &own);
    });
}

void AnalyticsManager::UserProperty(const std::string& name, const std::string& value)
{
    if (!S().isInitialized) {
        CacheProperty(name, value);
        return;
    }
    FanOut([&](AnalyticsPlatform& p) { p.UserProperty(name, value); });
}

void AnalyticsManager::SetUserId(const std::string& userId)
{
    // Nothing is cached here: before the main back-end is ready the call has no effect. The same
    // holds for SendException and the two currency methods, unlike SendEvent and UserProperty.
    if (S().isInitialized)
        FanOut([&](AnalyticsPlatform& p) { p.SetUserId(userId); });
}

void AnalyticsManager::SendException(const std::exception& exception)
{
    if (S().isInitialized)
        FanOut([&](AnalyticsPlatform& p) { p.SendException(exception); });
}

void AnalyticsManager::EarnVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                           const std::string& cart)
{
    if (S().isInitialized)
        FanOut([&](AnalyticsPlatform& p) { p.EarnVirtualCurrency(currency, value, type, cart); });
}

void AnalyticsManager::SpendVirtualCurrency(const std::string& currency, int32_t value, const std::string& type,
                                            const std::string& cart)
{
    if (S().isInitialized)
        FanOut([&](AnalyticsPlatform& p) { p.SpendVirtualCurrency(currency, value, type, cart); });
}

void AnalyticsManager::LevelComplete(int levelId)
{
    // An unset std::function throws when called, so the hook is tested first.
    if (AnalyticsHooks::HandleLevelSuccessEvent)
        AnalyticsHooks::HandleLevelSuccessEvent(levelId);
}

void AnalyticsManager::SetABUserProperty(const std::string& name, const std::string& param, const std::string& value)
{
    if (AnalyticsHooks::ABUserProperty)
        AnalyticsHooks::ABUserProperty(name, param, value);
}

// Returns the class to its state before Initialize while the stored caches stay for the next
// start. Callbacks of the released platforms no longer match the State and do nothing.
// AnalyticsHooks has its own Reset and is not touched.
void AnalyticsManager::ResetProcessState()
{
    State& s = S();
    s.platforms.clear();
    s.facebookPlatform.reset();
    s.mainPlatform.reset();
    s.isInitializing = false;
    s.isInitialized = false;
    s.warnedEventsFull = false;
    s.warnedPropertiesFull = false;
    s.events.Forget();
    s.properties.Forget();
}

} // namespace Lumafen
