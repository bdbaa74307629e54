// Zero and tare from the tray menu end to end: the simulated scale acts on them and the next
// readings typed into the focused window show it.
#include <gtest/gtest.h>

#include <string>

#include "VantrelDesktop.h"
#include "tray/TrayMenu.h"

namespace vantrel::desktoptest {
namespace {

using namespace std::chrono_literals;

// The simulated scale prints only when asked, so nothing is typed while the tray menu holds the
// keyboard: the program asks on the hot key (Ctrl+Shift+F9) and on "Print".
class ScaleCommandsDesktop : public VantrelDesktop {
  protected:
    // The scale with 100 on its pan; the first reading, asked for with the hot key, names the
    // family.
    void StartOnScale(const std::string& format, const std::string& firstReading,
                      const std::string& profile = "") {
        ASSERT_TRUE(session.StartTrayHost());
        session.Start({SCALE_SIM_BINARY, "--port", std::to_string(kPort), "--format", format,
                       "--weight", "100", "--on-request"},
                      "sim");
        ASSERT_TRUE(WaitFor([&] { return Sim().find("COM") != std::string::npos; }));
        pid_t vantrel = 0;
        ASSERT_TRUE(StartOnOpenPort("AskScale=2\n" + profile, vantrel)) << ReadFile(dumpFile());
        ASSERT_TRUE(WaitForUi({{"inTray", "1"}})) << ReadFile(dumpFile());
        ASSERT_TRUE(WaitForUi({{"hotKey", "registered"}})) << ReadFile(dumpFile());
        FocusTextWindow();
        ASSERT_TRUE(session.Xdotool("key ctrl+shift+F9"));
        // The text window notes the hot key's own Control before the reading.
        ASSERT_TRUE(WaitFor([&] { return EndsWith(Typed(), firstReading); })) << Typed();
    }
    void FocusTextWindow() {
        ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    std::string Sim() { return ReadFile(session.output("sim")); }
    // Chooses the item and waits until the scale says it acted.
    void Choose(std::uint32_t command, const std::string& said) {
        ChooseTrayMenuItem(static_cast<int>(TrayMenuPosition(command)));
        ASSERT_TRUE(WaitFor([&] { return Sim().find(said) != std::string::npos; })) << Sim();
    }
    // The request's hot key, and the reading it brings typed.
    void AskAndSee(const std::string& reading) {
        ASSERT_TRUE(session.Xdotool("key ctrl+shift+F9"));
        EXPECT_TRUE(WaitFor([&] { return EndsWith(Typed(), reading); })) << Typed();
    }
    // "Print", and the reading it brings typed into the text window.
    void PrintAndSee(const std::string& reading) {
        const std::string before = Typed();
        ChooseTrayMenuItem(static_cast<int>(TrayMenuPosition(kCmdPrint)));
        FocusTextWindow();
        EXPECT_TRUE(WaitFor([&] { return Typed() == before + reading; })) << Typed();
    }
};

TEST_F(ScaleCommandsDesktop, ZeroFromTheTrayMenuMakesTheNextReadingZero) {
    StartOnScale("and", "ST,+00100.00  g\n");
    Choose(kCmdZero, "zero 1");
    PrintAndSee("ST,+00000.00  g\n");
}

TEST_F(ScaleCommandsDesktop, TareShowsTheNetZeroThenZeroTheGrossZero) {
    StartOnScale("and-gs", "ST,GS,   100.0,kg\n");
    Choose(kCmdTare, "tare 1");
    PrintAndSee("ST,NT,     0.0,kg\n");
    Choose(kCmdZero, "zero 1");
    PrintAndSee("ST,GS,     0.0,kg\n");
}

// Ctrl+Alt+Z zeroes, Ctrl+Alt+T tares, wherever the focus is.
TEST_F(ScaleCommandsDesktop, TheZeroAndTareHotKeysActOnTheScale) {
    StartOnScale("and-gs", "ST,GS,   100.0,kg\n", "ZeroHotKey=858\nTareHotKey=852\n");
    ASSERT_TRUE(WaitForUi({{"zeroHotKey", "registered"}, {"tareHotKey", "registered"}}))
        << ReadFile(dumpFile());
    ASSERT_TRUE(session.Xdotool("key ctrl+alt+t"));
    ASSERT_TRUE(WaitFor([&] { return Sim().find("tare 1") != std::string::npos; })) << Sim();
    AskAndSee("ST,NT,     0.0,kg\n");
    ASSERT_TRUE(session.Xdotool("key ctrl+alt+z"));
    ASSERT_TRUE(WaitFor([&] { return Sim().find("zero 1") != std::string::npos; })) << Sim();
    AskAndSee("ST,GS,     0.0,kg\n");
}

}  // namespace
}  // namespace vantrel::desktoptest
