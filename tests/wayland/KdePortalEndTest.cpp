// The program typing through the desktop portal on a headless KDE Plasma (kwin_wayland with
// xdg-desktop-portal and its KDE backend, started by the bus on demand) when its session ends:
// the user picks "End" in the portal's "Remote Desktop" indicator, or the portal goes away. The
// window closes the port and says that typing stopped and why, naming the desktop; the next start
// gets a new session that types.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ChildProcess.h"
#include "KdeSession.h"
#include "PortalKeySink.h"
#include "PrivateSessionBus.h"
#include "PtyPort.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;
constexpr const char* kKdeBackend = "org.freedesktop.impl.portal.desktop.kde";

// The id of the menu entry labelled `label` in a dbusmenu layout as gdbus prints it, or "".
std::string MenuEntryId(const std::string& layout, const std::string& label) {
    const auto at = layout.find("'label': <'" + label + "'>");
    if (at == std::string::npos) return "";
    const auto open = layout.rfind("<(", at);
    if (open == std::string::npos) return "";
    return layout.substr(open + 2, layout.find(',', open) - open - 2);
}

std::string Gdbus(const std::vector<std::string>& call) {
    std::vector<std::string> argv = {"gdbus", "call", "--session"};
    argv.insert(argv.end(), call.begin(), call.end());
    ChildProcess gdbus(argv);
    return gdbus.Wait(10s) == 0 ? gdbus.RestOfOutput() : "failed: " + gdbus.ErrorOutput();
}

// As the user does: the "End" entry of the tray item the KDE portal shows while a session runs.
void PickEndInTheIndicator(ChildProcess& watcher) {
    const pid_t backend = PrivateSessionBus::OwnerPid(kKdeBackend);
    std::string service;
    for (std::string item = watcher.ReadLine(10s); !item.empty() && service.empty();
         item = watcher.ReadLine(10s)) {
        const std::string name = item.substr(5, item.find(' ', 5) - 5);  // "item NAME PATH"
        if (PrivateSessionBus::OwnerPid(name) == backend) service = name;
    }
    ASSERT_FALSE(service.empty()) << "the KDE portal shows no indicator";
    const std::string layout =
        Gdbus({"--dest", service, "--object-path", "/MenuBar", "--method",
               "com.canonical.dbusmenu.GetLayout", "0", "--", "-1", "@as []"});
    const std::string end = MenuEntryId(layout, "End");
    ASSERT_FALSE(end.empty()) << layout;
    EXPECT_EQ(Gdbus({"--dest", service, "--object-path", "/MenuBar", "--method",
                     "com.canonical.dbusmenu.Event", end, "clicked", "<0>", "0"}),
              "()\n");
}

// The portal was started by the bus for this test: it ends as a crashed or restarted one.
void EndThePortal(ChildProcess&) {
    const pid_t portal = PrivateSessionBus::OwnerPid("org.freedesktop.portal.Desktop");
    ASSERT_GT(portal, 0);
    ASSERT_EQ(kill(portal, SIGKILL), 0);
}

struct Ending {
    const char* name;
    std::function<void(ChildProcess& watcher)> end;
    std::string why;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class KdePortalEnd : public testing::TestWithParam<Ending> {};

TEST_P(KdePortalEnd, TheWindowClosesThePortAndSaysTypingStopped) {
    PtyPort pty{kPort};
    KdeSession kde("us");
    // The stored port, COM7 at 9600 baud, opens at the start, once the portal let us type.
    std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
    std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
        << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\n";
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    ChildProcess watcher({WATCHER_BINARY});
    ASSERT_EQ(watcher.ReadLine(10s), "ready") << watcher.ErrorOutput();
    const std::string dump = kde.runtimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    ASSERT_EQ(WaitForDumpValue(dump, "portOpen", "1", 60s), "1") << program.ErrorOutput();
    EXPECT_EQ(WaitForDumpValue(dump, "keySink", "", 0s), "RemoteDesktop portal (KDE)");
    EXPECT_EQ(WaitForDumpValue(dump, "message", "", 0s), "");

    ASSERT_NO_FATAL_FAILURE(GetParam().end(watcher));
    const std::string expected = TypingEndedMessage("KDE Plasma", GetParam().why);
    EXPECT_EQ(WaitForDumpValue(dump, "message", expected, 20s), expected);
    EXPECT_EQ(WaitForDumpValue(dump, "portOpen", "0", 0s), "0");
    program.Signal(SIGTERM);
    program.Wait(10s);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, KdePortalEnd,
    testing::Values(Ending{"EndInTheIndicator", PickEndInTheIndicator,
                           "the desktop closed the remote control session"},
                    Ending{"PortalGone", EndThePortal, "the desktop portal left the session bus"}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

void TypeCharacter(PortalKeySink& sink, std::uint8_t virtualKey, char32_t character) {
    for (const std::uint32_t flags : {std::uint32_t{0}, KeyFlag::KeyUp}) {
        sink.SendKey(KeyEvent{virtualKey, 1, flags, 0, character});
    }
}

// The sink itself against the real portal: after the user's "End" a new start is granted (KDE
// asks nothing) and types again.
TEST(KdePortalSession, TheStartAfterTheEndTypesAgain) {
    KdeSession kde("us");
    ChildProcess watcher({WATCHER_BINARY});
    ASSERT_EQ(watcher.ReadLine(10s), "ready") << watcher.ErrorOutput();
    WaylandTextWindow window(kde.runtimeDir() + "/typed.txt");
    int argc = 1;
    char name[] = "kde-portal-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    PortalKeySink sink("", nullptr);
    std::vector<std::string> ended;
    QEventLoop loop;
    sink.OnSessionEnded([&](const std::string& why) {
        ended.push_back(why);
        loop.quit();
    });
    sink.StartSession();
    TypeCharacter(sink, 'A', U'a');
    EXPECT_EQ(WaitForText(window.file(), "a", 20s), "a");

    ASSERT_NO_FATAL_FAILURE(PickEndInTheIndicator(watcher));
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    if (ended.empty()) loop.exec();
    EXPECT_EQ(ended, std::vector<std::string>{"the desktop closed the remote control session"});
    EXPECT_FALSE(sink.HasSession());

    sink.StartSession();
    TypeCharacter(sink, 'B', U'b');
    EXPECT_EQ(WaitForText(window.file(), "ab", 20s), "ab");
}

}  // namespace
}  // namespace vantrel::test
