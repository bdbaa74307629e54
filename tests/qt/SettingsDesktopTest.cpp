// The settings end to end: requests reaching the simulated scale, the stable-only filter, the key
// after a reading, the line-end rule, the autostart entry and the settings across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PtyPort.h"
#include "ScaleFormats.h"
#include "VantrelDesktop.h"

namespace vantrel::desktoptest {
namespace {

class SettingsDesktop : public VantrelDesktop {
  protected:
    // The profile's port entry plus `values`, then the text window and the program, port open.
    void StartWith(const std::string& values) {
        ASSERT_TRUE(StartOnOpenPort(values, vantrel)) << ReadFile(dumpFile());
    }

    // Starts the simulator in its request mode and waits for its port link.
    pid_t StartScale(const std::string& format) {
        const pid_t pid = session.Start({SCALE_SIM_BINARY, "--port", std::to_string(kPort),
                                         "--format", format, "--weight", "100", "--on-request"},
                                        "sim");
        EXPECT_TRUE(WaitFor(
            [&] { return ReadFile(session.output("sim")).find("COM") != std::string::npos; }));
        return pid;
    }

    // How often `line` was typed; the text window also shows the hot key's own modifiers.
    std::size_t TypedCount(const std::string& line) {
        std::size_t n = 0;
        const std::string typed = Typed();
        for (auto at = typed.find(line); at != std::string::npos; at = typed.find(line, at + 1)) {
            ++n;
        }
        return n;
    }

    // Gives the focus back to the text window (without a window manager, a closed dialog leaves
    // it nowhere).
    void FocusTextWindow() {
        ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    }

    std::filesystem::path AutostartFile() {
        return session.configHome() / "autostart" / "vantrel.desktop";
    }

    pid_t vantrel = -1;
};

TEST_F(SettingsDesktop, TheTimerAsksTheScaleAndItsAnswersAreTyped) {
    const pid_t sim = StartScale("sics");
    StartWith("AskScale=1\nAskIntervalMs=200\nAskRequestPreset=1\n");
    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(session.output("sim")).find("request 3") != std::string::npos;
    })) << ReadFile(session.output("sim"));
    EXPECT_TRUE(WaitFor([&] {
        return Typed().find("S S     100.00 g\nS S     100.00 g\n") != std::string::npos;
    })) << Typed();
    session.Stop(sim);
}

TEST_F(SettingsDesktop, TheHotKeyAsksTheScaleOnce) {
    const pid_t scale = StartScale("ohaus");
    StartWith("AskScale=2\nAskRequestPreset=3\n");
    ASSERT_TRUE(WaitForUi({{"hotKey", "registered"}})) << ReadFile(dumpFile());
    const std::string answer = "     100.0 g  \n";
    ASSERT_TRUE(session.Xdotool("key ctrl+shift+F9"));
    EXPECT_TRUE(WaitFor([&] { return TypedCount(answer) == 1; })) << Typed();
    ASSERT_TRUE(session.Xdotool("key ctrl+shift+F9"));
    EXPECT_TRUE(WaitFor([&] { return TypedCount(answer) == 2; })) << Typed();
    // One request per press, none of its own.
    const std::string sim = ReadFile(session.output("sim"));
    EXPECT_NE(sim.find("request 2"), std::string::npos) << sim;
    EXPECT_EQ(sim.find("request 3"), std::string::npos) << sim;
    session.Stop(scale);
}

// How the user holds and lets go of the hot key (xdotool words).
struct HeldHotKey {
    const char* name;
    const char* keys;
};

void PrintTo(const HeldHotKey& c, std::ostream* os) {
    *os << c.name;
}

class HotKeyHeld : public SettingsDesktop, public ::testing::WithParamInterface<HeldHotKey> {};

