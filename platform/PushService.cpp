/*
 * Holds the one push service the program shares; after SetCurrent(nullptr) the next Current()
 * builds a new FakePushService.
 */
#include "platform/PushService.h"

#include "platform/FakePushService.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<PushService, FakePushService> g_Push;
} // namespace

std::shared_ptr<PushService> PushService::Current() { return g_Push.Get(); }
void PushService::SetCurrent(std::shared_ptr<PushService> service) { g_Push.Set(std::move(service)); }

} // namespace platform
