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
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

[[noreturn]] void Unconvertible(const std::string& text, const char* type)
{
    throw std::invalid_argument("remote value \"" + text + "\" is not a " + type);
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
    Unconvertible(m_Text, "boolean");
}

int64_t RemoteValue::LongValue() const
{
    if (m_Text.empty())
        return 0;
    int64_t value = 0;
    const char* end = m_Text.data() + m_Text.size();
    const auto [ptr, ec] = std::from_chars(m_Text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        Unconvertible(m_Text, "64-bit integer");
    return value;
}

double RemoteValue::DoubleValue() const
{
    if (m_Text.empty())
        return 0.0;
    double value = 0;
    const char* end = m_Text.data() + m_Text.size();
    const auto [ptr, ec] = std::from_chars(m_Text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        Unconvertible(m_Text, "number");
    return value;
}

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
