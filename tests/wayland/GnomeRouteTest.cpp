// The portal route on GNOME: a headless mutter, xdg-desktop-portal and its GNOME backend, whose
// question the test answers at the keyboard as a user would; then pty lines typed by
// vantrel-monitor into a native Wayland Qt window.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "GnomeSession.h"
#include "PtyPort.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

std::unique_ptr<ChildProcess> StartMonitor() {
    return std::make_unique<ChildProcess>(std::vector<std::string>{VANTREL_MONITOR, "--port",
                                                                   std::to_string(kPort), "--baud",
                                                                   "19200", "--type", "--verbose"});
}

// Allowed (the switch that allows remote interaction, then "Share"), the tool types lines
// exactly; refused the next time (Escape on the desktop's question), it says what to allow.
TEST(GnomeRoute, AllowedTypesExactlyAndRefusedSaysWhatToAllow) {
    PtyPort pty{kPort};
    GnomeSession gnome;
    WaylandTextWindow window(gnome.runtimeDir() + "/typed.txt");

    auto monitor = StartMonitor();
    // The question takes the focus from the text window and gives it back when answered.
    ASSERT_EQ(window.NextFocusChange(30s), "unfocused") << monitor->ErrorOutput();
    ASSERT_EQ(gnome.UserPresses({"Tab", "space", "Alt+s"}), "");
    EXPECT_EQ(monitor->ReadLine(20s, ChildProcess::Err),
              "vantrel-monitor: typing through RemoteDesktop portal (GNOME)");
    const std::string ready = monitor->ReadLine(10s, ChildProcess::Err);
    ASSERT_NE(ready.find("reading COM7"), std::string::npos) << ready;
    ASSERT_EQ(window.NextFocusChange(10s), "focused");
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) printable += c;
    pty.Write("ST,GS,+00012.5kg\r\n");
    pty.Write(printable + "\r\n");
    const std::string expected = "ST,GS,+00012.5kg\n" + printable + "\n";
    EXPECT_EQ(WaitForText(window.file(), expected, 20s), expected);
    monitor->Signal(SIGTERM);
    EXPECT_EQ(monitor->Wait(10s), 0) << monitor->ErrorOutput();

    auto refused = StartMonitor();
    ASSERT_EQ(window.NextFocusChange(30s), "unfocused") << refused->ErrorOutput();
    ASSERT_EQ(gnome.UserPresses({"Escape"}), "");
    EXPECT_EQ(refused->Wait(20s), 1);
    const std::string refusal = refused->ErrorOutput();
    EXPECT_NE(refusal.find("GNOME did not allow Vantrel to type"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("\"Allow remote interaction\""), std::string::npos) << refusal;
}

// Refused at start, the program says what to allow and leaves the port it reopens at every start
// closed: open, it would read lines that nothing types.
TEST(ProgramOnGnome, RefusedAtStartSaysWhatToAllowAndLeavesThePortClosed) {
    PtyPort pty{kPort};
    std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
    std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
        << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\n";
    GnomeSession gnome;
    WaylandTextWindow window(gnome.runtimeDir() + "/typed.txt");
    const std::string dump = gnome.runtimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    ASSERT_EQ(window.NextFocusChange(30s), "unfocused") << program.ErrorOutput();
    ASSERT_EQ(gnome.UserPresses({"Escape"}), "");
    const std::string advice =
        "GNOME did not allow Vantrel to type. Open the port again; in the \"Remote desktop\" "
        "dialog switch on \"Allow remote interaction\" and choose \"Share\".";
    EXPECT_EQ(WaitForDumpValue(dump, "message", advice, 20s), advice);
    EXPECT_EQ(WaitForDumpValue(dump, "portOpen", "0", 0s), "0");
    EXPECT_EQ(WaitForDumpValue(dump, "button", "Open", 0s), "Open");
    EXPECT_EQ(WaitForDumpValue(dump, "keySink", "", 0s), "RemoteDesktop portal (GNOME)");
    program.Signal(SIGTERM);
    program.Wait(10s);
}

}  // namespace
}  // namespace vantrel::test
