// The program typing through the desktop portal on a headless KDE Plasma (kwin_wayland with
// xdg-desktop-portal and its KDE backend, started by the bus on demand) when the portal goes
// away: the window closes the port and says that typing stopped, naming the desktop.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "KdeSession.h"
#include "PrivateSessionBus.h"
#include "PtyPort.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

TEST(KdePortalEnd, TheWindowSaysTypingStoppedWhenThePortalGoes) {
    PtyPort pty{kPort};
    KdeSession kde("us");
    // The stored port, COM7 at 9600 baud, opens at the start, once the portal let us type.
    std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
    std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
        << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\n";
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const std::string dump = kde.runtimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    ASSERT_EQ(WaitForDumpValue(dump, "portOpen", "1", 60s), "1") << program.ErrorOutput();
    EXPECT_EQ(WaitForDumpValue(dump, "keySink", "", 0s), "RemoteDesktop portal (KDE)");
    EXPECT_EQ(WaitForDumpValue(dump, "message", "", 0s), "");

    // The portal was started by the bus for this test: it ends as a crashed or restarted one.
    const pid_t portal = PrivateSessionBus::OwnerPid("org.freedesktop.portal.Desktop");
    ASSERT_GT(portal, 0);
    ASSERT_EQ(kill(portal, SIGKILL), 0);
    const std::string expected =
        TypingEndedMessage("KDE Plasma", "the desktop portal left the session bus");
    EXPECT_EQ(WaitForDumpValue(dump, "message", expected, 20s), expected);
    EXPECT_EQ(WaitForDumpValue(dump, "portOpen", "0", 0s), "0");
    program.Signal(SIGTERM);
    program.Wait(10s);
}

}  // namespace
}  // namespace vantrel::test
