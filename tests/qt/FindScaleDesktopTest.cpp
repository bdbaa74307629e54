// "Find the scale..." end to end: the tray menu's item, the search window finding the simulated
// scale at its own rate and framing, "Use it", and the readings then typed into the focused window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "HidOunceReport.h"
#include "HidScaleDesktop.h"
#include "Ser2netRun.h"
#include "TerminalLine.h"
#include "VantrelDesktop.h"
#include "app/FindScaleTexts.h"

namespace vantrel::desktoptest {
namespace {

using namespace std::chrono_literals;

// Return in the search window, once it has the focus: on a loaded machine it may be shown before
// it is given the focus, and the key went elsewhere (the search never started). xdotool finds a
// window by an ASCII caption only; in another language the key goes to the focused window.
bool PressReturnInTheSearch(DesktopSession& session,
                            UiLanguage language = UiLanguage::English) {
    if (language == UiLanguage::English) {
        const std::string caption = Text(language, TextId::FindCaption);
        if (!session.Xdotool("search --sync --name '^" + caption + "$' windowfocus --sync")) {
            return false;
        }
    }
    return session.Xdotool("key Return");
}

class FindScaleDesktop : public VantrelDesktop {
  protected:
    bool WaitForFind(const char* stage) {
        return WaitFor([&] { return Ui()["findWindow"] == stage; }, 60s);
    }

};

TEST_F(FindScaleDesktop, FindsTheScaleUsesItAndItsReadingsAreTyped) {
    ASSERT_TRUE(session.StartTrayHost());
    session.Start({SCALE_SIM_BINARY, "--port", std::to_string(kPort), "--format", "and", "--weight",
                   "12.34", "--interval", "400", "--line", "2400,7E1"},
                  "sim");
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(session.output("sim")).find("COM") != std::string::npos; }));
    // The stored port is the scale's, at 9600 8N1: open, but at the wrong settings.
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}})) << ReadFile(dumpFile());

    ChooseTrayMenuItem(6);  // "Find the scale..."
    ASSERT_TRUE(WaitForFind("0")) << ReadFile(dumpFile());
    EXPECT_TRUE(WaitForUi({{"portOpen", "0"}}));  // closed before the search
    MaybeScreenshot("linux-find-note.png");
    ASSERT_TRUE(PressReturnInTheSearch(session));  // Start
    ASSERT_TRUE(WaitForFind("2")) << ReadFile(dumpFile());
    EXPECT_EQ(Ui()["findText"],
              "A&D on COM" + std::to_string(kPort) + ", 2400 baud, 7E1: ST,+00012.34  g");
    MaybeScreenshot("linux-find-found.png");
    ASSERT_TRUE(session.Xdotool("key Return"));  // Use it
    ASSERT_TRUE(WaitForUi({{"findWindow", "-1"}, {"portOpen", "1"}})) << ReadFile(dumpFile());
    EXPECT_NE(Ui()["line"].find("7E1"), std::string::npos) << ReadFile(dumpFile());

    ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    EXPECT_TRUE(WaitFor([&] {
        return Typed().find("ST,+00012.34  g\nST,+00012.34  g\n") != std::string::npos;
    })) << Typed();
    // Nothing but whole readings: no noise of the wrong settings came through. (The focus may
    // reach the text window in the middle of a line: what comes before its first line end is
    // the rest of that line.)
    const std::string reading = "ST,+00012.34  g\n";
    const std::string typed = Typed();
    const std::string whole = typed.substr(typed.find('\n') + 1);
    for (std::size_t at = 0; at + reading.size() <= whole.size(); at += reading.size()) {
        ASSERT_EQ(whole.substr(at, reading.size()), reading) << typed;
    }
}

