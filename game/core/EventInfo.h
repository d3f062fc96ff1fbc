#pragma once

#include <any>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// What a listener of the event bus receives: the message name and its value, or for a multi-value raise the list
// of values. One EventInfo is made per raise and every listener of that raise gets the same one.
//
// `Value` holds any object or nothing: booleans, integers and enumeration values as themselves, objects as
// whatever the raiser passes (a record by value, or a pointer to a live object).
struct EventInfo {
    std::string Name;
    std::any Value;
    // Set only by the multi-value raise.
    std::optional<std::vector<std::any>> ValueList;

    EventInfo() = default;
    EventInfo(std::string name, std::any value) : Name(std::move(name)), Value(std::move(value)) {}
    EventInfo(std::string name, std::vector<std::any> values) : Name(std::move(name)), ValueList(std::move(values)) {}

    bool HasValue() const { return Value.has_value(); }

    // The value when it holds exactly a T; nothing otherwise.
    template <typename T> const T* ValueAs() const { return std::any_cast<T>(&Value); }

    // The boolean value, or `fallback` when the value is not a boolean.
    bool GetBool(bool fallback = false) const
    {
        const bool* value = ValueAs<bool>();
        return value ? *value : fallback;
    }

    // The integer value (any integral type but bool), or `fallback` when the value is not an integer.
    int GetInt(int fallback = 0) const
    {
        if (const int* v = ValueAs<int>())
            return *v;
        if (const long* v = ValueAs<long>())
            return static_cast<int>(*v);
        if (const long long* v = ValueAs<long long>())
            return static_cast<int>(*v);
        if (const unsigned* v = ValueAs<unsigned>())
            return static_cast<int>(*v);
        if (const unsigned long* v = ValueAs<unsigned long>())
            return static_cast<int>(*v);
        if (const short* v = ValueAs<short>())
            return *v;
        return fallback;
    }

    // The enumeration value, or nothing when the value is not a T.
    template <typename T>
        requires std::is_enum_v<T>
    std::optional<T> GetEnum() const
    {
        if (const T* value = ValueAs<T>())
            return *value;
        return std::nullopt;
    }
};

} // namespace game
