/*
 * Keeps the process-wide attribution service in one slot, which the static accessors read and
 * replace.
 */
#include "platform/AttributionService.h"

#include "platform/FakeAttributionService.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<AttributionService, FakeAttributionService> g_Attribution;
} // namespace

std::shared_ptr<AttributionService> AttributionService::Current() { return g_Attribution.Get(); }
void AttributionService::SetCurrent(std::shared_ptr<AttributionService> service)
{
    g_Attribution.Set(std::move(service));
}

// Every value other than MaxMediation gives "Custom", including an enumerator added later.
std::string MediationNetworkName(MediationNetwork network)
{
    return network == MediationNetwork::MaxMediation ? "MaxMediation" : "Custom";
}

} // namespace platform
