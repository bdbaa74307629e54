// A private X desktop for end-to-end tests: Xvfb, an optional tray host, and the processes a test
// starts on it, all ended when the session goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiDump.h"
#include "XvfbServer.h"

namespace vantrel::desktoptest {

using test::ReadFile;
using test::ReadUiDump;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// Polls `done` every 50 ms until it holds or `timeout` passes; true when it held.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

class DesktopSession {
  public:
    // Starts Xvfb on a free display and points DISPLAY, XDG_CONFIG_HOME (a fresh folder), HOME
    // and QT_QPA_PLATFORM of this process, and so of every child, at it. `screen` is the screen's
    // "WidthxHeightxDepth".
    explicit DesktopSession(const std::string& screen = "1024x768x24");
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts trayer and waits until it owns the system tray selection.
    bool StartTrayHost();
    // Starts a program with its output in files under the session folder; returns its pid.
    pid_t Start(const std::vector<std::string>& argv, const std::string& name);
    // Whether the process has ended (reaping it); `status` gets its wait status.
    bool Ended(pid_t pid, int* status = nullptr);
    // SIGTERM, then SIGKILL after two seconds.
    void Stop(pid_t pid);
    // Adopts a process this session did not start itself (a restarted program) for clean-up.
    void Adopt(pid_t pid) { adopted_.push_back(pid); }

    // Geometry of the first top-level or nested window whose name is `name` and which is at
    // least `minWidth` pixels wide.
    bool FindWindow(const std::string& name, Geometry& where, bool mappedOnly = false,
                    int minWidth = 0);
    // Runs xdotool with the arguments on this display; true when it succeeded.
    bool Xdotool(const std::string& arguments);
    // A screenshot of the whole screen.
    bool Screenshot(const std::filesystem::path& file);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path configHome() const { return folder_ / "config"; }
    std::filesystem::path profileFile() const {
        return configHome() / "MarloVantrel" / "vantrel.ini";
    }
    std::filesystem::path output(const std::string& name) const {
        return folder_ / (name + ".out");
    }
    const std::string& display() const { return display_; }
    bool ok() const { return !display_.empty(); }

  private:
    std::filesystem::path folder_;
    std::string display_;
    std::unique_ptr<test::XvfbServer> xvfb_;
    std::vector<pid_t> children_;
    std::vector<pid_t> adopted_;
};

}  // namespace vantrel::desktoptest
