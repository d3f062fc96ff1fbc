/*
 * Holds the installed permission service in one slot and implements the desktop's request, which
 * grants whatever is asked.
 */
#include "platform/PermissionService.h"

#include "engine/core/MainThread.h"
#include "platform/FakePermissionService.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<PermissionService, FakePermissionService> g_Permissions;
} // namespace

std::shared_ptr<PermissionService> PermissionService::Current() { return g_Permissions.Get(); }
void PermissionService::SetCurrent(std::shared_ptr<PermissionService> service) { g_Permissions.Set(std::move(service)); }

void LocalPermissionService::Request(const std::string& /*permission*/, std::function<void(PermissionAnswer)> answer)
{
    // Posting keeps the answer from running inside Request, so the caller can finish its own work
    // first. An empty callback is skipped, since calling it would throw.
    engine::MainThread::Post([answer = std::move(answer)] {
        if (answer)
            answer(PermissionAnswer::Granted);
    });
}

} // namespace platform
