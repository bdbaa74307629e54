// The wlroots route end to end: pty lines typed by vantrel-monitor into a native Wayland Qt
// window on a headless sway, whatever keyboard layout the desktop has.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "PtyPort.h"
#include "SwaySession.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The window's text once it equals `expected`, else what it held when time ran out.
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

// A native Wayland Qt window with the focus on the sway, its text kept in a file.
class WaylandTextWindow {
  public:
    explicit WaylandTextWindow(const SwaySession& sway)
        : file_(sway.clientRuntimeDir() + "/typed.txt") {
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        window_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{TEXT_WINDOW_BINARY, file_});
        const std::string focus = window_->ReadLine(10s);
        if (focus != "focused") {
            window_->Signal(SIGTERM);
            window_->Wait(5s);
            throw std::runtime_error("the text window got no focus: " + window_->ErrorOutput());
        }
    }
    ~WaylandTextWindow() {
        window_->Signal(SIGTERM);
        window_->Wait(5s);
    }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::unique_ptr<ChildProcess> window_;
};

// The environment a Wayland session gives its programs.
void EnterWaylandSession(const SwaySession& sway) {
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("WAYLAND_DISPLAY", sway.display().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", sway.clientRuntimeDir().c_str(), 1);
    unsetenv("DISPLAY");
}

class WlrootsRoute : public ::testing::TestWithParam<const char*> {
  protected:
    std::unique_ptr<ChildProcess> StartMonitor() {
        auto monitor = std::make_unique<ChildProcess>(
            std::vector<std::string>{VANTREL_MONITOR, "--port", std::to_string(kPort), "--baud",
                                     "19200", "--type", "--verbose"});
        route = monitor->ReadLine(10s, ChildProcess::Err);
        const std::string ready = monitor->ReadLine(10s, ChildProcess::Err);
        EXPECT_NE(ready.find("reading COM7"), std::string::npos) << route << "\n" << ready;
        return monitor;
    }

    PtyPort pty{kPort};
    std::string route;
};

// The first key comes right after the start: it must not be lost while the seat gains its
// keyboard. Every printable ASCII character, on a layout that moves many of them (de).
TEST_P(WlrootsRoute, TypesPtyLinesExactlyIntoANativeWindow) {
    SwaySession sway(GetParam());
    EnterWaylandSession(sway);
    WaylandTextWindow window(sway);
    auto monitor = StartMonitor();
    EXPECT_NE(route.find("virtual keyboard (zwp_virtual_keyboard_v1)"), std::string::npos) << route;
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) printable += c;
    pty.Write("ST,GS,+00012.5kg\r\n");
    pty.Write(printable + "\r\n");
    pty.Write("Zy\tqwertz\r\n");
    const std::string expected = "ST,GS,+00012.5kg\n" + printable + "\nZy\tqwertz\n";
    EXPECT_EQ(WaitForText(window.file(), expected, 10s), expected);
    monitor->Signal(SIGTERM);
    EXPECT_EQ(monitor->Wait(10s), 0) << monitor->ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Layouts, WlrootsRoute, ::testing::Values("us", "de"),
                         [](const auto& info) { return std::string(info.param); });

TEST(WlrootsSink, NamesTheDisplayItCannotReach) {
    setenv("WAYLAND_DISPLAY", "/nonexistent/wayland-9", 1);
    ChildProcess monitor(
        {VANTREL_MONITOR, "--port", std::to_string(kPort), "--type", "--sink", "wlroots"});
    EXPECT_EQ(monitor.Wait(10s), 1);
    const std::string error = monitor.ErrorOutput();
    EXPECT_NE(error.find("\"/nonexistent/wayland-9\""), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantrel::test
