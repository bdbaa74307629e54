// A D-Bus session bus of the test's own, for a desktop whose portals start on it on demand.
#pragma once

#include <memory>

#include "ChildProcess.h"

namespace vantrel::test {

class PrivateSessionBus {
  public:
    // Starts the bus daemon with this process's environment (which it hands to every service
    // it starts) and points DBUS_SESSION_BUS_ADDRESS at it. Raises std::runtime_error when the
    // daemon does not come up.
    PrivateSessionBus();
    // Ends every program connected to the bus, then the bus.
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The process that owns `name` (unique or well-known) on the session bus, or 0.
    static pid_t OwnerPid(const std::string& name);

  private:
    std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace vantrel::test
