/*
 * Keeps the one process-wide slot behind Current and SetCurrent, so that callers share whichever
 * header-bidding implementation was installed last.
 */
#include "platform/HeaderBiddingSdk.h"

#include "platform/FakeHeaderBiddingSdk.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<HeaderBiddingSdk, FakeHeaderBiddingSdk> g_Sdk;
} // namespace

std::shared_ptr<HeaderBiddingSdk> HeaderBiddingSdk::Current() { return g_Sdk.Get(); }
void HeaderBiddingSdk::SetCurrent(std::shared_ptr<HeaderBiddingSdk> sdk) { g_Sdk.Set(std::move(sdk)); }

} // namespace platform
