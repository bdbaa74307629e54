// The desktop program as a user meets it: a real X server, a real tray host, a pty as the scale.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "LinuxSerialDevice.h"
#include "PtyPort.h"
#include "VantrelDesktop.h"

namespace vantrel::desktoptest {
namespace {

using test::Pty;
using test::PtyPort;

// Holds pseudo-terminals until the next one gets a two-digit number. The port's friendly name
// carries that number, and "pts/0" would fit the list on a fresh machine: no tip to show.
std::vector<std::unique_ptr<Pty>> HoldLowPtyNumbers() {
    // The caller must keep the returned vector alive while it opens its own port; once these ptys
    // are closed, their low numbers are free to be handed out again.
    std::vector<std::unique_ptr<Pty>> held;
    // The bound of 64 ends the loop on a machine where no pty reaches the number looked for.
    while (held.size() < 64) {
        held.push_back(std::make_unique<Pty>());
        const std::string path = held.back()->slavePath();
        // The kernel hands out the lowest free number, so 9 is enough: with 0 to 9 taken, the next
        // pty is pts/10.
        if (std::stoi(path.substr(path.rfind('/') + 1)) >= 9) break;
    }
    return held;
}

// One receive mode as it stands in the profile, and the exact text that the scale's line must
// leave in the text window.
struct ModeCase {
    int mode;
    std::string typed;
};

class ReceiveModes : public VantrelDesktop, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ReceiveModes, TypesTheScaleLineIntoTheFocusedWindow) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    // The profile counts ports from zero, so port 1 would be stored as 0; hence the "- 1" here and
    // in the other tests.
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) +
                 "\nRDataMode=" + std::to_string(GetParam().mode) + "\n");
    StartTextWindow();
    StartVantrel();
    // The line is written only after the port is open and the window has gone to the tray: earlier
    // there might be no reader, and Vantrel's own window could take the keys.
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}, {"visible", "0"}}))
        << ReadFile(dumpFile());

    ASSERT_NO_THROW(scale.Write(kScaleLine));
    // The whole text is compared, so a doubled or additional character fails too. The keys reach
    // the other window through the X server, so the check is repeated until it holds.
    EXPECT_TRUE(WaitFor([&] { return Typed() == GetParam().typed; })) << "typed: " << Typed();
    // In each mode this second message must add a bare line break and leave the text typed before
    // it alone.
    ASSERT_NO_THROW(scale.Write(kEscapeEnter));
    EXPECT_TRUE(WaitFor([&] { return Typed() == GetParam().typed + "\n"; }))
        << "typed: " << Typed();
}

// The same scale line in three forms: mode 0 types all of it, mode 1 leaves out the leading "ST,",
// and mode 2 also leaves out the blanks and the unit, so "+00123.45" remains.
INSTANTIATE_TEST_SUITE_P(EachMode, ReceiveModes,
                         ::testing::Values(ModeCase{0, "ST,+00123.45  g\n"},
                                           ModeCase{1, "+00123.45  g\n"},
                                           ModeCase{2, "+00123.45\n"}));

TEST_F(VantrelDesktop, SimulatedScaleIsTyped) {
    ASSERT_TRUE(session.StartTrayHost());
    const pid_t sim = session.Start({SCALE_SIM_BINARY, "--port", std::to_string(kPort), "--format",
                                     "sics", "--weight", "100", "--interval", "200"},
                                    "sim");
    // Vantrel starts only after the simulator has printed a text with "COM"; starting both at once
    // would let Vantrel look for a port that is not there yet.
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(session.output("sim")).find("COM") != std::string::npos; }));
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}}));
    // A search and not a comparison, because the simulator keeps sending and the number of lines
    // typed by now is not fixed. The profile names no RDataMode, and the line is expected with its
    // "S S" header.
    EXPECT_TRUE(WaitFor([&] { return Typed().find("S S     100.00 g\n") != std::string::npos; }))
        << "typed: " << Typed();
    session.Stop(sim);
}

