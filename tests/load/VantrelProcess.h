// The real `vantrel` program on a virtual display, with a scale on a pseudo-terminal and a
// focused window of the test's own that receives what it types.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "KeyCaptureWindow.h"
#include "PtyPort.h"
#include "Xdotool.h"
#include "XvfbServer.h"

namespace vantrel::test {

// A pseudo-terminal that stands in for a scale plugged in again after an unplug; any user may
// open it.
class SparePty : public Pty {
  public:
    SparePty();
};

class VantrelProcess {
  public:
    static constexpr int kPort = 5;
    static constexpr int kBaud115200 = 7;  // index in the baud list

    // Display, scale and capture window; the program starts with Start.
    VantrelProcess();
    ~VantrelProcess();

    // Writes the profile the program reads at start ("[SET]" values, or raw file text).
    void WriteProfile(const std::map<std::string, std::string>& values) const;
    void WriteProfileText(const std::string& text) const;
    std::string ProfilePath() const;
    std::string ProfileFolder() const;
    // Points port `number` at a path that is no device, so that opening it fails everywhere.
    void UnplugPort(int number) const;

    // Starts the program; with `asNobody` it runs without root's right to write anywhere.
    void Start(bool asNobody = false);
    // Waits until the window has settled after start-up, dismissing any message on the way.
    // Returns the number of messages dismissed.
    int WaitForStartUp(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool Running();
    int Stop();

    // The window state the program dumps after every handler; empty when none yet.
    std::map<std::string, std::string> Dump() const;
    // The whole dump, for failure messages.
    std::string DumpText() const;
    // Waits until the dump holds `key`=`value`.
    bool WaitForDump(const std::string& key, const std::string& value,
                     std::chrono::milliseconds timeout);

    // Visible windows named like the program's message boxes.
    std::vector<std::string> MessageWindows() const;
    // The text of the message box on screen, from the dump; empty when none.
    std::string Message() const;
    // Presses Return in the message; false when none shows up in time. `text` gets its text.
    bool DismissMessage(std::chrono::milliseconds timeout, std::string* text = nullptr);
    // Clicks the Open/Close button of the main window.
    void ClickOpenClose();
    // Gives the input focus back to the capture window, as a user would click into it.
    void FocusCapture();
    int ThreadCount() const;
    // Polls until the thread count is `count`; the last count seen.
    int WaitForThreadCount(int count, std::chrono::milliseconds timeout) const;

    PtyPort& scale() { return *scale_; }
    KeyCaptureWindow& capture() { return *capture_; }
    pid_t pid() const { return program_ ? program_->pid() : -1; }

  private:
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<KeyCaptureWindow> capture_;
    std::unique_ptr<PtyPort> scale_;
    std::unique_ptr<ChildProcess> program_;
    std::string dumpPath_;
};

}  // namespace vantrel::test
