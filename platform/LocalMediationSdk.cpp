/*
 * Imitates an ad SDK with timers: requests change the state under m_Mutex and queue their events
 * on m_Queue, whose actions hand them to the listener. A full-screen unit moves from m_Loading to
 * m_Ready to m_OnScreen, and Finish takes it off the screen. Each show gets its own number from
 * m_Generation, so a timer left over from an earlier show does nothing. The window's callbacks
 * poll Showing and BannerState to learn what to draw.
 */
#include "platform/LocalMediationSdk.h"

#include "platform/TestAdCard.h"
#include "platform/TestBannerStrip.h"

namespace platform {

namespace {
std::string FormatName(MediationFormat format)
{
    switch (format) {
    case MediationFormat::Interstitial: return "INTER";
    case MediationFormat::Rewarded: return "REWARDED";
    case MediationFormat::AppOpen: return "APPOPEN";
    case MediationFormat::Banner: return "BANNER";
    }
    return "";
}

std::optional<TestAdCard::View> CardView(const LocalMediationSdk::OnScreen& ad)
{
    // Dividing by 1000.0 keeps the fraction, so 1500 ms becomes 1.5 seconds.
    const double secondsLeft = ad.countdown.count() / 1000.0;
    std::string title = "Test interstitial";
    std::string detail = "Unit: " + ad.unitId;
    if (ad.format == MediationFormat::Rewarded) {
        title = "Test rewarded video";
        detail += ad.rewardGranted ? "\nReward granted" : "\nWatch to the end for the reward";
    } else if (ad.format == MediationFormat::AppOpen) {
        title = "Test app-open ad";
    }
    if (!ad.placement.empty())
        detail += "\nPlacement: " + ad.placement;
    return TestAdCard::View{title, detail, secondsLeft};
}

} // namespace

void LocalMediationSdk::ShowInWindow(const std::shared_ptr<LocalMediationSdk>& sdk)
{
    // The installed callbacks hold only a weak pointer, so the window does not keep the SDK alive.
    // Once the SDK is gone they report nothing to draw and the close button does nothing.
    std::weak_ptr<LocalMediationSdk> weak = sdk;
    TestAdCard::Install(
        "LocalMediationCard",
        [weak]() -> std::optional<TestAdCard::View> {
            const auto held = weak.lock();
            const auto showing = held ? held->Showing() : std::nullopt;
            return showing ? CardView(*showing) : std::nullopt;
        },
        [weak] {
            if (const auto held = weak.lock())
                held->Close();
        });
    TestBannerStrip::Install("LocalBannerStrip", [weak]() -> std::optional<TestBannerStrip::View> {
        const auto held = weak.lock();
        const auto banner = held ? held->BannerState() : std::nullopt;
        // Both flags are needed, so a banner shown before its load ends appears only when the load
        // completes.
        if (!banner || !banner->loaded || !banner->visible)
            return std::nullopt;
        return TestBannerStrip::View{"Test banner", banner->position == MediationBannerPosition::TopCenter};
    });
}

// The automatic close is never earlier than the countdown: a countdown of 3000 ms with an
// autoClose of 1000 ms closes at 3000 ms.
LocalMediationSdk::LocalMediationSdk(std::chrono::milliseconds loadTime, std::chrono::milliseconds countdown,
                                     std::chrono::milliseconds autoClose)
    : m_LoadTime(loadTime), m_Countdown(countdown), m_AutoClose(std::max(autoClose, countdown))
{
}

MediationAdInfo LocalMediationSdk::Info(MediationFormat format, const std::string& unitId,
                                        const std::string& placement) const
{
    MediationAdInfo info;
    info.AdUnitIdentifier = unitId;
    info.AdFormat = FormatName(format);
    info.NetworkName = kNetworkName;
    info.NetworkPlacement = "local-test";
    info.Placement = placement;
    info.WaterfallName = "local";
    info.RevenuePrecision = "exact";
    info.Revenue = kTestRevenue;
    return info;
}

void LocalMediationSdk::Deliver(MediationEvent event)
{
    // The listener is copied under the lock but called outside it, so it may call back into the
    // SDK, for example to load the next ad, without a deadlock. The copy also keeps it alive if
    // SetListener replaces it during the call.
    std::shared_ptr<MediationListener> listener;
    {
        std::lock_guard lock(m_Mutex);
        listener = m_Listener;
    }
    if (listener)
        listener->OnAdEvent(event);
}

void LocalMediationSdk::SetListener(std::shared_ptr<MediationListener> listener)
{
    std::lock_guard lock(m_Mutex);
    m_Listener = std::move(listener);
}

void LocalMediationSdk::InitializeSdk()
{
    m_Queue.After(m_LoadTime, [this] {
        // The listener is looked up when the wait ends, so one set after InitializeSdk was called
        // is still told. The flag is set first, so IsInitialized already returns true inside the
        // callback.
        std::shared_ptr<MediationListener> listener;
        {
            std::lock_guard lock(m_Mutex);
            m_Initialized = true;
            listener = m_Listener;
        }
        if (listener)
            listener->OnSdkInitialized({ConsentFlowUserGeography::Other, "US"});
    });
}

bool LocalMediationSdk::IsInitialized()
{
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

void LocalMediationSdk::LoadAd(MediationFormat format, const std::string& unitId)
{
    {
        std::lock_guard lock(m_Mutex);
        // A unit that is already loading is not queued again, so repeated requests during the wait
        // give one Loaded event. A unit that is ready but not loading does go through another
        // load.
        if (!m_Loading.insert({format, unitId}).second)
            return;
    }
    m_Queue.After(m_LoadTime, [this, format, unitId] {
        {
            std::lock_guard lock(m_Mutex);
            // Both sets change under one lock and before the event, so a listener told of the load
            // finds the ad ready and may request the unit again at once.
            m_Loading.erase({format, unitId});
            m_Ready.insert({format, unitId});
        }
        Deliver({format, MediationEventKind::Loaded, unitId, Info(format, unitId, ""), {}, {}});
    });
}

bool LocalMediationSdk::IsAdReady(MediationFormat format, const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    return m_Ready.contains({format, unitId});
}

std::optional<MediationAdInfo> LocalMediationSdk::GetAdInfo(MediationFormat format, const std::string& unitId)
{
    if (!IsAdReady(format, unitId))
        return std::nullopt;
    return Info(format, unitId, "");
}

void LocalMediationSdk::ShowAd(MediationFormat format, const std::string& unitId, const std::string& placement,
                               const std::string&)
{
    const MediationAdInfo info = Info(format, unitId, placement);
    uint64_t generation = 0;
    bool shown = false;
    {
        std::lock_guard lock(m_Mutex);
        // The order of the two tests matters: while another ad is on screen, the ready ad is not
        // erased and stays available for a later show. Otherwise the erase uses it up, and each
        // show needs a new load.
        shown = !m_OnScreen && m_Ready.erase({format, unitId}) > 0;
        if (shown) {
            m_OnScreen = OnScreen{format, unitId, placement, m_Countdown, false};
            m_ShowStart = std::chrono::steady_clock::now();
            // The timers queued below carry this number, so they can tell their own show from a
            // later one.
            generation = ++m_Generation;
        }
    }
    if (!shown) {
        // The failure goes through the queue too, so the caller does not receive it inside its own
        // ShowAd call. It is the same whether no ad was ready or another one was on screen.
        m_Queue.After(std::chrono::milliseconds(0), [this, format, unitId, info] {
            Deliver({format, MediationEventKind::DisplayFailed, unitId, info,
                     {MediationErrorCode::FullscreenAdNotReady, "no ad ready for this unit"}, {}});
        });
        return;
    }
    // One action sends both events, which keeps the revenue after the display.
    m_Queue.After(std::chrono::milliseconds(0), [this, format, unitId, info] {
        Deliver({format, MediationEventKind::Displayed, unitId, info, {}, {}});
        Deliver({format, MediationEventKind::RevenuePaid, unitId, info, {}, {}});
    });
    if (format == MediationFormat::Rewarded)
        m_Queue.After(m_Countdown, [this, generation, unitId, info] {
            {
                std::lock_guard lock(m_Mutex);
                // The reward needs the same show to be still open: with a 3000 ms countdown, an ad
                // closed after 2000 ms grants nothing, even if another ad is on screen by then.
                if (!m_OnScreen || m_Generation != generation)
                    return;
                m_OnScreen->rewardGranted = true;
            }
            Deliver({MediationFormat::Rewarded, MediationEventKind::RewardReceived, unitId, info, {}, {"revive", 1}});
        });
    m_Queue.After(m_AutoClose, [this, generation] { Finish(generation); });
}

// The player's close and the automatic close both end here. Whichever runs first empties
// m_OnScreen; the other then finds no ad or a newer number and returns, so a show sends Hidden
// once.
void LocalMediationSdk::Finish(uint64_t generation)
{
    std::optional<OnScreen> closed;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_OnScreen || m_Generation != generation)
            return;
        // The copy is taken before the reset because the event still needs the format, unit and
        // placement.
        closed = m_OnScreen;
        m_OnScreen.reset();
    }
    Deliver({closed->format, MediationEventKind::Hidden, closed->unitId,
             Info(closed->format, closed->unitId, closed->placement), {}, {}});
}

