#include "platform/LocalServices.h"

#include "platform/LocalRemoteConfigService.h"
#include "platform/PermissionService.h"

#include <memory>

namespace platform {

void InstallLocalServices()
{
    RemoteConfigService::SetCurrent(std::make_shared<LocalRemoteConfigService>());
    PermissionService::SetCurrent(std::make_shared<LocalPermissionService>());
}

} // namespace platform
