/*
 * Keeps the process-wide consent service in one slot, which the static accessors read and replace;
 * the consent logic lies in the implementations.
 */
#include "platform/ConsentService.h"

#include "platform/FakeConsentService.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<ConsentService, FakeConsentService> g_Consent;
} // namespace

std::shared_ptr<ConsentService> ConsentService::Current() { return g_Consent.Get(); }
void ConsentService::SetCurrent(std::shared_ptr<ConsentService> service) { g_Consent.Set(std::move(service)); }

} // namespace platform
