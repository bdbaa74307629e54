// What the Wayland tests share: a native Qt text window, files read back, the session's
// environment.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ChildProcess.h"

namespace vantrel::test {

std::string ReadFile(const std::string& path);

// The file's content once it equals `expected`, else what it held when time ran out.
std::string WaitForText(const std::string& file, const std::string& expected,
                        std::chrono::milliseconds timeout);

// The value of "key=" in the program's UI dump once it equals `expected`, else the last one.
std::string WaitForDumpValue(const std::string& dump, const std::string& key,
                             const std::string& expected, std::chrono::milliseconds timeout);

// What the window says, in English, when the desktop `desktop` ended typing for `why`.
std::string TypingEndedMessage(const std::string& desktop, const std::string& why);

// The environment a Wayland session gives its programs: WAYLAND_DISPLAY, XDG_SESSION_TYPE,
// XDG_RUNTIME_DIR, no DISPLAY.
void EnterWaylandSession(const std::string& display, const std::string& runtimeDir);

// Removes a session's folder once nothing is mounted below it any more: the document portal
// mounts its file system in the runtime folder and is unmounted only after it ended.
void RemoveSessionFolder(const std::string& folder);

// The tests' native Wayland Qt text window (QT_QPA_PLATFORM=wayland), its text kept in `file`;
// the constructor returns once it has the focus.
class WaylandTextWindow {
  public:
    explicit WaylandTextWindow(std::string file);
    ~WaylandTextWindow();
    const std::string& file() const { return file_; }
    // The next "focused"/"unfocused" line the window printed.
    std::string NextFocusChange(std::chrono::milliseconds timeout);

  private:
    std::string file_;
    std::unique_ptr<ChildProcess> window_;
};

}  // namespace vantrel::test