// The scale on the network set up in the settings window, a serial port chosen: the search
// asks the device server (ser2net, COM port control) for each rate and framing, finds the
// simulated 2400 7E1 scale at the address, and "Use it" chooses the network row.
TEST_F(FindScaleDesktop, FindsTheScaleAtTheNetworkAddressAndUseItChoosesTheNetworkRow) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort stored{kPort, session.configHome().string()};  // the stored port, silent
    const std::string device =
        StartSimDevice({"--format", "and", "--weight", "12.34", "--interval", "400", "--line",
                        "2400,7E1", "--parity-means-7-bits"});
    ASSERT_FALSE(device.empty());
    test::Ser2netRun server(device, true);
    ASSERT_TRUE(server.Start());
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) +
                 "\nNetworkHost=127.0.0.1\nNetworkPort=" + std::to_string(server.port()) +
                 "\nNetworkComPortControl=1\n");
    StartTextWindow();
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}})) << ReadFile(dumpFile());

    ChooseTrayMenuItem(6);  // "Find the scale..."
    ASSERT_TRUE(WaitForFind("0")) << ReadFile(dumpFile());
    EXPECT_NE(Ui()["findText"].find("at " + address + ", and no other address"), std::string::npos)
        << Ui()["findText"];
    ASSERT_TRUE(PressReturnInTheSearch(session));  // Start
    ASSERT_TRUE(WaitForFind("2")) << ReadFile(dumpFile());
    EXPECT_EQ(Ui()["findText"], "A&D on " + address + ", 2400 baud, 7E1: ST,+00012.34  g");
    MaybeScreenshot("linux-find-network.png");
    ASSERT_TRUE(session.Xdotool("key Return"));  // Use it
    ASSERT_TRUE(WaitForUi({{"findWindow", "-1"}, {"portOpen", "1"}, {"portSelected", "20"}}))
        << ReadFile(dumpFile());
    EXPECT_EQ(Ui()["baudSelected"], "1");  // 2400
    EXPECT_NE(Ui()["line"].find("7E1"), std::string::npos) << ReadFile(dumpFile());
    ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    EXPECT_TRUE(WaitFor([&] {
        return Typed().find("ST,+00012.34  g\nST,+00012.34  g\n") != std::string::npos;
    })) << Typed();
}

// Its reports say what it is: the search names it at once and Use it chooses its row.
// A USB HID scale plugged in beside the stored serial port.
class FindHidScaleDesktop : public HidScaleDesktop {};

TEST_F(FindHidScaleDesktop, TheHidScaleIsNamedAtOnceAndUseItChoosesIt) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort stored{kPort, session.configHome().string()};  // the stored port, silent
    ASSERT_TRUE(scale.Serve({{1000, test::HidOunceReport(test::kHidStable, 25)}}, 20));
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}})) << ReadFile(dumpFile());
    const int hidRow = std::stoi(Ui()["ports"]) - 1;

    ChooseTrayMenuItem(6);  // "Find the scale..."
    ASSERT_TRUE(WaitForUi({{"findWindow", "0"}})) << ReadFile(dumpFile());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PressReturnInTheSearch(session));  // Start
    ASSERT_TRUE(WaitForUi({{"findWindow", "2"}})) << ReadFile(dumpFile());
    std::printf("the HID scale named %lld ms after Start, as the test sees it\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count()));
    EXPECT_EQ(Ui()["findText"],
              "DYMO M10 Scale (0922:8009): a USB scale. Its reports say what it weighs, so there "
              "is nothing to try.");
    ASSERT_TRUE(session.Xdotool("key Return"));  // Use it
    ASSERT_TRUE(WaitForUi(
        {{"findWindow", "-1"}, {"portOpen", "1"}, {"portSelected", std::to_string(hidRow)}}))
        << ReadFile(dumpFile());
    EXPECT_NE(ReadFile(dumpFile()).find("\nport=DYMO M10 Scale (0922:8009)\n"), std::string::npos)
        << ReadFile(dumpFile());
}

// An adapter plugged in after the start is COM33, past the 20 rows the list had: "Use it"
// lists it, opens it and stores it.
TEST_F(FindScaleDesktop, AScaleOnAPortPluggedInAfterTheStartIsOpenedAndStored) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort stored{kPort, session.configHome().string()};  // the stored port, silent
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    const pid_t vantrel = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}})) << ReadFile(dumpFile());
    const std::string rowsAtStart = Ui()["ports"];
    ASSERT_LT(std::stoi(rowsAtStart), 33);

    session.Start({SCALE_SIM_BINARY, "--port", "33", "--format", "and", "--weight", "12.34",
                   "--interval", "400"},
                  "sim");
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(session.output("sim")).find("COM") != std::string::npos; }));
    ChooseTrayMenuItem(6);  // "Find the scale..."
    ASSERT_TRUE(WaitForFind("0")) << ReadFile(dumpFile());
    ASSERT_TRUE(PressReturnInTheSearch(session));  // Start
    ASSERT_TRUE(WaitForFind("2")) << ReadFile(dumpFile());
    EXPECT_EQ(Ui()["findText"].rfind("A&D on COM33, 9600 baud, 8N1", 0), 0u) << Ui()["findText"];
    ASSERT_TRUE(session.Xdotool("key Return"));  // Use it
    ASSERT_TRUE(WaitForUi({{"findWindow", "-1"}, {"portOpen", "1"}})) << ReadFile(dumpFile());
    const auto ui = Ui();
    EXPECT_EQ(ui.at("message"), "");
    EXPECT_EQ(ui.at("portSelected"), "32");
    EXPECT_EQ(ui.at("ports"), "33");

    ASSERT_EQ(kill(vantrel, SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return session.Ended(vantrel); }));
    const std::string profile = ReadFile(session.profileFile());
    EXPECT_NE(profile.find("ScaleComPort=32\n"), std::string::npos) << profile;
}

