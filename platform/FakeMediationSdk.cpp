/*
 * Plays an ad mediation SDK in memory: app-side commands are logged and move ad units between
 * states, while the test's calls supply the answers and raise the listener's events. A unit goes
 * from idle to loading in LoadAd, to ready in Fill or back to idle in FailLoad, to showing in
 * ShowAd, and to idle again when Send reports it hidden or failed to display. One mutex guards all
 * the fields; events are raised only after it is released, so a listener can call straight back
 * in.
 */
#include "platform/FakeMediationSdk.h"

#include <algorithm>
#include <cstdio>

namespace platform {

// A value outside the named formats leaves the switch and comes back as its number, so a cast 42
// gives "42" and the log still shows what was passed.
std::string FormatText(MediationFormat format)
{
    switch (format) {
    case MediationFormat::Interstitial: return "inter";
    case MediationFormat::Rewarded: return "rewarded";
    case MediationFormat::AppOpen: return "appopen";
    case MediationFormat::Banner: return "banner";
    }
    return std::to_string(static_cast<int32_t>(format));
}

namespace {
std::string Flag(bool value) { return value ? "true" : "false"; }
} // namespace

// Must finish before the caller takes its own lock, since a std::mutex can't be locked twice by
// one thread. The log entry and the state change after it are therefore two steps, and another
// thread may see the first without the second.
void FakeMediationSdk::Record(std::string method, std::vector<std::string> args)
{
    std::lock_guard lock(m_Mutex);
    m_Calls.push_back({std::move(method), std::move(args)});
}

// Returns a shared pointer by value, so the listener stays alive through a callback even if
// SetListener replaces it meanwhile.
std::shared_ptr<MediationListener> FakeMediationSdk::Listener() const
{
    std::lock_guard lock(m_Mutex);
    return m_Listener;
}

bool FakeMediationSdk::Deliver(MediationEvent event, AnswerThread thread)
{
    auto listener = Listener();
    if (!listener)
        return false;
    // The lambda refers to this call's locals, so RunOn has to finish it before returning,
    // whichever thread it uses.
    RunOn(thread, [&] { listener->OnAdEvent(event); });
    return true;
}

// Not logged, and neither are queries such as IsAdReady and GetAdInfo, so Calls() holds only the
// commands given to the SDK.
void FakeMediationSdk::SetListener(std::shared_ptr<MediationListener> listener)
{
    std::lock_guard lock(m_Mutex);
    m_Listener = std::move(listener);
}

void FakeMediationSdk::SetHasUserConsent(bool hasUserConsent)
{
    Record("SetHasUserConsent", {Flag(hasUserConsent)});
    std::lock_guard lock(m_Mutex);
    m_Consent = hasUserConsent;
}

void FakeMediationSdk::SetVerboseLogging(bool enabled)
{
    Record("SetVerboseLogging", {Flag(enabled)});
    std::lock_guard lock(m_Mutex);
    m_Verbose = enabled;
}

void FakeMediationSdk::SetCreativeDebuggerEnabled(bool enabled) { Record("SetCreativeDebuggerEnabled", {Flag(enabled)}); }
void FakeMediationSdk::SetExceptionHandlerEnabled(bool enabled) { Record("SetExceptionHandlerEnabled", {Flag(enabled)}); }

void FakeMediationSdk::SetUserId(const std::string& userId)
{
    Record("SetUserId", {userId});
    std::lock_guard lock(m_Mutex);
    m_UserId = userId;
}

void FakeMediationSdk::SetExtraParameter(const std::string& key, const std::string& value)
{
    Record("SetExtraParameter", {key, value});
    std::lock_guard lock(m_Mutex);
    // A repeated key keeps only its last value here, while the log gains an entry for each call.
    m_Extras[key] = value;
}

void FakeMediationSdk::InitializeSdk()
{
    Record("InitializeSdk", {});
    std::lock_guard lock(m_Mutex);
    m_InitializeCalled = true;
}

bool FakeMediationSdk::IsInitialized()
{
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

bool FakeMediationSdk::IsTablet()
{
    std::lock_guard lock(m_Mutex);
    return m_Tablet;
}

void FakeMediationSdk::ShowMediationDebugger() { Record("ShowMediationDebugger", {}); }

void FakeMediationSdk::LoadAd(MediationFormat format, const std::string& unitId)
{
    Record("LoadAd", {FormatText(format), unitId});
    std::lock_guard lock(m_Mutex);
    // operator[] makes an idle unit on first use, so a unit never seen before passes the test
    // below.
    auto& unit = m_Units[{format, unitId}];
    // A second load of a unit that is loading or showing changes nothing, as the SDK ignores it.
    if (unit.state == UnitState::Idle || unit.state == UnitState::Ready) {
        // Reloading a ready unit gives up its ad: IsAdReady turns false at once, and a FailLoad
        // then leaves the unit idle.
        unit.state = UnitState::Loading;
        // Added only on entry to Loading, so a unit has at most one entry here, which EndLoad
        // removes.
        m_LoadOrder.push_back({format, unitId});
    }
}

bool FakeMediationSdk::IsAdReady(MediationFormat format, const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Units.find({format, unitId});
    return it != m_Units.end() && it->second.state == UnitState::Ready;
}

void FakeMediationSdk::ShowAd(MediationFormat format, const std::string& unitId, const std::string& placement,
                              const std::string& customDataJson)
{
    Record("ShowAd", {FormatText(format), unitId, placement, customDataJson});
    std::lock_guard lock(m_Mutex);
    auto& unit = m_Units[{format, unitId}];
    // Showing a unit that isn't ready is logged but changes nothing.
    if (unit.state == UnitState::Ready) {
        unit.state = UnitState::Showing;
        unit.placement = placement;
        // Copied into the ad info so that GetAdInfo and the events from Send carry the placement
        // of this show.
        unit.info.Placement = placement;
    }
}

std::optional<MediationAdInfo> FakeMediationSdk::GetAdInfo(MediationFormat format, const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    // A unit keeps its info after the ad is gone, so the state decides whether to return it;
    // without that test a hidden ad would still be reported.
    const auto it = m_Units.find({format, unitId});
    if (it == m_Units.end() || (it->second.state != UnitState::Ready && it->second.state != UnitState::Showing))
        return std::nullopt;
    return it->second.info;
}

void FakeMediationSdk::SetLocalExtraParameter(MediationFormat format, const std::string& unitId,
                                              const std::string& key, const std::string& value)
{
    // Kept in the log alone: ExtraParameter doesn't find it, so tests look for it with CallsOf.
    Record("SetLocalExtraParameter", {FormatText(format), unitId, key, value});
}

void FakeMediationSdk::CreateBanner(const std::string& unitId, MediationBannerPosition position)
{
    Record("CreateBanner", {unitId, std::to_string(static_cast<int32_t>(position))});
}

void FakeMediationSdk::SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a)
{
    // With %g, 0, 0.5, 1 and 1 are logged as "0,0.5,1,1". A float takes at most 12 characters in
    // this form, so four of them with commas and the terminator need 52 of the 64 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g,%g,%g", r, g, b, a);
    Record("SetBannerBackgroundColor", {unitId, text});
}

void FakeMediationSdk::ShowBanner(const std::string& unitId) { Record("ShowBanner", {unitId}); }
void FakeMediationSdk::HideBanner(const std::string& unitId) { Record("HideBanner", {unitId}); }
void FakeMediationSdk::DestroyBanner(const std::string& unitId) { Record("DestroyBanner", {unitId}); }
void FakeMediationSdk::SetBannerCustomData(const std::string& unitId, const std::string& customDataJson)
{
    Record("SetBannerCustomData", {unitId, customDataJson});
}

bool FakeMediationSdk::CompleteInitialization(MediationSdkConfiguration configuration, AnswerThread thread)
{
    std::shared_ptr<MediationListener> listener;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_InitializeCalled)
            return false;
        // Set before the event, so a listener that asks IsInitialized from OnSdkInitialized gets
        // true.
        m_Initialized = true;
        listener = m_Listener;
    }
    if (listener)
        RunOn(thread, [&] { listener->OnSdkInitialized(configuration); });
    // True even without a listener, unlike Fill and Send. A second call raises the event again.
    return true;
}

