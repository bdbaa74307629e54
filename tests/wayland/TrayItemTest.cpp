// The program's tray icon on Wayland is a StatusNotifierItem: it registers with the watcher on
// the session bus, and a host's request for its menu opens the tray menu with its items.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "PtyPort.h"
#include "SwaySession.h"
#include "WaylandTestKit.h"
#include "app/Strings.h"
#include "tray/TrayMenu.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

// What a gdbus call printed, or its error output when it failed.
std::string Gdbus(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"gdbus", "call", "--session"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess call(argv);
    const int status = call.Wait(10s);
    return status == 0 ? call.RestOfOutput() : "failed: " + call.ErrorOutput();
}

// The items of the tray menu as the program's UI dump lists them while the menu is open.
std::vector<std::string> OpenMenuItems(const std::string& dump) {
    std::vector<std::string> items;
    std::istringstream lines(ReadFile(dump));
    const std::string key = "trayMenuItem=";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key, 0) == 0) items.push_back(line.substr(key.size()));
    }
    return items;
}

TEST(TrayItem, RegistersWithTheWatcherAndOpensTheTrayMenuForTheHost) {
    PtyPort pty{kPort};
    // The stored port opens at start, and with a tray host the window goes to the tray.
    std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
    std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
        << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\n";
    SwaySession sway("us");
    EnterWaylandSession(sway.display(), sway.clientRuntimeDir());
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--print-address",
                      "--address=unix:path=" + sway.clientRuntimeDir() + "/bus"});
    const std::string address = bus.ReadLine(10s);
    ASSERT_FALSE(address.empty()) << bus.ErrorOutput();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ChildProcess watcher({WATCHER_BINARY});
    ASSERT_EQ(watcher.ReadLine(10s), "ready") << watcher.ErrorOutput();

    const std::string dump = sway.clientRuntimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    const std::string item = watcher.ReadLine(15s);
    ASSERT_EQ(item.rfind("item ", 0), 0u) << item << program.ErrorOutput();
    const std::string service = item.substr(5, item.find(' ', 5) - 5);
    const std::string path = item.substr(item.find(' ', 5) + 1);
    EXPECT_EQ(WaitForDumpValue(dump, "inTray", "1", 10s), "1");
    EXPECT_EQ(WaitForDumpValue(dump, "trayMenu", "0", 0s), "0");

    // The item offers no dbusmenu (its Menu is /NO_DBUSMENU): a host asks it to show its own
    // menu at a point.
    EXPECT_EQ(Gdbus({"--dest", service, "--object-path", path, "--method",
                     "org.kde.StatusNotifierItem.ContextMenu", "--", "20", "20"}),
              "()\n");
    ASSERT_EQ(WaitForDumpValue(dump, "trayMenu", "1", 10s), "1") << program.ErrorOutput();
    std::vector<std::string> expected;
    for (const TrayMenuItem& entry : kTrayMenu) {
        expected.push_back(Text(UiLanguage::English, entry.text));
    }
    EXPECT_EQ(OpenMenuItems(dump), expected);
    program.Signal(SIGTERM);
    program.Wait(10s);
    watcher.Signal(SIGTERM);
    watcher.Wait(5s);
    bus.Signal(SIGTERM);
    bus.Wait(5s);
}

}  // namespace
}  // namespace vantrel::test