TEST_F(VantrelDesktop, TrayMenuSetsModeDoubleClickRestoresExitFreesThePort) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    const pid_t vantrel = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}, {"trayIcon", "1"}}));

    ChooseTrayMenuItem(4);  // "Only number"
    EXPECT_TRUE(WaitForUi({{"mode", "2"}}));
    // The mode shown by the program and the one in the profile are checked apart: the choice has
    // to be stored while the program runs, not only at its exit.
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(session.profileFile()).find("RDataMode=2") != std::string::npos;
    })) << ReadFile(session.profileFile());

    Geometry window;
    EXPECT_TRUE(RestoreByDoubleClick(window));
    EXPECT_TRUE(WaitForUi({{"visible", "1"}, {"inTray", "0"}}));
    // The button names what a click would do, so an open port shows "Close".
    EXPECT_EQ(Ui()["button"], "Close");
    MaybeScreenshot("linux-window-en.png");

    // "Exit": the keyboard passes over "Zero", "Tare" and "Print", greyed while the silent
    // scale has named no family.
    ChooseTrayMenuItem(static_cast<int>(TrayMenuPosition(kCmdExit)));
    // The process must be gone before the port is tried below, or a failed open would say nothing
    // about what the exit leaves behind.
    ASSERT_TRUE(WaitFor([&] { return session.Ended(vantrel); }));
    // The test opens the port itself. The pty in "scale" is still there, so a failure here means
    // that the port was not given back.
    LinuxSerialDevice device;
    EXPECT_TRUE(device.Open(kPort)) << device.OpenFailure();
}

TEST_F(VantrelDesktop, EnterDoesNothingEscapeEndsTheProgram) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    const pid_t vantrel = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}}));
    Geometry window;
    ASSERT_TRUE(RestoreByDoubleClick(window));
    // The restored window has the focus, so the keys go to it.
    ASSERT_TRUE(session.Xdotool("key Return"));
    // That nothing happens cannot be waited for, so the test gives Return half a second to do harm
    // and then checks that the process, the window and the port are as before.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(session.Ended(vantrel));
    EXPECT_EQ(Ui()["visible"], "1");
    EXPECT_EQ(Ui()["portOpen"], "1");
    ASSERT_TRUE(session.Xdotool("key Escape"));
    EXPECT_TRUE(WaitFor([&] { return session.Ended(vantrel); }));
}

// The one test here that starts no tray host. The program must then stay out of the tray, or the
// user would have no way to get at its window.
TEST_F(VantrelDesktop, WithoutTrayHostTheWindowStaysReachable) {
    PtyPort scale(kPort, session.configHome());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}}));
    const auto ui = Ui();
    EXPECT_EQ(ui.at("trayIcon"), "0");
    EXPECT_EQ(ui.at("inTray"), "0");
    Geometry window;
    // The program's own report is not enough here: the window is also looked up on the X server by
    // its caption.
    EXPECT_TRUE(WaitFor([&] {
        return session.FindWindow(Caption(UiLanguage::English), window, true);
    })) << "the window is not mapped";
}

struct LanguageCase {
    int downPresses;  // from the top of the window's menu: About, Settings..., the languages
    UiLanguage language;
    // The number expected after "Language=" in the profile once the item has been chosen.
    int stored;
};

class LanguageItems : public VantrelDesktop, public ::testing::WithParamInterface<LanguageCase> {};

// Choosing a language ends the running program and starts another process, which must come up with
// the new caption, the port open again and the choice stored.
TEST_P(LanguageItems, RestartInThatLanguageWithThePortReopened) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    const pid_t first = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}}));

    Geometry window;
    ASSERT_TRUE(RestoreByDoubleClick(window));
    ChooseWindowMenuItem(window, GetParam().downPresses);

    const std::string caption = Caption(GetParam().language);
    // All three conditions are read from one snapshot. The new process id shows that the report
    // comes from the second program and not from the first one just before its end.
    ASSERT_TRUE(WaitFor([&] {
        auto ui = Ui();
        return ui["pid"] != std::to_string(first) && ui["caption"] == caption &&
               ui["portOpen"] == "1";
    })) << ReadFile(dumpFile());
    // The session did not start this second process itself, so it has to be told the id.
    session.Adopt(std::stoi(Ui()["pid"]));
    EXPECT_TRUE(WaitFor([&] { return session.Ended(first); }));
    EXPECT_EQ(Ui()["button"], Text(GetParam().language, TextId::CloseCaption));
    EXPECT_NE(ReadFile(session.profileFile()).find("Language=" + std::to_string(GetParam().stored)),
              std::string::npos);
    EXPECT_TRUE(session.FindWindow(caption, window));
}

