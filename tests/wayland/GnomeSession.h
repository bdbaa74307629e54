// A headless GNOME compositor (mutter --headless) with its own session bus, on which the desktop
// portal and its GNOME backend start on demand, and a stand-in for the user at its keyboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PrivateSessionBus.h"

namespace vantrel::test {

class GnomeSession {
  public:
    // Sets this process's environment to the session's (so programs the test starts join it)
    // and waits for the compositor's socket. Raises std::runtime_error when it does not come up.
    GnomeSession();
    ~GnomeSession();
    GnomeSession(const GnomeSession&) = delete;
    GnomeSession& operator=(const GnomeSession&) = delete;

    std::string runtimeDir() const { return folder_ + "/run"; }

    // Presses the chords ("Tab", "space", "Alt+s") in turn at the focused window, as the user
    // would, through mutter's own remote-desktop interface. Empty when they went out, else why.
    std::string UserPresses(const std::vector<std::string>& chords) const;

  private:
    std::string folder_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<ChildProcess> mutter_;
};

}  // namespace vantrel::test