bool FakeMediationSdk::EndLoad(MediationFormat format, const std::string& unitId, UnitState next,
                               const MediationAdInfo& info)
{
    std::lock_guard lock(m_Mutex);
    auto it = m_Units.find({format, unitId});
    if (it == m_Units.end() || it->second.state != UnitState::Loading)
        return false;
    it->second.state = next;
    // Only a fill brings new info; after a failure the unit keeps that of its earlier ad, which
    // GetAdInfo withholds while the unit is idle.
    if (next == UnitState::Ready)
        it->second.info = info;
    // Keeps m_LoadOrder in step with the Loading state: with a and b asked in turn, filling b
    // first leaves just a.
    std::erase(m_LoadOrder, Key{format, unitId});
    return true;
}

bool FakeMediationSdk::Fill(MediationFormat format, const std::string& unitId, MediationAdInfo info,
                            AnswerThread thread)
{
    if (info.AdUnitIdentifier.empty())
        info.AdUnitIdentifier = unitId;
    // The unit is ready before the Loaded event goes out, so the listener can show the ad from
    // within it. Without a listener the result is false too, though the unit has become ready by
    // then.
    if (!EndLoad(format, unitId, UnitState::Ready, info))
        return false;
    return Deliver({format, MediationEventKind::Loaded, unitId, std::move(info), {}, {}}, thread);
}

