/*
 * Both accessors use one file-local slot, so the manager set last is the one that later Current()
 * calls in the process return.
 */
#include "platform/LumaMaxAdsManager.h"

#include "platform/FakeLumaMaxAdsManager.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<LumaMaxAdsManager, FakeLumaMaxAdsManager> g_Manager;
} // namespace

std::shared_ptr<LumaMaxAdsManager> LumaMaxAdsManager::Current() { return g_Manager.Get(); }
void LumaMaxAdsManager::SetCurrent(std::shared_ptr<LumaMaxAdsManager> manager) { g_Manager.Set(std::move(manager)); }

} // namespace platform
