// The program's end: the keycodes it lends to characters given back when it is asked to end
// (logout, kill, Ctrl+C), taken back by its next start when it was killed outright; and the ask
// obeyed even while the start's message box waits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <set>
#include <string>

#include "KeycodesInUse.h"
#include "VantrelDesktop.h"

namespace vantrel::desktoptest {
namespace {

const std::string kTypedLine = "ST,+00123.45  g\n";

class ProgramEnd : public VantrelDesktop {
  protected:
    // Typed as Unicode characters, every character of the line goes on a lent keycode.
    void StartAndType() {
        WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\nTypingMethod=1\n");
        StartTextWindow();
        Start();
        TypeLine(kTypedLine);
    }

    void Start() {
        std::filesystem::remove(dumpFile());
        vantrel = StartVantrel();
        ASSERT_TRUE(WaitForUi({{"portOpen", "1"}})) << ReadFile(dumpFile());
    }

    void TypeLine(const std::string& typedSoFar) {
        ASSERT_NO_THROW(scale.Write(kScaleLine));
        ASSERT_TRUE(WaitFor([&] { return Typed() == typedSoFar; })) << Typed();
    }

    // Sends `signal` and waits for the end; the wait status.
    int EndWith(int signal) {
        EXPECT_EQ(kill(vantrel, signal), 0);
        int status = -1;
        EXPECT_TRUE(WaitFor([&] { return session.Ended(vantrel, &status); }));
        return status;
    }

    PtyPort scale{kPort, session.configHome()};
    pid_t vantrel = -1;
};

class AskedToEnd : public ProgramEnd, public ::testing::WithParamInterface<int> {};

TEST_P(AskedToEnd, GivesBackItsKeycodesAndKeepsItsProfile) {
    const std::set<unsigned> layout = test::KeycodesInUse();
    StartAndType();
    ASSERT_NE(test::KeycodesInUse(), layout) << "nothing was lent";
    const int status = EndWith(GetParam());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(test::KeycodesInUse(), layout);
    const std::string profile = ReadFile(session.profileFile());
    EXPECT_NE(profile.find("TypingMethod=1\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("ScaleComPort=" + std::to_string(kPort - 1) + "\n"), std::string::npos)
        << profile;
}

INSTANTIATE_TEST_SUITE_P(Signals, AskedToEnd, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

class AskedToEndAtTheOpenFailure : public ProgramEnd, public ::testing::WithParamInterface<int> {};

// The stored port is gone, so the start's open fails and its box waits for an answer, before the
// program's own event loop has begun: the signal still ends the program, as its Exit would.
TEST_P(AskedToEndAtTheOpenFailure, EndsWithoutTheBoxBeingAnswered) {
    WriteProfile("ScaleComPort=" + std::to_string(kPort + 2) + "\n");
    vantrel = StartVantrel();
    ASSERT_TRUE(WaitFor([&] { return Ui()["message"].rfind("Open fail", 0) == 0; }))
        << ReadFile(dumpFile());
    ASSERT_EQ(kill(vantrel, GetParam()), 0);
    int status = -1;
    // A generous limit: only a program that never ends fails.
    EXPECT_TRUE(WaitFor([&] { return session.Ended(vantrel, &status); }, std::chrono::seconds(30)))
        << "the program lives on with its box open";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const std::string profile = ReadFile(session.profileFile());
    EXPECT_NE(profile.find("ScaleComPort=" + std::to_string(kPort + 2) + "\n"), std::string::npos)
        << profile;
}

INSTANTIATE_TEST_SUITE_P(Signals, AskedToEndAtTheOpenFailure,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A logout while the settings window is open: the window closes as if cancelled and the
// program ends as from its Exit command.
TEST_F(ProgramEnd, EndsCleanlyWithTheSettingsWindowOpen) {
    ASSERT_TRUE(session.StartTrayHost());
    const std::set<unsigned> layout = test::KeycodesInUse();
    StartAndType();
    ASSERT_TRUE(WaitForUi({{"inTray", "1"}}));
    ChooseTrayMenuItem(5);  // "Settings..."
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}})) << ReadFile(dumpFile());
    const std::string profile = ReadFile(session.profileFile());
    const int status = EndWith(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(test::KeycodesInUse(), layout);
    EXPECT_EQ(ReadFile(session.profileFile()), profile);
}

TEST_F(ProgramEnd, ANewStartTakesBackWhatAKilledRunLeftLent) {
    const std::set<unsigned> layout = test::KeycodesInUse();
    StartAndType();
    EndWith(SIGKILL);
    ASSERT_NE(test::KeycodesInUse(), layout) << "the killed run left nothing lent";
    Start();
    EXPECT_EQ(test::KeycodesInUse(), layout);
    TypeLine(kTypedLine + kTypedLine);
    EndWith(SIGTERM);
    EXPECT_EQ(test::KeycodesInUse(), layout);
}

}  // namespace
}  // namespace vantrel::desktoptest
