/*
 * Holds the installed LumaUtils in one slot, and builds the one TCF key that depends on an
 * argument.
 */
#include "platform/LumaUtils.h"

#include "platform/FakeLumaUtils.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<LumaUtils, FakeLumaUtils> g_Utils;
} // namespace

std::shared_ptr<LumaUtils> LumaUtils::Current() { return g_Utils.Get(); }
void LumaUtils::SetCurrent(std::shared_ptr<LumaUtils> utils) { g_Utils.Set(std::move(utils)); }

std::string TcfStoreUtils::getPublisherRestrictions(int purposeId) const
{
    // Purpose 3 reads "IABTCF_PublisherRestrictions3"; the id is not range-checked.
    return Text(std::string(TcfKeys::PublisherRestrictions) + std::to_string(purposeId));
}

} // namespace platform
