#pragma once

#include <memory>
#include <mutex>

namespace platform {

// The one installed implementation of a vendor interface. The desktop game installs the local implementation at
// start-up and tests install fakes; until something is installed a fresh `Default` is made, so code that runs
// without wiring talks to an inert stand-in that only records. Safe to use from any thread.
template <class Interface, class Default> class ServiceSlot {
public:
    std::shared_ptr<Interface> Get()
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Service)
            m_Service = std::make_shared<Default>();
        return m_Service;
    }
    void Set(std::shared_ptr<Interface> service)
    {
        std::lock_guard lock(m_Mutex);
        m_Service = std::move(service);
    }

private:
    std::mutex m_Mutex;
    std::shared_ptr<Interface> m_Service;
};

} // namespace platform
