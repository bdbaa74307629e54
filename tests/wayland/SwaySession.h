// A headless sway for one test: its own runtime folder and keyboard layout, run unprivileged.
#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace vantrel::test {

class SwaySession {
  public:
    enum class Xwayland { Off, Started };

    // Starts sway with `layout` as the seat keyboards' XKB layout and waits for its socket; with
    // Xwayland::Started also its X server, open to this process's user. Raises
    // std::runtime_error with sway's own words when it does not come up.
    explicit SwaySession(const std::string& layout, Xwayland xwayland = Xwayland::Off);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // The socket's absolute path, fit for WAYLAND_DISPLAY.
    std::string display() const { return folder_ + "/run/wayland-1"; }
    // Runs a sway command (swaymsg) and returns its exit status.
    int Command(const std::string& command) const;
    // The X display of Xwayland (":N") once it takes clients; empty when it did not come up.
    std::string XDisplay() const;
    // A runtime folder the test's own clients may use.
    std::string clientRuntimeDir() const { return folder_ + "/client"; }

  private:
    std::string folder_;
    std::unique_ptr<ChildProcess> sway_;
};

}  // namespace vantrel::test