std::optional<LocalMediationSdk::OnScreen> LocalMediationSdk::Showing() const
{
    std::lock_guard lock(m_Mutex);
    if (!m_OnScreen)
        return std::nullopt;
    OnScreen out = *m_OnScreen;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_ShowStart);
    // m_OnScreen keeps the full countdown, and the time left is worked out on each call: 3000 ms
    // with 1200 ms elapsed gives 1800, and after 4000 ms it stays at 0.
    out.countdown = std::max(std::chrono::milliseconds(0), m_Countdown - elapsed);
    return out;
}

void LocalMediationSdk::Close()
{
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_OnScreen)
            return;
        // The number is taken at the moment of the press, so if this show ends before the queued
        // action runs, the next ad is not closed in its place.
        generation = m_Generation;
    }
    // The answer comes on the stand-in's thread, as every other one.
    m_Queue.After(std::chrono::milliseconds(0), [this, generation] { Finish(generation); });
}

void LocalMediationSdk::CreateBanner(const std::string& unitId, MediationBannerPosition position)
{
    {
        std::lock_guard lock(m_Mutex);
        // A new banner replaces the current one, whatever its unit, and starts hidden and not
        // loaded.
        m_Banner = Banner{unitId, position, false, false};
    }
    m_Queue.After(m_LoadTime, [this, unitId] {
        {
            std::lock_guard lock(m_Mutex);
            // A banner destroyed or replaced by another unit during the wait gets no Loaded event.
            if (!m_Banner || m_Banner->unitId != unitId)
                return;
            m_Banner->loaded = true;
        }
        Deliver({MediationFormat::Banner, MediationEventKind::Loaded, unitId, Info(MediationFormat::Banner, unitId, ""),
                 {}, {}});
    });
}

void LocalMediationSdk::ShowBanner(const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    // Calls naming a unit other than the current banner's are ignored, here and in HideBanner and
    // DestroyBanner.
    if (m_Banner && m_Banner->unitId == unitId)
        m_Banner->visible = true;
}

void LocalMediationSdk::HideBanner(const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    if (m_Banner && m_Banner->unitId == unitId)
        m_Banner->visible = false;
}

void LocalMediationSdk::DestroyBanner(const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    if (m_Banner && m_Banner->unitId == unitId)
        m_Banner.reset();
}

std::optional<LocalMediationSdk::Banner> LocalMediationSdk::BannerState() const
{
    std::lock_guard lock(m_Mutex);
    return m_Banner;
}

} // namespace platform