// However the hot key is held and let go, the scale is asked once and its answer typed once into
// the focused window. A press of the hot key afterwards is the mark that every request the held
// key made has reached the scale before it.
TEST_P(HotKeyHeld, AsksTheScaleOnceAndItsAnswerArrivesOnce) {
    const pid_t scale = StartScale("ohaus");
    StartWith("AskScale=2\nAskRequestPreset=3\n");
    ASSERT_TRUE(WaitForUi({{"hotKey", "registered"}})) << ReadFile(dumpFile());
    const std::string answer = "     100.0 g  \n";
    ASSERT_TRUE(session.Xdotool(GetParam().keys));
    EXPECT_TRUE(WaitFor([&] { return TypedCount(answer) >= 1; })) << Typed();
    ASSERT_TRUE(session.Xdotool("key ctrl+shift+F9"));
    EXPECT_TRUE(WaitFor([&] { return TypedCount(answer) >= 2; })) << Typed();
    EXPECT_EQ(TypedCount(answer), 2u) << Typed();
    const std::string sim = ReadFile(session.output("sim"));
    EXPECT_NE(sim.find("request 2"), std::string::npos) << sim;
    EXPECT_EQ(sim.find("request 3"), std::string::npos) << sim;
    session.Stop(scale);
}

// Held past the server's repeat delay (660 ms on Xvfb) the key repeats about 25 times a second.
// While the hot key is down its grab takes every key, the answer's too: let go of the modifiers
// first and the answer must still come after the key, not into the grab.
INSTANTIATE_TEST_SUITE_P(
    Releases, HotKeyHeld,
    ::testing::Values(
        HeldHotKey{"HeldForOneAndAHalfSeconds",
                   "keydown ctrl+shift+F9 sleep 1.5 keyup F9 keyup ctrl+shift"},
        HeldHotKey{"KeyLetGoBeforeItsModifiers",
                   "keydown ctrl+shift+F9 sleep 0.5 keyup F9 sleep 0.5 keyup ctrl+shift"},
        HeldHotKey{"ModifiersLetGoBeforeTheKey",
                   "keydown ctrl+shift+F9 sleep 0.5 keyup ctrl+shift sleep 0.5 keyup F9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDesktop, StableOnlyTypesOnlyEachFamilysStableReadings) {
    PtyPort scale(kPort, session.configHome());
    StartWith("StableOnly=1\n");
    std::string expected;
    for (const char* format : {"and", "sics", "sbi", "ohaus"}) {
        const std::string moving = scalesim::FormatReading(format, {12.5, 0, false});
        const std::string stable = scalesim::FormatReading(format, {12.5, 0, true});
        ASSERT_NO_THROW(scale.Write(moving));
        ASSERT_NO_THROW(scale.Write(stable));
        // What the text window shows of the stable line: CR as a line end, LF as nothing.
        expected += stable.substr(0, stable.find('\r')) + "\n";
        EXPECT_TRUE(TypedIs(expected)) << format << ": " << Typed();
    }
    // A line it cannot judge is not typed; the window says so once, with the line, and keeps
    // the focus where the readings go.
    ASSERT_NO_THROW(scale.Write("OL,+9999999E+19\r\nUS,GS    92.6g  \r\n12.5\r\nWeight: 12.5\r\n"));
    ASSERT_NO_THROW(scale.Write("ST,GS    12.5g  \r\n"));
    EXPECT_TRUE(TypedIs(expected + "ST,GS    12.5g  \n")) << Typed();
    EXPECT_TRUE(WaitFor([&] {
        return Ui()["logProblem"].find(
                   "Type stable readings only: lines whose format is not known") !=
               std::string::npos;
    })) << ReadFile(dumpFile());
    EXPECT_NE(Ui()["logProblem"].find("12.5\\r\\n"), std::string::npos) << ReadFile(dumpFile());
    // With the notice on the screen the readings still reach the window that had the focus.
    ASSERT_NO_THROW(scale.Write("S-  186.65g \r"));
    EXPECT_TRUE(TypedIs(expected + "ST,GS    12.5g  \nS-  186.65g \n")) << Typed();
}

TEST_F(SettingsDesktop, StableOnlyLeavesOutTheUnsettledLinesOfRealPrintouts) {
    PtyPort scale(kPort, session.configHome());
    StartWith("StableOnly=1\n");
    // An indicator's address, MT-SICS refusals and errors, Sartorius' specials, an Ohaus label
    // after the mark, an SMA line in motion: none of them a weight to use.
    ASSERT_NO_THROW(
        scale.Write("01US,GS,+00012.60,kg\r\nS I\r\nEL\r\n    Low\r\nErr 101\r\n"
                    "     12.4 g ?          Net\r\n\n 1GM     12.345 kg\r"));
    ASSERT_NO_THROW(scale.Write("01ST,GS,+00012.50,kg\r\n"));
    EXPECT_TRUE(TypedIs("01ST,GS,+00012.50,kg\n")) << Typed();
}

TEST_F(SettingsDesktop, TabAfterEachReadingAndTwoLinesOfOneBurstAtTheirLineEnds) {
    PtyPort scale(kPort, session.configHome());
    StartWith("AfterReading=2\nTypeAtLineEnd=1\n");
    // LF alone ends the lines, as some scales send them; one burst, two readings, two Tabs.
    ASSERT_NO_THROW(scale.Write("1.5\n2.5\n"));
    EXPECT_TRUE(TypedIs("1.5<Tab>2.5<Tab>")) << Typed();
}

TEST_F(SettingsDesktop, HostileValuesReadAsTheDefaults) {
    PtyPort scale(kPort, session.configHome());
    StartWith(
        "AfterReading=99\nStableOnly=-5\nTypeAtLineEnd=x\nAskScale=2\nAskHotKey=65\n"
        "AskRequestPreset=2147483647\nAskOwnRequest=\\q\nAskIntervalMs=-2147483648\n"
        "KeyDelay=1001\nTypingMethod=3\n");
    EXPECT_TRUE(WaitForUi({{"settings",
                            "delay:0,method:0,after:0,ask:2,interval:1000,hotKey:Ctrl+Shift+F9,"
                            "preset:0,stable:0,lineEnd:0,session:0"},
                           {"hotKey", "registered"}}))
        << ReadFile(dumpFile());
    ASSERT_NO_THROW(scale.Write("US,+00012.40  g\r\n"));
    EXPECT_TRUE(TypedIs("US,+00012.40  g\n")) << Typed();
}

TEST_F(SettingsDesktop, TheWindowsValuesSurviveARestartAndSwitchTheAutostartEntry) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    StartWith("");
    ASSERT_TRUE(WaitForUi({{"inTray", "1"}}));
    ChooseTrayMenuItem(5);  // "Settings..."
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}})) << ReadFile(dumpFile());
    MaybeScreenshot("linux-settings-en.png");
    // The focus starts on the pause between characters, then "how characters are typed" and
    // "After each reading"; Tab then passes the checked radio button and the controls of the
    // choices that are off.
    ASSERT_TRUE(session.Xdotool(
        "key --delay 80 Up Up Tab Down Tab Down Tab Tab space Tab Tab space Return"));
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "0"}}));
    EXPECT_TRUE(WaitForUi({{"settings",
                            "delay:2,method:1,after:1,ask:0,interval:1000,hotKey:Ctrl+Shift+F9,"
                            "preset:0,stable:1,lineEnd:0,session:1"}}))
        << ReadFile(dumpFile());
    const std::string entry = ReadFile(AutostartFile());
    EXPECT_NE(entry.find("Exec=\"" + std::string(VANTREL_BINARY) + "\""), std::string::npos)
        << entry;

    session.Stop(vantrel);
    std::filesystem::remove(dumpFile());
    vantrel = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}}));
    FocusTextWindow();
    EXPECT_TRUE(WaitForUi({{"settings",
                            "delay:2,method:1,after:1,ask:0,interval:1000,hotKey:Ctrl+Shift+F9,"
                            "preset:0,stable:1,lineEnd:0,session:1"}}))
        << ReadFile(dumpFile());
    ASSERT_NO_THROW(scale.Write("US,+00012.40  g\r\nST,+00012.50  g\r\n"));
    // Enter after each reading: the line's CR pressed it, so no second one follows.
    EXPECT_TRUE(TypedIs("ST,+00012.50  g\n")) << Typed() << ReadFile(dumpFile());

    ChooseTrayMenuItem(5);
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}}));
    ASSERT_TRUE(session.Xdotool("key --delay 80 Tab Tab Tab Tab Tab Tab space Return"));
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(AutostartFile()); }));
    EXPECT_TRUE(WaitForUi({{"settings",
                            "delay:2,method:1,after:1,ask:0,interval:1000,hotKey:Ctrl+Shift+F9,"
                            "preset:0,stable:1,lineEnd:0,session:0"}}));
}

