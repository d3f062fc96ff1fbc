/*
 * Keeps the records of an ad format: a request key and a fill time per ad unit, which ShowAd
 * copies into the showing fields that GetStorageTime and GetImpressionTime measure from, and
 * ClearShowedReqeustKey resets. The resume event and the hidden times are shared between formats,
 * while each format holds its own subscription number and a liveness flag that guards its delayed
 * steps.
 */
#include "sdk/ads/Ad.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "sdk/ads/LumafenSDK.h"
#include "sdk/core/StatusManager.h"

#include <algorithm>
#include <limits>
#include <random>

namespace Lumafen {

namespace {

// Never destroyed: formats that outlive it at the process's exit still take their handlers out.
AdEvent<>& ResumeEvent()
{
    static auto* event = new AdEvent<>();
    return *event;
}

// The key's random part. Its own generator, so ad requests never shift the shared sequence that deals use.
int KeyNoise()
{
    static std::minstd_rand generator(20260327u);
    return std::uniform_int_distribution<int>(0, 999)(generator);
}

// Whole milliseconds of a span, absolute and saturating at the 32-bit limit: a span from the minimum date-time
// is about 63 billion seconds.
int SaturatedMillis(engine::TimeSpan span)
{
    const int64_t ticks = span.ticks < 0 ? -span.ticks : span.ticks;
    // A tick is 100 nanoseconds, so 25,000,000 ticks give 2500 ms. The cap of 2,147,483,647 ms is
    // reached after about 24.8 days.
    const int64_t millis = ticks / 10'000;
    return static_cast<int>(std::min<int64_t>(millis, std::numeric_limits<int32_t>::max()));
}

} // namespace

Ad::Ad() = default;

Ad::~Ad()
{
    *m_Alive = false;
    // Zero means no subscription, because AdEvent numbers its handlers from 1.
    if (m_ResumeSubscription != 0)
        ResumeEvent().Unsubscribe(m_ResumeSubscription);
}

std::string Ad::NewRequestKey()
{
    return StatusManager::Md5(std::to_string(StatusManager::CurrentTimeMillis()) + engine::Application::Identifier() +
                              std::to_string(KeyNoise()));
}

void Ad::GenerateReqeustKey(const std::string& adUnitId)
{
    requestKey = NewRequestKey();
    if (!adUnitId.empty())
        requestKeyDict[adUnitId] = requestKey;
}

void Ad::CacheFilledTime(const std::string& adUnitId) { filledTimeDict[adUnitId] = engine::Clock::Now(); }

void Ad::ShowAd(const std::string& adUnitId)
{
    if (adUnitId.empty())
        return;
    const auto filled = filledTimeDict.find(adUnitId);
    // Without a recorded fill the show counts as filled now, so the storage time starts near zero.
    showingFilledTime = filled != filledTimeDict.end() ? filled->second : engine::Clock::Now();
    if (const auto key = requestKeyDict.find(adUnitId); key != requestKeyDict.end()) {
        showingRequestKey = key->second;
        showingTime = engine::Clock::Now();
    }
}

void Ad::ClearShowedReqeustKey(const std::string& adUnitId)
{
    showingRequestKey.clear();
    // Back at the minimum date-time, GetStorageTime and GetImpressionTime return the saturated
    // maximum until the next show.
    showingFilledTime = engine::DateTime{};
    showingTime = engine::DateTime{};
    if (!adUnitId.empty()) {
        requestKeyDict.erase(adUnitId);
        filledTimeDict.erase(adUnitId);
    }
}

int Ad::GetStorageTime() const { return SaturatedMillis(engine::Clock::Now() - showingFilledTime); }

int Ad::GetImpressionTime() const { return SaturatedMillis(engine::Clock::Now() - showingTime); }

void Ad::OnApplicationResume()
{
    if (ResumeEvent().HasSubscribers())
        ResumeEvent().Raise();
}

AdEvent<>& Ad::ApplicationResumeEvent()
{
    // The hook is set on every access, so whoever subscribes through here is sure to have it
    // connected.
    LumafenSDK::OnApplicationResume = &Ad::OnApplicationResume;
    return ResumeEvent();
}

void Ad::MarkAdHidden(const std::string& placement)
{
    MarkLastAdHidden();
    if (!placement.empty())
        AdHiddenTimeDict[placement] = engine::Clock::Now();
}

void Ad::MarkLastAdHidden() { AdHiddenTime = engine::Clock::Now(); }

void Ad::ResetProcessState()
{
    // Clear leaves the event's number counter running, so a format still holding an old number
    // cannot take out a newer handler with it.
    ResumeEvent().Clear();
    AdHiddenTime = engine::DateTime{};
    AdHiddenTimeDict.clear();
}

std::function<void()> Ad::WhileAlive(std::function<void()> step) const
{
    // The closure holds the flag weakly: it neither prolongs the format's life nor touches the
    // format before the check has passed.
    return [alive = std::weak_ptr<bool>(m_Alive), step = std::move(step)] {
        if (const auto held = alive.lock(); held && *held)
            step();
    };
}

void Ad::SubscribeApplicationResume(std::function<void()> handler)
{
    // A format has at most one resume handler; subscribing again replaces the earlier one.
    if (m_ResumeSubscription != 0)
        ResumeEvent().Unsubscribe(m_ResumeSubscription);
    m_ResumeSubscription = ApplicationResumeEvent().Subscribe(std::move(handler));
}

} // namespace Lumafen
