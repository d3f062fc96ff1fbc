/*
 * Turns analytics values into text and implements the parameter map that keeps insertion order.
 * The map is a vector searched from the front, and Set either replaces what Find returns or
 * appends, which keeps the names it adds unique.
 */
#include "sdk/core/ParamValue.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumafen {

namespace {

// Joins several lambdas into one callable, so that std::visit can pick the one matching the held
// type.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::string ParamText(const ParamValue& value)
{
    // Each type needs its own lambda: without the one for bool, a true would be promoted to an
    // integer and print as "1".
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](int32_t v) { return std::to_string(v); },
                          [](int64_t v) { return std::to_string(v); },
                          [](float v) { return fmt::format("{}", v); },
                          [](double v) { return fmt::format("{}", v); },
                          [](const engine::Decimal& v) { return v.ToString(); },
                          [](bool v) { return std::string(v ? "True" : "False"); },
                          [](const std::string& v) { return v; },
                          [](const EnumName& v) { return v.name; },
                      },
                      value);
}

bool IsMissing(const ParamValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

ParamMap::ParamMap(std::initializer_list<Entry> entries)
{
    // Going through Set means that a repeated name keeps its first place and takes the last value:
    // a=1, b=2, a=3 gives a=3, b=2.
    for (const auto& [name, value] : entries)
        Set(name, value);
}

void ParamMap::Set(std::string_view name, ParamValue value)
{
    // Appending may move the entries, so pointers from an earlier Find must not be kept across a
    // Set.
    if (ParamValue* found = Find(name))
        *found = std::move(value);
    else
        m_Entries.emplace_back(std::string(name), std::move(value));
}

const ParamValue* ParamMap::Find(std::string_view name) const
{
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == name; });
    return it == m_Entries.end() ? nullptr : &it->second;
}

ParamValue* ParamMap::Find(std::string_view name)
{
    return const_cast<ParamValue*>(static_cast<const ParamMap*>(this)->Find(name));
}

bool ParamMap::Erase(std::string_view name)
{
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it == m_Entries.end())
        return false;
    m_Entries.erase(it);
    return true;
}

} // namespace Lumafen