// The process other than `except` that runs `program`, or -1.
pid_t ProcessRunning(const std::filesystem::path& program, pid_t except) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path() / "exe", ec) == program &&
            std::stoi(name) != except) {
            return std::stoi(name);
        }
    }
    return -1;
}

// GLib ignores an entry whose program path holds a '%': the desktop's own launcher must still
// start the program from the entry the settings window writes.
TEST_F(SettingsDesktop, AnInstallPathWithAPercentGetsAnEntryTheDesktopStarts) {
    ASSERT_TRUE(session.StartTrayHost());
    const std::filesystem::path program = session.folder() / "opt 100%" / "vantrel";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(VANTREL_BINARY, program);
    PtyPort scale(kPort, session.configHome());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    vantrel = session.Start({program.string(), "--dump-ui", dumpFile().string()}, "vantrel");
    ASSERT_TRUE(WaitForUi({{"inTray", "1"}})) << ReadFile(dumpFile());
    ChooseTrayMenuItem(5);  // "Settings..."
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}})) << ReadFile(dumpFile());
    // From the pause between characters to "Start with the session", all else at its default.
    ASSERT_TRUE(session.Xdotool("key --delay 80 Tab Tab Tab Tab Tab Tab space Return"));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(AutostartFile()); }))
        << ReadFile(dumpFile());
    session.Stop(vantrel);

    const pid_t launch = session.Start({"gio", "launch", AutostartFile().string()}, "gio");
    int status = -1;
    EXPECT_TRUE(WaitFor([&] { return session.Ended(launch, &status); }));
    EXPECT_EQ(status, 0) << ReadFile(session.folder() / "gio.err");
    pid_t started = -1;
    EXPECT_TRUE(WaitFor([&] { return (started = ProcessRunning(program, vantrel)) > 0; }))
        << ReadFile(AutostartFile());
    if (started > 0) session.Adopt(started);
}

