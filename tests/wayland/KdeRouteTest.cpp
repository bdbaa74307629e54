// The portal route on KDE Plasma: a headless kwin_wayland, xdg-desktop-portal and its KDE
// backend, and pty lines typed by vantrel-monitor into a native Wayland Qt window.
#include <gtest/gtest.h>
#include <signal.h>

#include "ChildProcess.h"
#include "KdeSession.h"
#include "PtyPort.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

struct Layout {
    const char* name;
    // Characters KDE's portal types as another one on this layout, whatever keysym it is given
    // (seen with Plasma 5.27 on "fr": '$' as '\'', '<' as 'z', '>' as 'x'). Left out of the
    // lines, so the test still shows every other character.
    std::string mistyped;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class KdeRoute : public testing::TestWithParam<Layout> {};

// The KDE portal starts a keyboard session without asking; the first line comes right after.
// The desktop types each character in its own layout: on a French one ':' and '.' (and the
// digits) sit on the other level of their keys than on a US one.
TEST_P(KdeRoute, TypesPtyLinesExactlyThroughThePortal) {
    PtyPort pty{kPort};
    KdeSession kde(GetParam().name);
    WaylandTextWindow window(kde.runtimeDir() + "/typed.txt");
    ChildProcess monitor({VANTREL_MONITOR, "--port", std::to_string(kPort), "--baud", "19200",
                          "--type", "--verbose"});
    const std::string route = monitor.ReadLine(60s, ChildProcess::Err);
    EXPECT_EQ(route, "vantrel-monitor: typing through RemoteDesktop portal (KDE)");
    const std::string ready = monitor.ReadLine(10s, ChildProcess::Err);
    ASSERT_NE(ready.find("reading COM7"), std::string::npos) << route << "\n" << ready;
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) {
        if (GetParam().mistyped.find(c) == std::string::npos) printable += c;
    }
    pty.Write("ST,GS,+00012.5kg\r\n");
    pty.Write(printable + "\r\n");
    const std::string expected = "ST,GS,+00012.5kg\n" + printable + "\n";
    EXPECT_EQ(WaitForText(window.file(), expected, 20s), expected);
    monitor.Signal(SIGTERM);
    EXPECT_EQ(monitor.Wait(10s), 0) << monitor.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Layouts, KdeRoute, testing::Values(Layout{"us", ""}, Layout{"fr", "$<>"}),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vantrel::test
