/*
 * Turns the ad enumerations into the names that analytics receives. Each Name overload holds a
 * constant table of value and name pairs and passes it to Lookup, which searches it in order and
 * falls back to the number.
 */
#include "sdk/ads/AdEnums.h"

#include <array>
#include <string_view>
#include <utility>

namespace Lumafen {

namespace {

// Members are compared by value and not used as an index, so gaps in the numbering do no harm:
// AdPosition::Center is 6 but sits third in its table.
template <typename E, size_t N>
std::string Lookup(const std::array<std::pair<E, std::string_view>, N>& members, E value)
{
    for (const auto& [member, name] : members)
        if (member == value)
            return std::string(name);
    // A value cast from an unlisted number still gives usable text: AdResult 2 comes out as "2".
    return std::to_string(static_cast<int32_t>(value));
}

} // namespace

std::string Name(AdFormat value)
{
    static constexpr std::array<std::pair<AdFormat, std::string_view>, 4> members{{
        {AdFormat::INTER, "INTER"}, {AdFormat::REWARDED, "REWARDED"}, {AdFormat::BANNER, "BANNER"},
        {AdFormat::APPOPEN, "APPOPEN"}}};
    return Lookup(members, value);
}

std::string Name(AdResult value)
{
    // A new enumerator needs an entry here and a higher array size; without an entry it is
    // reported as its number.
    static constexpr std::array<std::pair<AdResult, std::string_view>, 6> members{{
        {AdResult::NotInitialize, "NotInitialize"}, {AdResult::NoAd, "NoAd"}, {AdResult::Failed, "Failed"},
        {AdResult::Break, "Break"}, {AdResult::Success, "Success"}, {AdResult::Capping, "Capping"}}};
    return Lookup(members, value);
}

std::string Name(LoadState value)
{
    static constexpr std::array<std::pair<LoadState, std::string_view>, 3> members{{
        {LoadState::WIN, "WIN"}, {LoadState::BASE, "BASE"}, {LoadState::TOP, "TOP"}}};
    return Lookup(members, value);
}

std::string Name(AdPosition value)
{
    static constexpr std::array<std::pair<AdPosition, std::string_view>, 3> members{{
        {AdPosition::Top, "Top"}, {AdPosition::Bottom, "Bottom"}, {AdPosition::Center, "Center"}}};
    return Lookup(members, value);
}

std::string Name(AdLifecycle value)
{
    static constexpr std::array<std::pair<AdLifecycle, std::string_view>, 7> members{{
        {AdLifecycle::Request, "Request"}, {AdLifecycle::Loaded, "Loaded"}, {AdLifecycle::LoadFailed, "LoadFailed"},
        {AdLifecycle::Display, "Display"}, {AdLifecycle::DisplayFailed, "DisplayFailed"},
        {AdLifecycle::RevenuePaid, "RevenuePaid"}, {AdLifecycle::Dismiss, "Dismiss"}}};
    return Lookup(members, value);
}

} // namespace Lumafen