// An A&D balance at its factory line (2400 baud, 7E1) printing every 200 ms: with the line group
// set, every reading arrives exactly (read as 8N1, its parity bits would reach bit 7 and half of
// each reading would type nothing).
TEST_F(SettingsDesktop, TheLineGroupSetsTheLineAndTheReadingsArriveExactly) {
    ASSERT_TRUE(session.StartTrayHost());
    {
        // A silent line while the settings window, which has the focus, is open.
        PtyPort silent(kPort, session.configHome());
        StartWith("ScaleComBaud=1\n");  // 2400
        ASSERT_TRUE(WaitForUi({{"inTray", "1"}, {"line", "8N1,flow:0,dtrRts:0"}}));
        ChooseTrayMenuItem(5);  // "Settings..."
        ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}})) << ReadFile(dumpFile());
        // Past the six settings above it (as in the test before), the data bits, the parity.
        ASSERT_TRUE(
            session.Xdotool("key --delay 80 Tab Tab Tab Tab Tab Tab Tab Up Tab Down Return"));
        ASSERT_TRUE(WaitForUi({{"settingsWindow", "0"}, {"line", "7E1,flow:0,dtrRts:0"}}))
            << ReadFile(dumpFile());
        session.Stop(vantrel);
    }
    const std::string profile = ReadFile(session.profileFile());
    EXPECT_NE(profile.find("LineDataBits=7"), std::string::npos) << profile;
    EXPECT_NE(profile.find("LineParity=1"), std::string::npos) << profile;

    const pid_t sim =
        session.Start({SCALE_SIM_BINARY, "--port", std::to_string(kPort), "--format", "and",
                       "--weight", "12.34", "--interval", "200", "--line", "2400,7E1"},
                      "sim");
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(session.output("sim")).find("COM") != std::string::npos; }));
    vantrel = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}, {"line", "7E1,flow:0,dtrRts:0"}}));
    FocusTextWindow();
    EXPECT_TRUE(WaitFor([&] {
        return Typed().find("ST,+00012.34  g\nST,+00012.34  g\n") != std::string::npos;
    })) << Typed();
    session.Stop(sim);
}

}  // namespace
}  // namespace vantrel::desktoptest
