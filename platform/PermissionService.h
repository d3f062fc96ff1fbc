#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The player's answer to a permission request.
enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

// The device's runtime permissions (the notification permission, for one).
class PermissionService {
public:
    virtual ~PermissionService() = default;

    virtual bool IsGranted(const std::string& permission) const = 0;
    // Asks the player; `answer` is called once, later, on the main thread.
    virtual void Request(const std::string& permission, std::function<void(PermissionAnswer)> answer) = 0;

    // The installed implementation; a FakePermissionService until one is set.
    static std::shared_ptr<PermissionService> Current();
    static void SetCurrent(std::shared_ptr<PermissionService> service);
};

// A desktop holds every permission: granted, and a request answers Granted on the next frame.
class LocalPermissionService : public PermissionService {
public:
    bool IsGranted(const std::string&) const override { return true; }
    void Request(const std::string& permission, std::function<void(PermissionAnswer)> answer) override;
};

} // namespace platform