bool FakeMediationSdk::FailLoad(MediationFormat format, const std::string& unitId, MediationErrorInfo error,
                                AnswerThread thread)
{
    // The empty info is never stored, as EndLoad copies it only for Ready. The unit is idle before
    // the event, so the listener can load it again while handling the failure.
    if (!EndLoad(format, unitId, UnitState::Idle, {}))
        return false;
    return Deliver({format, MediationEventKind::LoadFailed, unitId, {}, std::move(error), {}}, thread);
}

bool FakeMediationSdk::Send(MediationFormat format, const std::string& unitId, MediationEventKind kind,
                            AnswerThread thread)
{
    MediationEvent event;
    event.Format = format;
    event.Kind = kind;
    event.AdUnitId = unitId;
    {
        std::lock_guard lock(m_Mutex);
        // Works in whatever state the unit is, with the info of its last fill, so a revenue event
        // can still be sent after the ad was hidden.
        auto& unit = m_Units[{format, unitId}];
        event.AdInfo = unit.info;
        if (event.AdInfo.AdUnitIdentifier.empty())
            event.AdInfo.AdUnitIdentifier = unitId;
        if (kind == MediationEventKind::DisplayFailed)
            event.Error = {MediationErrorCode::AdDisplayFailed, "Display failed"};
        if (kind == MediationEventKind::RewardReceived)
            event.Reward = {"coins", 1};
        // The show ends before the event is delivered, because LoadAd ignores a showing unit and a
        // listener that reloads on Hidden would get no load. Other states stay put: a late Hidden
        // doesn't cancel a load in flight.
        if (kind == MediationEventKind::Hidden || kind == MediationEventKind::DisplayFailed)
            if (unit.state == UnitState::Showing)
                unit.state = UnitState::Idle;
    }
    return Deliver(std::move(event), thread);
}

bool FakeMediationSdk::Raise(MediationEvent event, AnswerThread thread) { return Deliver(std::move(event), thread); }

FakeMediationSdk::UnitState FakeMediationSdk::State(MediationFormat format, const std::string& unitId) const
{
    std::lock_guard lock(m_Mutex);
    // Uses find, so asking about an unknown unit reports idle without adding it.
    const auto it = m_Units.find({format, unitId});
    return it == m_Units.end() ? UnitState::Idle : it->second.state;
}

void FakeMediationSdk::SetTablet(bool tablet)
{
    std::lock_guard lock(m_Mutex);
    m_Tablet = tablet;
}

std::vector<std::string> FakeMediationSdk::Loading(MediationFormat format) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> out;
    for (const auto& [f, unit] : m_LoadOrder)
        if (f == format)
            out.push_back(unit);
    return out;
}

bool FakeMediationSdk::HasUserConsent() const
{
    std::lock_guard lock(m_Mutex);
    return m_Consent;
}

bool FakeMediationSdk::VerboseLogging() const
{
    std::lock_guard lock(m_Mutex);
    return m_Verbose;
}

std::string FakeMediationSdk::UserId() const
{
    std::lock_guard lock(m_Mutex);
    return m_UserId;
}

std::optional<std::string> FakeMediationSdk::ExtraParameter(const std::string& key) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Extras.find(key);
    if (it == m_Extras.end())
        return std::nullopt;
    return it->second;
}

std::vector<FakeMediationSdk::Call> FakeMediationSdk::Calls() const
{
    // The copy is taken under the lock, so the test can walk it while other threads go on
    // recording.
    std::lock_guard lock(m_Mutex);
    return m_Calls;
}

std::vector<FakeMediationSdk::Call> FakeMediationSdk::CallsOf(const std::string& method) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<Call> out;
    std::copy_if(m_Calls.begin(), m_Calls.end(), std::back_inserter(out),
                 [&](const Call& call) { return call.method == method; });
    return out;
}

// Empties the log alone; unit states, loads in flight and settings carry on.
void FakeMediationSdk::ClearCalls()
{
    std::lock_guard lock(m_Mutex);
    m_Calls.clear();
}

} // namespace platform