// "About" takes one press of Down and "Settings..." two, so the languages begin at three.
INSTANTIATE_TEST_SUITE_P(Each, LanguageItems,
                         ::testing::Values(LanguageCase{3, UiLanguage::Simplified, 2052},
                                           LanguageCase{4, UiLanguage::Traditional, 3076},
                                           LanguageCase{5, UiLanguage::English, 1033}));

TEST_F(VantrelDesktop, LongPortNameShowsInATipOverItsRowUntilThePointerLeaves) {
    ASSERT_TRUE(session.StartTrayHost());
    // This must come before the PtyPort below, which takes the next free pty number, and "held"
    // must live as long as the test does.
    const auto held = HoldLowPtyNumbers();
    PtyPort scale(1, session.configHome());
    WriteProfile("ScaleComPort=0\n");
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}}));
    // With pty number 10 this gives "Pseudo-terminal pts/10 (COM1)", the text expected both in the
    // box and in the tip.
    const std::string name = "Pseudo-terminal pts/" +
                             std::filesystem::path(scale.slavePath()).filename().string() +
                             " (COM1)";
    ASSERT_EQ(Ui()["port"], name);

    Geometry window;
    ASSERT_TRUE(RestoreByDoubleClick(window));
    // Close, so that the lists are enabled again; then open the port list.
    const int middle = window.y + window.height / 2;
    // The button is met by position, 30 pixels in from the right edge at half the window's height,
    // so a change of layout can break this click.
    ASSERT_TRUE(session.Xdotool("mousemove " + std::to_string(window.x + window.width - 30) + " " +
                                std::to_string(middle) + " click 1"));
    ASSERT_TRUE(WaitForUi({{"portOpen", "0"}}));
    // The button is held down for a tenth of a second, so that press and release are apart.
    ASSERT_TRUE(session.Xdotool("mousemove " + std::to_string(window.x + 90) + " " +
                                std::to_string(middle) + " mousedown 1 sleep 0.1 mouseup 1"));
    ASSERT_TRUE(WaitForUi({{"portPopup", "1"}})) << "the port list did not open";
    // The selected row opens over the box itself; move within it until the tip is decided.
    for (int dx : {40, 44, 48}) {
        // Three small moves at one height keep the pointer in the same row while giving the list
        // fresh move events.
        session.Xdotool("mousemove " + std::to_string(window.x + dx) + " " +
                        std::to_string(middle));
    }
    EXPECT_TRUE(WaitForUi({{"tip", name}})) << ReadFile(dumpFile());
    MaybeScreenshot("linux-port-tip.png");
    // Two moves, both away from the list: the tip has to go once the pointer is outside its row.
    session.Xdotool("mousemove 600 500");
    session.Xdotool("mousemove 610 510");
    EXPECT_TRUE(WaitForUi({{"tip", ""}})) << ReadFile(dumpFile());
    session.Xdotool("key Escape");
}

TEST_F(VantrelDesktop, UnpluggedPortIsReportedAndTheWindowGoesBackToClosed) {
    ASSERT_TRUE(session.StartTrayHost());
    // Held by a pointer so that the port can be taken away in the middle of the test.
    auto scale = std::make_unique<PtyPort>(kPort, session.configHome());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}}));
    // This is the unplugging: the pty goes away while the program has it open.
    scale.reset();
    ASSERT_TRUE(WaitFor([&] { return Ui()["message"].find("COM3") != std::string::npos; }))
        << ReadFile(dumpFile());
    Geometry box;
    // Captioned with the program's name, like the (much smaller) tray icon's window.
    EXPECT_TRUE(WaitFor([&] { return session.FindWindow("vantrel", box, true, 100); }))
        << "no message box on the screen";
    MaybeScreenshot("linux-reader-error.png");
    // Return answers the message box. Only then must the window be back at its closed state, with
    // "Open" on the button and no message left.
    ASSERT_TRUE(session.Xdotool("key Return"));
    EXPECT_TRUE(WaitForUi({{"portOpen", "0"}, {"button", "Open"}, {"message", ""}}))
        << ReadFile(dumpFile());
}

}  // namespace
}  // namespace vantrel::desktoptest