// A logout while the search runs: the program ends without opening the port it had open
// before the search, which the search left at its own settings.
TEST_F(FindScaleDesktop, EndingWhileSearchingOpensNoPortOnTheWayOut) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort stored{kPort, session.configHome().string()};  // silent: the search asks it
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\nScaleComBaud=1\n");  // 2400
    const pid_t vantrel = StartVantrel();
    ASSERT_TRUE(WaitForUi({{"portOpen", "1"}, {"inTray", "1"}})) << ReadFile(dumpFile());
    auto lineRate = [&] {
        TerminalLine line;
        return ReadTerminalLine(stored.master(), line) ? line.baudRate : 0u;
    };
    ASSERT_EQ(lineRate(), 2400u);

    ChooseTrayMenuItem(6);  // "Find the scale..."
    ASSERT_TRUE(WaitForFind("0")) << ReadFile(dumpFile());
    ASSERT_TRUE(PressReturnInTheSearch(session));  // Start
    ASSERT_TRUE(WaitForFind("1")) << ReadFile(dumpFile());
    ASSERT_TRUE(WaitFor([&] { return lineRate() == 9600u; }));  // the search's first listen
    ASSERT_EQ(kill(vantrel, SIGTERM), 0);
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return session.Ended(vantrel, &status); }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(Ui()["portOpen"], "0") << ReadFile(dumpFile());
    EXPECT_EQ(lineRate(), 9600u);
}

struct LanguageCase {
    const char* name;
    const char* lang;
    UiLanguage language;
    int percent;
};

class FindScaleLanguages : public FindScaleDesktop,
                           public ::testing::WithParamInterface<LanguageCase> {
  protected:
    void TearDown() override { unsetenv("QT_SCALE_FACTOR"); }
};

// At 100% and 150%, in each language: the note and the scale found, whole, in the window's own
// words.
TEST_P(FindScaleLanguages, TheSearchWindowSpeaksTheLanguage) {
    const LanguageCase& c = GetParam();
    const std::string shot = std::to_string(c.percent) + "-" + c.name + ".png";
    setenv("LANG", c.lang, 1);
    setenv("QT_SCALE_FACTOR", c.percent == 150 ? "1.5" : "1", 1);
    ASSERT_TRUE(session.StartTrayHost());
    session.Start({SCALE_SIM_BINARY, "--port", std::to_string(kPort), "--format", "sics",
                   "--weight", "12.34", "--line", "9600,8N1", "--on-request"},
                  "sim");
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(session.output("sim")).find("COM") != std::string::npos; }));
    WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
    StartVantrel();
    ASSERT_TRUE(WaitForUi({{"inTray", "1"}})) << ReadFile(dumpFile());
    ChooseTrayMenuItem(6);  // "Find the scale..."
    ASSERT_TRUE(WaitForFind("0")) << ReadFile(dumpFile());
    EXPECT_EQ(Ui()["findText"], std::string(Text(c.language, TextId::FindNote)));
    MaybeScreenshot("linux-find-note-" + shot);
    ASSERT_TRUE(PressReturnInTheSearch(session, c.language));  // Start
    ASSERT_TRUE(WaitForFind("2")) << ReadFile(dumpFile());
    SearchResult found;
    found.port = kPort;
    found.setting.baudRate = 9600;
    found.family = ReadingFamily::MtSics;
    found.readingLine = "S S      12.34 g";
    found.onRequest = true;
    found.askIntervalMs = 1000;
    std::string want = FoundText(c.language, found, SearchTargets{});
    for (char& ch : want) ch = ch == '\n' ? ' ' : ch;
    EXPECT_EQ(Ui()["findText"], want);
    MaybeScreenshot("linux-find-found-" + shot);
    ASSERT_TRUE(session.Xdotool("key Escape"));  // Cancel
    EXPECT_TRUE(WaitForUi({{"findWindow", "-1"}, {"portOpen", "1"}})) << ReadFile(dumpFile());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FindScaleLanguages,
    ::testing::Values(LanguageCase{"en", "C", UiLanguage::English, 100},
                      LanguageCase{"zh_hans", "zh_CN.UTF-8", UiLanguage::Simplified, 100},
                      LanguageCase{"zh_hant", "zh_TW.UTF-8", UiLanguage::Traditional, 100},
                      LanguageCase{"en", "C", UiLanguage::English, 150},
                      LanguageCase{"zh_hans", "zh_CN.UTF-8", UiLanguage::Simplified, 150},
                      LanguageCase{"zh_hant", "zh_TW.UTF-8", UiLanguage::Traditional, 150}),
    [](const auto& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.param.percent);
    });

}  // namespace
}  // namespace vantrel::desktoptest
