// A headless KDE Plasma compositor (kwin_wayland --virtual) with its own session bus, on which
// the desktop portal and its KDE backend start on demand.
#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"
#include "PrivateSessionBus.h"

namespace vantrel::test {

class KdeSession {
  public:
    // Sets this process's environment to the session's (so programs the test starts join it),
    // gives the keyboard the XKB layout `layout` and waits for the compositor's socket. Raises
    // std::runtime_error when it does not come up.
    explicit KdeSession(const std::string& layout = "us");
    ~KdeSession();
    KdeSession(const KdeSession&) = delete;
    KdeSession& operator=(const KdeSession&) = delete;

    std::string runtimeDir() const { return folder_ + "/run"; }

  private:
    std::string folder_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<ChildProcess> kwin_;
};

}  // namespace vantrel::test
