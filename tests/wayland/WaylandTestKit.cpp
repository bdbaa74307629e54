// Polling a file the window rewrites whole: a short sleep between looks, a deadline.
#include "WaylandTestKit.h"

#include <signal.h>
#include <stdlib.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/Strings.h"

namespace vantrel::test {

using namespace std::chrono_literals;

// A file that does not exist yet reads as empty, so the waiting functions below can start before
// the program has written it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string TypingEndedMessage(const std::string& desktop, const std::string& why) {
    // The reason is appended after arg() has run, so a percent sign in it is not taken for a
    // placeholder.
    return QString::fromUtf8(Text(UiLanguage::English, TextId::DesktopEndedTyping))
               .arg(QString::fromStdString(desktop))
               .toStdString() +
           " (" + why + ")";
}

// Only the whole text counts as a match. On timeout the last text read is returned, so a failing
// comparison shows how far the typing got.
std::string WaitForText(const std::string& file, const std::string& expected,
                        std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text = ReadFile(file);
    while (text != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        text = ReadFile(file);
    }
    return text;
}

namespace {

std::string DumpValue(const std::string& dump, const std::string& key) {
    std::istringstream lines(ReadFile(dump));
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" belongs to the match: looking for trayMenu must not stop at a trayMenuItem=
        // line. A missing key and an empty value both come back empty.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

}  // namespace

// The value is read once before the deadline counts, so a timeout of 0s gives the present value
// whatever was expected.
std::string WaitForDumpValue(const std::string& dump, const std::string& key,
                             const std::string& expected, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string value = DumpValue(dump, key);
    while (value != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        value = DumpValue(dump, key);
    }
    return value;
}

namespace {

bool SomethingMountedBelow(const std::string& folder) {
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, rest;
    while (mounts >> device >> point && std::getline(mounts, rest)) {
        // The slash keeps a sibling out: for /tmp/a, the mount /tmp/a/doc counts, but /tmp/ab and
        // /tmp/a itself do not.
        if (point.starts_with(folder + "/")) return true;
    }
    return false;
}

}  // namespace

// Waits up to 5 s for mounts inside the folder to go, then removes what it can; errors are
// dropped, so a leftover does not fail the test.
void RemoveSessionFolder(const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (SomethingMountedBelow(folder) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Changes the environment of the whole test process, so it has to run before the clients that
// should inherit it are started. Without DISPLAY they cannot fall back to an X server.
void EnterWaylandSession(const std::string& display, const std::string& runtimeDir) {
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("WAYLAND_DISPLAY", display.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
}

WaylandTextWindow::WaylandTextWindow(std::string file) : file_(std::move(file)) {
    window_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"env", "QT_QPA_PLATFORM=wayland", TEXT_WINDOW_BINARY, file_});
    const std::string focus = window_->ReadLine(20s);
    if (focus != "focused") {
        window_->Signal(SIGTERM);
        window_->Wait(5s);
        throw std::runtime_error("the text window got no focus: " + window_->ErrorOutput());
    }
}

WaylandTextWindow::~WaylandTextWindow() {
    window_->Signal(SIGTERM);
    window_->Wait(5s);
}

// The constructor has used up the first "focused", so this returns the changes after it, one per
// call and in order.
std::string WaylandTextWindow::NextFocusChange(std::chrono::milliseconds timeout) {
    return window_->ReadLine(timeout);
}

}  // namespace vantrel::test
