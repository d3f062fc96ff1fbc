#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

// Member names of an enumeration, for the places that store or log enumeration values by name.
// Specialise for each enumeration that needs it:
//     template <> struct EnumMembers<GameMode> {
//         static constexpr std::array<std::pair<GameMode, std::string_view>, 4> list{{{GameMode::Relax, "Relax"}, ...}};
//     };
template <typename T> struct EnumMembers;

// The member's name; a value without a member becomes its decimal number.
template <typename T> std::string EnumName(T value)
{
    for (const auto& [member, name] : EnumMembers<T>::list)
        if (member == value)
            return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
}

// The member with exactly this name (case-sensitive); nothing when no member has it.
template <typename T> std::optional<T> ParseEnum(std::string_view name)
{
    for (const auto& [member, memberName] : EnumMembers<T>::list)
        if (memberName == name)
            return member;
    return std::nullopt;
}

template <typename T> constexpr size_t EnumCount() { return EnumMembers<T>::list.size(); }

} // namespace game
