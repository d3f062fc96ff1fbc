/*
 * Turns a configuration value's text into a boolean, integer or double, and holds the one
 * installed service in a locked slot. Numbers go through ParseWhole and booleans through two word
 * lists; both end in Unconvertible when the text does not fit. A failed read leaves the value
 * unchanged, so a caller may catch the exception and still use StringValue().
 */
#include "platform/RemoteConfigService.h"

#include "platform/FakeRemoteConfigService.h"
#include "platform/ServiceSlot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace platform {

namespace {

ServiceSlot<RemoteConfigService, FakeRemoteConfigService> g_RemoteConfig;

std::string Lower(std::string_view text)
{
    std::string out(text);
    // tolower is undefined for negative arguments, so each char is taken as unsigned first.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

[[noreturn]] void Unconvertible(const std::string& text, const char* type)
{
    throw std::invalid_argument("remote value \"" + text + "\" is not a " + type);
}

// The whole text as a number; empty text is 0.
template <typename T> T ParseWhole(const std::string& text, const char* type)
{
    if (text.empty())
        return T{};
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both checks are needed: "12abc" yields 12 without an error but stops before the end, while a
    // number out of T's range sets the error. Read as an integer, "1.5" stops at the dot and
    // throws as well.
    if (ec != std::errc() || ptr != end)
        Unconvertible(text, type);
    return value;
}

} // namespace

bool RemoteValue::BooleanValue() const
{
    const std::string text = Lower(m_Text);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (text == yes)
            return true;
    for (const char* no : {"", "0", "false", "f", "no", "n", "off"})
        if (text == no)
            return false;
    // The message quotes the text as received, not the lowercased copy.
    Unconvertible(m_Text, "boolean");
}

int64_t RemoteValue::LongValue() const { return ParseWhole<int64_t>(m_Text, "64-bit integer"); }

double RemoteValue::DoubleValue() const { return ParseWhole<double>(m_Text, "number"); }

std::string_view FetchFailureReasonName(FetchFailureReason reason)
{
    switch (reason) {
    case FetchFailureReason::Unknown: return "Unknown";
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
    }
    return "Unknown";
}

std::shared_ptr<RemoteConfigService> RemoteConfigService::Current() { return g_RemoteConfig.Get(); }
void RemoteConfigService::SetCurrent(std::shared_ptr<RemoteConfigService> service)
{
    g_RemoteConfig.Set(std::move(service));
}

} // namespace platform
