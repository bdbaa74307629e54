// The program's global hot key on Wayland, through a stand-in for the desktop portal's
// GlobalShortcuts on a bus of the test's own: what it binds, that a press asks the scale once,
// and what the window says when the desktop has no such key or gives it to another.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "PtyPort.h"
#include "SwaySession.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 7;

// What the program wrote to the port within `timeout`, read until `wanted` bytes came, then for
// `settle` more so that a byte too many shows.
std::string ReadPort(const Pty& pty, std::size_t wanted, std::chrono::milliseconds timeout,
                     std::chrono::milliseconds settle) {
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool settling = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{pty.master(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[256];
        const ssize_t n = read(pty.master(), buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (!settling && bytes.size() >= wanted) {
            settling = true;
            deadline = std::chrono::steady_clock::now() + settle;
        }
    }
    return bytes;
}

// A sway, a session bus, the stand-in portal answering as `shortcuts` says, and the program
// with the stored port open, asking the scale (A&D "Q" CR LF) on the hot key.
class HotKeyOnWayland : public ::testing::Test {
  protected:
    void Start(const std::string& shortcuts, const std::string& moreSettings = "") {
        std::filesystem::create_directories(pty.configHome() + "/MarloVantrel");
        std::ofstream(pty.configHome() + "/MarloVantrel/vantrel.ini")
            << "[[SET]]\nScaleComPort=6\nScaleComBaud=3\nAskScale=2\nAskRequestPreset=0\n"
            << moreSettings;
        EnterWaylandSession(sway.display(), sway.clientRuntimeDir());
        setenv("LANG", "C", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        std::filesystem::remove(dump);
        ++starts;
        bus = std::make_unique<ChildProcess>(std::vector<std::string>{
            "dbus-daemon", "--session", "--nofork", "--print-address",
            "--address=unix:path=" + sway.clientRuntimeDir() + "/bus" + std::to_string(starts)});
        const std::string address = bus->ReadLine(10s);
        ASSERT_FALSE(address.empty()) << bus->ErrorOutput();
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        portal = std::make_unique<ChildProcess>(
            std::vector<std::string>{FAKE_PORTAL_BINARY, "--shortcuts", shortcuts});
        ASSERT_EQ(portal->ReadLine(10s), "ready") << portal->ErrorOutput();
        program = std::make_unique<ChildProcess>(
            std::vector<std::string>{VANTREL_BINARY, "--dump-ui", dump});
        ASSERT_EQ(WaitForDumpValue(dump, "portOpen", "1", 10s), "1") << program->ErrorOutput();
    }

    // Sends the stand-in's test call; "()" when it went through.
    std::string CallPortal(const std::string& method, const std::string& id) {
        ChildProcess call({"gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
                           "--object-path", "/org/freedesktop/portal/desktop", "--method",
                           "vantrel.test.FakePortal." + method, id});
        return call.Wait(10s) == 0 ? call.RestOfOutput() : "failed: " + call.ErrorOutput();
    }

    void TearDown() override {
        for (auto* process : {&program, &portal, &bus}) {
            if (*process == nullptr) continue;
            (*process)->Signal(SIGTERM);
            (*process)->Wait(5s);
            process->reset();
        }
    }

    PtyPort pty{kPort};
    SwaySession sway{"us"};
    std::string dump = sway.clientRuntimeDir() + "/ui.txt";
    std::unique_ptr<ChildProcess> bus;
    std::unique_ptr<ChildProcess> portal;
    std::unique_ptr<ChildProcess> program;
    int starts = 0;
};

TEST_F(HotKeyOnWayland, BindsItsKeyAndAPressAsksTheScaleOnce) {
    ASSERT_NO_FATAL_FAILURE(Start("bound"));
    EXPECT_EQ(portal->ReadLine(10s),
              "BindShortcuts ask-scale trigger=CTRL+SHIFT+F9 "
              "description=Ask the scale");
    ASSERT_EQ(WaitForDumpValue(dump, "hotKey", "registered", 10s), "registered");

    // Another shortcut's press and our key's release ask nothing; our press asks once.
    EXPECT_EQ(CallPortal("Activate", "another-id"), "()\n");
    EXPECT_EQ(CallPortal("Deactivate", "ask-scale"), "()\n");
    EXPECT_EQ(CallPortal("Activate", "ask-scale"), "()\n");
    EXPECT_EQ(ReadPort(pty, 3, 10s, 500ms), "Q\r\n");
    EXPECT_EQ(WaitForDumpValue(dump, "hotKeyPresses", "1", 0s), "1");
}

// Ctrl+Alt+Z and Ctrl+Alt+T beside the request's key: one BindShortcuts for the three, and each
// press sends its own command once the scale's family is known.
TEST_F(HotKeyOnWayland, BindsZeroAndTareInTheSameSessionAndEachPressSendsItsCommand) {
    ASSERT_NO_FATAL_FAILURE(Start("bound", "ZeroHotKey=858\nTareHotKey=852\n"));
    EXPECT_EQ(portal->ReadLine(10s),
              "BindShortcuts ask-scale trigger=CTRL+SHIFT+F9 description=Ask the scale");
    EXPECT_EQ(portal->ReadLine(10s),
              "BindShortcuts tare-scale trigger=CTRL+ALT+t description=Tare");
    EXPECT_EQ(portal->ReadLine(10s),
              "BindShortcuts zero-scale trigger=CTRL+ALT+z description=Zero");
    ASSERT_EQ(WaitForDumpValue(dump, "zeroHotKey", "registered", 10s), "registered");
    EXPECT_EQ(WaitForDumpValue(dump, "tareHotKey", "registered", 0s), "registered");
    EXPECT_EQ(WaitForDumpValue(dump, "hotKey", "registered", 0s), "registered");

    // An A&D reading names the family, whose tare is "T" and zero "Z"; a press before the
    // reader has taken the reading sends nothing, so the tare is pressed until it goes out.
    pty.Write("ST,GS,   100.0,kg\r\n");
    EXPECT_EQ(CallPortal("Activate", "ask-scale"), "()\n");
    EXPECT_EQ(ReadPort(pty, 3, 10s, 0ms), "Q\r\n");
    std::string tare;
    for (int i = 0; i < 50 && tare.empty(); ++i) {
        EXPECT_EQ(CallPortal("Activate", "tare-scale"), "()\n");
        tare = ReadPort(pty, 3, 200ms, 0ms);
    }
    EXPECT_EQ(tare, "T\r\n");
    EXPECT_EQ(CallPortal("Activate", "zero-scale"), "()\n");
    EXPECT_EQ(ReadPort(pty, 3, 10s, 500ms), "Z\r\n");
}

// The window's state for each answer, and the reason on standard error: the message box itself
// is the settings window's, not the start's.
TEST_F(HotKeyOnWayland, SaysWhenTheDesktopHasNoKeyOrGaveItToAnother) {
    struct Case {
        std::string answer, state, reason;
    };
    const std::vector<Case> cases = {
        {"none", "unavailable", "the desktop portal offers no GlobalShortcuts"},
        {"refused", "unavailable", "did not bind CTRL+SHIFT+F9 (answer 1, bound: none)"},
        {"empty", "unavailable", "did not bind CTRL+SHIFT+F9 (answer 0, bound: none)"},
        {"taken", "taken", "did not bind CTRL+SHIFT+F9 (answer 0, bound: ask-scale=)"}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Start(c.answer));
        EXPECT_EQ(WaitForDumpValue(dump, "hotKey", c.state, 10s), c.state) << c.answer;
        // Nothing held: a press the portal still sends asks nothing.
        EXPECT_EQ(CallPortal("Activate", "ask-scale"), "()\n");
        EXPECT_EQ(ReadPort(pty, 1, 500ms, 0ms), "") << c.answer;
        program->Signal(SIGTERM);
        program->Wait(10s);
        const std::string said = program->ErrorOutput();
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.answer << ": " << said;
        program.reset();
        TearDown();
    }
}

}  // namespace
}  // namespace vantrel::test
