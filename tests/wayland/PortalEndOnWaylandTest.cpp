// The program typing through the desktop portal when the desktop ends the session, as its "Stop"
// button does, against a stand-in portal on a bus of the test's own: the port is closed and the
// window says that typing stopped, and why, naming the desktop.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "PrivateSessionBus.h"
#include "PtyPort.h"
#include "SwaySession.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

class PortalEndOnWayland : public ::testing::Test {
  protected:
    void TearDown() override { unsetenv("XDG_CURRENT_DESKTOP"); }
};

TEST_F(PortalEndOnWayland, ClosesThePortAndSaysTheDesktopEndedTyping) {
    PtyPort pty{kPort};
    // The stored port, COM7 at 9600 baud, opens at the start; keys go through the portal.
    std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
    std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
        << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\nKeySink=3\n";
    SwaySession sway("us");
    EnterWaylandSession(sway.display(), sway.clientRuntimeDir());
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    PrivateSessionBus bus;
    ChildProcess portal({FAKE_PORTAL_BINARY, "--version", "2"});
    ASSERT_EQ(portal.ReadLine(10s), "ready") << portal.ErrorOutput();
    const std::string dump = sway.clientRuntimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    ASSERT_EQ(WaitForDumpValue(dump, "portOpen", "1", 10s), "1") << program.ErrorOutput();
    for (const char* call : {"SelectDevices", "Start", "key 65505 1", "key 65505 0"}) {
        ASSERT_EQ(portal.ReadLine(10s).rfind(call, 0), 0u) << call;
    }

    ChildProcess close({"gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
                        "--object-path", "/org/freedesktop/portal/desktop", "--method",
                        "vantrel.test.FakePortal.CloseSession"});
    ASSERT_EQ(close.Wait(10s), 0) << close.ErrorOutput();
    const std::string expected =
        TypingEndedMessage("KDE Plasma", "the desktop closed the remote control session");
    EXPECT_EQ(WaitForDumpValue(dump, "message", expected, 10s), expected);
    EXPECT_EQ(WaitForDumpValue(dump, "portOpen", "0", 0s), "0");
    program.Signal(SIGTERM);
    program.Wait(10s);
}

}  // namespace
}  // namespace vantrel::test
