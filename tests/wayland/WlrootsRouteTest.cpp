// The wlroots route end to end: pty lines typed by vantrel-monitor into a native Wayland Qt
// window on a headless sway, whatever keyboard layout the desktop has, and into an X window
// under its Xwayland.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "ChildProcess.h"
#include "KeyCaptureWindow.h"
#include "PtyPort.h"
#include "SwaySession.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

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
    EnterWaylandSession(sway.display(), sway.clientRuntimeDir());
    WaylandTextWindow window(sway.clientRuntimeDir() + "/typed.txt");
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

// An X window under Xwayland gets the virtual keyboard's keys stamped with Xwayland's own clock
// as it reads them: a toolkit that reads a release and a press of one key at one time as
// auto-repeat must still see every digit.
class WlrootsRouteToXwayland : public WlrootsRoute {};

TEST_F(WlrootsRouteToXwayland, RepeatedDigitsReachAToolkitThatDetectsRepeat) {
    SwaySession sway("us", SwaySession::Xwayland::Started);
    const std::string xDisplay = sway.XDisplay();
    ASSERT_FALSE(xDisplay.empty()) << "Xwayland did not come up";
    EnterWaylandSession(sway.display(), sway.clientRuntimeDir());
    setenv("DISPLAY", xDisplay.c_str(), 1);
    KeyCaptureWindow window(false, true, KeyCaptureWindow::RepeatRule::DropSameTimeRepress);
    auto monitor = StartMonitor();
    EXPECT_NE(route.find("virtual keyboard (zwp_virtual_keyboard_v1)"), std::string::npos) << route;
    const std::string expected = "11\r1005.50\r220.00\r";
    for (const char* line : {"11\r\n", "1005.50\r\n", "220.00\r\n"}) pty.Write(line);
    window.WaitForText(expected.size(), 10s);
    window.WaitForQuiet(300ms, 10s);
    EXPECT_EQ(window.Text(), expected);
    EXPECT_EQ(window.DroppedRepresses(), 0u);
    monitor->Signal(SIGTERM);
    EXPECT_EQ(monitor->Wait(10s), 0) << monitor->ErrorOutput();
}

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
