/*
 * Holds the one social service the program shares; a caller's shared_ptr keeps its service alive
 * even after SetCurrent installs another.
 */
#include "platform/SocialService.h"

#include "platform/FakeSocialService.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<SocialService, FakeSocialService> g_Social;
} // namespace

std::shared_ptr<SocialService> SocialService::Current() { return g_Social.Get(); }
void SocialService::SetCurrent(std::shared_ptr<SocialService> service) { g_Social.Set(std::move(service)); }

} // namespace platform
