// The desktop program itself as a native Wayland client on sway: it types through the virtual
// keyboard into another native window, and never into its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ChildProcess.h"
#include "PtyPort.h"
#include "SwaySession.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

TEST(ProgramOnSway, TypesIntoTheFocusedWindowAndNotIntoItsOwn) {
    PtyPort pty{kPort};
    // Every start reopens the stored port: COM7 (index 6) at 9600 baud (index 3).
    std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
    std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
        << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\n";
    SwaySession sway("de");
    EnterWaylandSession(sway.display(), sway.clientRuntimeDir());
    WaylandTextWindow window(sway.clientRuntimeDir() + "/typed.txt");
    const std::string dump = sway.clientRuntimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    ASSERT_EQ(WaitForDumpValue(dump, "portOpen", "1", 10s), "1") << program.ErrorOutput();
    EXPECT_NE(WaitForDumpValue(dump, "keySink", "", 0s).find("zwp_virtual_keyboard_v1"),
              std::string::npos);
    // Without a tray on this sway the window stays, and keeps the focus it took.
    ASSERT_EQ(window.NextFocusChange(10s), "unfocused");
    // A space would press the focused Close button of our own window.
    pty.Write("own \r\n");
    // A chunk ends after 100 ms of silence; the focus moves only once it had its chance.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(WaitForDumpValue(dump, "portOpen", "1", 0s), "1");

    ASSERT_EQ(sway.Command("[title=\"vantrel-wayland-text-window\"] focus"), 0);
    ASSERT_EQ(window.NextFocusChange(10s), "focused");
    pty.Write("ST,+00012.5kg\r\n");
    EXPECT_EQ(WaitForText(window.file(), "ST,+00012.5kg\n", 10s), "ST,+00012.5kg\n");
    program.Signal(SIGTERM);
    program.Wait(10s);
}

}  // namespace
}  // namespace vantrel::test
